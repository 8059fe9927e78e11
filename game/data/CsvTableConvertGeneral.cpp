/*
 * Maps the columns of config/general.csv, a wide set of game-wide settings, onto CiGeneral
 * members. Columns builds the list once, the header's Convert applies it to the rows, and the
 * macro at the end ties the path to TableGeneral. Code that needs a setting reads the converted
 * table, not the CSV text.
 */
#include "data/CsvTableConvertGeneral.h"

// The list is a function-local static rather than a global, so it is constructed when first asked
// for and does not depend on the initialisation order of other source files.
const CsvColumnTable<CiGeneral>& CsvTableConvertGeneral::Columns() {
  using C = CiGeneral;
  // The quoted names are data and the member pointers are code: the compiler rejects an unknown
  // member but accepts any string. Renaming a member therefore leaves the column name as it was,
  // and renaming a column in the CSV means editing the string here too.
  static const CsvColumnTable<CiGeneral> columns{
      CsvBind("Id", &C::Id),
      CsvBind("FallUnitDuration", &C::FallUnitDuration),
      CsvBind("EliminationLimitNum", &C::EliminationLimitNum),
      CsvBind("SerialEliminationInterval", &C::SerialEliminationInterval),
      CsvBind("ExplodingInterval", &C::ExplodingInterval),
      CsvBind("CoreGameplayShowOnly", &C::CoreGameplayShowOnly),
      CsvBind("ShowDebugInfo", &C::ShowDebugInfo),
      CsvBind("ActionPointsLimit", &C::ActionPointsLimit),
      CsvBind("LevelLimit", &C::LevelLimit),
      CsvBind("NotSettleOnPassedLevel", &C::NotSettleOnPassedLevel),
      CsvBind("NoLotteryOnPassedLevel", &C::NoLotteryOnPassedLevel),
      CsvBind("ShowDegrade", &C::ShowDegrade),
      CsvBind("ShowConsole", &C::ShowConsole),
      CsvBind("SlotMachineTimeLimit", &C::SlotMachineTimeLimit),
      CsvBind("ShowTestLevels", &C::ShowTestLevels),
      CsvBind("AdEnabled", &C::AdEnabled),
      CsvBind("Gold", &C::Gold),
      CsvBind("Diamond", &C::Diamond),
      CsvBind("EnergyCurrent", &C::EnergyCurrent),
      CsvBind("EnergyMax", &C::EnergyMax),
      CsvBind("GrowthMaterial1", &C::GrowthMaterial1),
      CsvBind("GrowthMaterial2", &C::GrowthMaterial2),
      CsvBind("OwnedPlayerRoles", &C::OwnedPlayerRoles),
      CsvBind("DemoLevelShowRoles", &C::DemoLevelShowRoles),
      CsvBind("TombstoneDelayShow", &C::TombstoneDelayShow),
      CsvBind("EliminationIds", &C::EliminationIds),
      CsvBind("AttachmentIds", &C::AttachmentIds),
      CsvBind("EliminatingHintInterval", &C::EliminatingHintInterval),
      CsvBind("EliminatingHintAnimationInterval", &C::EliminatingHintAnimationInterval),
      CsvBind("EliminationCollectingFlySpeed", &C::EliminationCollectingFlySpeed),
      CsvBind("SenceViewportShowFightSpeed", &C::SenceViewportShowFightSpeed),
      CsvBind("PlayerRoleAttackLv2Quantity", &C::PlayerRoleAttackLv2Quantity),
      CsvBind("PlayerRoleMoveDelay", &C::PlayerRoleMoveDelay),
      CsvBind("ActionPointsRecoverySeconds", &C::ActionPointsRecoverySeconds),
      CsvBind("SlotMachineTimeRecoverySeconds", &C::SlotMachineTimeRecoverySeconds),
      CsvBind("Evaluate", &C::Evaluate),
      CsvBind("UiQuitPopupMode", &C::UiQuitPopupMode),
      CsvBind("ShowRating", &C::ShowRating),
      CsvBind("VideoAdEnabled", &C::VideoAdEnabled),
  };
  return columns;
}

QM_CONFIG_TABLE("config/general.csv", CsvTableConvertGeneral, TableGeneral);
