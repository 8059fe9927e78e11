#pragma once
// The energy countdown file "ActionPointsRecovery.txt":
// <Root><ActionPointsRecovery LeftSeconds="550" Time="1735000000.000000"/></Root>
#include <string>

#include "player/SaveFile.h"

class EnergyRecovery;

class DaEnergyRecovery {
 public:
  // False when the file and its backup are damaged (the record is kept).
  static bool Load(EnergyRecovery& record);
  static bool Save(EnergyRecovery& record);

  static std::string ToText(const EnergyRecovery& record);
  static bool FromText(const std::string& text, EnergyRecovery& record);
  static bool IsRecordText(const std::string& text);

  // The read key of a container file; a setting.
  static void SetKey(const std::string& key);
  static std::string GetKey();
  static std::string FilePath();
  static SaveFormat Format();
};
