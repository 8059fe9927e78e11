/*
 * Plain value type for the global settings, with no behaviour of its own. When the general file
 * has loaded, ConfigLoader finds the row in TableGeneral, passes it through
 * SettingRanges::ApplyGeneral and assigns it to the CfgGeneral singleton.
 */
#pragma once
// The global settings row ("config/general.csv"); the game reads row "1"
// through CfgGeneral. Members follow the file's columns, in order.
#include <string>
#include <unordered_map>
#include <unordered_set>

struct CiGeneral {
  std::string Id;
  // The initializers make a default-constructed row read as zeros and switched-off flags until its
  // members are filled.
  float FallUnitDuration = 0;
  int EliminationLimitNum = 0;
  float SerialEliminationInterval = 0;
  float ExplodingInterval = 0;
  bool CoreGameplayShowOnly = false;
  bool ShowDebugInfo = false;
  bool ActionPointsLimit = false;
  bool LevelLimit = false;
  bool NotSettleOnPassedLevel = false;
  bool NoLotteryOnPassedLevel = false;
  bool ShowDegrade = false;
  bool ShowConsole = false;
  bool SlotMachineTimeLimit = false;
  bool ShowTestLevels = false;
  bool AdEnabled = false;
  int Gold = 0;
  int Diamond = 0;
  int EnergyCurrent = 0;
  int EnergyMax = 0;
  int GrowthMaterial1 = 0;
  int GrowthMaterial2 = 0;
  std::unordered_map<std::string, std::string> OwnedPlayerRoles;    // role id -> grade
  std::unordered_map<std::string, std::string> DemoLevelShowRoles;  // role id -> grade
  float TombstoneDelayShow = 0;
  // A set drops duplicate ids and keeps no order, so it can answer whether an id is listed but not
  // where it stood.
  std::unordered_set<std::string> EliminationIds;
  std::unordered_set<std::string> AttachmentIds;
  float EliminatingHintInterval = 0;
  float EliminatingHintAnimationInterval = 0;
  float EliminationCollectingFlySpeed = 0;
  float SenceViewportShowFightSpeed = 0;
  int PlayerRoleAttackLv2Quantity = 0;
  float PlayerRoleMoveDelay = 0;
  int ActionPointsRecoverySeconds = 0;
  int SlotMachineTimeRecoverySeconds = 0;
  std::string Evaluate;
  std::string UiQuitPopupMode;
  bool ShowRating = false;
  bool VideoAdEnabled = false;
};
