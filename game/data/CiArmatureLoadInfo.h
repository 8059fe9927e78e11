#pragma once
// An armature export file registered during loading.
// Row of "config/armature_load_info.csv"; members follow the file's columns, in order.
#include <string>

struct CiArmatureLoadInfo {
  std::string Id;
  std::string FileName;
};
