/*
 * Maps the columns of config/daily_reward.csv onto CiDailyReward members and ties the path to
 * TableDailyReward.
 */
#include "data/CsvTableConvertDailyReward.h"

const CsvColumnTable<CiDailyReward>& CsvTableConvertDailyReward::Columns() {
  using C = CiDailyReward;
  // The two growth materials are separate columns with separate members, so a third would need its
  // own of each.
  static const CsvColumnTable<CiDailyReward> columns{
      CsvBind("Id", &C::Id),
      CsvBind("Gold", &C::Gold),
      CsvBind("Diamond", &C::Diamond),
      CsvBind("GrowthMaterial1", &C::GrowthMaterial1),
      CsvBind("GrowthMaterial2", &C::GrowthMaterial2),
      CsvBind("UnlimitedEnergy", &C::UnlimitedEnergy),
      CsvBind("PlayerRoleId", &C::PlayerRoleId),
  };
  return columns;
}

QM_CONFIG_TABLE("config/daily_reward.csv", CsvTableConvertDailyReward, TableDailyReward);
