#pragma once
// The armature files the loading screen registers, one per frame.
#include <vector>

#include "data/CiArmatureLoadInfo.h"

class ArmatureLoader {
 public:
  // Every armature-load-info row whose "FileName" is set and names a file
  // the search paths find, in id order. Rows that name nothing are skipped
  // silently: a sample game may leave some animations out.
  static std::vector<CiArmatureLoadInfo> GetValidItems();
  // Registers one row's file with the armature data manager; false (and
  // InformationBox) when it could not be read.
  static bool Load(const CiArmatureLoadInfo& item);
};
