/*
 * Holds the permitted range and the default of each checked setting, and corrects loaded rows in
 * place. ApplyGeneral and ApplyLevel pass the row's fields on by column name; the helpers look up
 * the range, compare, report a bad value and overwrite it. The range lists are built on first use
 * and stay constant afterwards, so pointers into them remain valid. Each default lies inside its
 * own range, so a corrected row passes a second run unchanged.
 */
#include "data/SettingRanges.h"

#include <cmath>
#include <cstdio>

#include "common/InformationBox.h"

namespace {

constexpr double kMoney = 999999999;  // currencies and materials
constexpr double kWeek = 7 * 24 * 3600;

// Whole numbers below 1e15 are printed in full, because %g keeps only six significant digits:
// 999999999 would read "1e+09". Fractions such as 0.08, and infinities or NaN, go through %g.
std::string Number(double v) {
  char buf[64];
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Reads one numeric field through a member pointer, so the same code serves integer and
// floating-point columns. The comparison is made in double, and the default is cast back to the
// field's own type.
template <class Row, class T>
void Apply(Row& row, T Row::*field, const std::vector<SettingRange>& ranges, const char* column,
           const std::string& file, const std::string& id) {
  const SettingRange* range = SettingRanges::Find(ranges, column);
  // A column without a range is passed over silently, so the name given here must match the list's
  // spelling exactly or the field goes unchecked.
  if (range == nullptr) return;
  const double value = static_cast<double>(row.*field);
  if (SettingRanges::Inside(*range, value)) return;
  InformationBox::Show(file + ": Id " + id + ": " + column + " " + Number(value) + " is outside its range (" +
                       SettingRanges::Describe(*range) + "); using " + Number(range->fallback));
  row.*field = static_cast<T>(range->fallback);
}

// Checks each entry on its own and keeps the list's length, so entries stay aligned with the
// colours or targets they belong to. Weights 20, -5, 30 become 20, 0, 30, and the report names
// entry 2, counting from 1.
void ApplyList(std::vector<int>& values, const SettingRange& range, const std::string& file, const std::string& id) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (SettingRanges::Inside(range, values[i])) continue;
    InformationBox::Show(file + ": Id " + id + ": " + range.column + " entry " + std::to_string(i + 1) + " " +
                         Number(values[i]) + " is outside its range (" + SettingRanges::Describe(range) +
                         "); using " + Number(range.fallback));
    values[i] = static_cast<int>(range.fallback);
  }
}

}  // namespace

// Each line gives column, minimum, maximum and default, with both limits allowed. Intervals that
// may be switched off start at 0, while the two recovery times start at 1 second and end at a
// week, 604800 seconds.
const std::vector<SettingRange>& SettingRanges::General() {
  static const std::vector<SettingRange> ranges = {
      {"FallUnitDuration", 0.001, 10, 0.08},
      {"EliminationLimitNum", 1, kMaxBoardCells, 3},
      {"SerialEliminationInterval", 0, 10, 0.06},
      {"ExplodingInterval", 0, 10, 0.15},
      {"Gold", 0, kMoney, 0},
      {"Diamond", 0, kMoney, 0},
      {"EnergyCurrent", 0, 999999, 10},
      {"EnergyMax", 1, 999999, 10},
      {"GrowthMaterial1", 0, kMoney, 0},
      {"GrowthMaterial2", 0, kMoney, 0},
      {"TombstoneDelayShow", 0, 60, 0.6},
      {"EliminatingHintInterval", 0, 3600, 5},
      {"EliminatingHintAnimationInterval", 0, 3600, 0.12},
      {"EliminationCollectingFlySpeed", 1, 100000, 1400},
      {"SenceViewportShowFightSpeed", 1, 100000, 900},
      {"PlayerRoleAttackLv2Quantity", 1, kMaxBoardCells, 8},
      {"PlayerRoleMoveDelay", 0, 60, 0.3},
      {"ActionPointsRecoverySeconds", 1, kWeek, 600},
      {"SlotMachineTimeRecoverySeconds", 1, kWeek, 600},
  };
  return ranges;
}

const std::vector<SettingRange>& SettingRanges::Level() {
  static const std::vector<SettingRange> ranges = {
      {"Steps", 1, 9999, 20},
      {"EliminationAppearingProbabilities", 0, 1000000, 0},
      {"TargetValues", 0, 999999, 0},
      {"ActionPoints", 0, 999999, 0},
      {"ObtainedLotteryChance", 0, 999999, 0},
      {"DiamondsToConverToLotteryChance", 0, kMoney, 0},
  };
  return ranges;
}

const std::vector<SettingRange>& SettingRanges::Profile() {
  // Energy may fall below 0 when a start is allowed without enough of it.
  static const std::vector<SettingRange> ranges = {
      {"Gold", 0, kMoney, 0},
      {"Diamonds", 0, kMoney, 0},
      {"ActionPoints", -999999, 999999, 10},
      {"ActionPointsMax", 1, 999999, 10},
      {"GrowthMaterial1", 0, kMoney, 0},
      {"GrowthMaterial2", 0, kMoney, 0},
      {"LotteryChance", 0, kMoney, 0},
  };
  return ranges;
}

// The pointer refers into the list passed in, so that list must outlive it. The static lists above
// do; a temporary one would not.
const SettingRange* SettingRanges::Find(const std::vector<SettingRange>& ranges, const std::string& column) {
  for (const SettingRange& r : ranges)
    if (column == r.column) return &r;
  return nullptr;
}

std::string SettingRanges::Describe(const SettingRange& range) {
  return "between " + Number(range.min) + " and " + Number(range.max);
}

void SettingRanges::ApplyGeneral(CiGeneral& row, const std::string& file) {
  using C = CiGeneral;
  const auto& r = General();
  const std::string& id = row.Id;
  Apply(row, &C::FallUnitDuration, r, "FallUnitDuration", file, id);
  Apply(row, &C::EliminationLimitNum, r, "EliminationLimitNum", file, id);
  Apply(row, &C::SerialEliminationInterval, r, "SerialEliminationInterval", file, id);
  Apply(row, &C::ExplodingInterval, r, "ExplodingInterval", file, id);
  Apply(row, &C::Gold, r, "Gold", file, id);
  Apply(row, &C::Diamond, r, "Diamond", file, id);
  Apply(row, &C::EnergyCurrent, r, "EnergyCurrent", file, id);
  Apply(row, &C::EnergyMax, r, "EnergyMax", file, id);
  Apply(row, &C::GrowthMaterial1, r, "GrowthMaterial1", file, id);
  Apply(row, &C::GrowthMaterial2, r, "GrowthMaterial2", file, id);
  Apply(row, &C::TombstoneDelayShow, r, "TombstoneDelayShow", file, id);
  Apply(row, &C::EliminatingHintInterval, r, "EliminatingHintInterval", file, id);
  Apply(row, &C::EliminatingHintAnimationInterval, r, "EliminatingHintAnimationInterval", file, id);
  Apply(row, &C::EliminationCollectingFlySpeed, r, "EliminationCollectingFlySpeed", file, id);
  Apply(row, &C::SenceViewportShowFightSpeed, r, "SenceViewportShowFightSpeed", file, id);
  Apply(row, &C::PlayerRoleAttackLv2Quantity, r, "PlayerRoleAttackLv2Quantity", file, id);
  Apply(row, &C::PlayerRoleMoveDelay, r, "PlayerRoleMoveDelay", file, id);
  Apply(row, &C::ActionPointsRecoverySeconds, r, "ActionPointsRecoverySeconds", file, id);
  Apply(row, &C::SlotMachineTimeRecoverySeconds, r, "SlotMachineTimeRecoverySeconds", file, id);
}

void SettingRanges::ApplyLevel(CiLevel& row, const std::string& file) {
  using C = CiLevel;
  const auto& r = Level();
  const std::string& id = row.Id;
  Apply(row, &C::Steps, r, "Steps", file, id);
  // The result of Find is dereferenced without a test, so both list columns must keep their lines
  // in Level().
  ApplyList(row.EliminationAppearingProbabilities, *Find(r, "EliminationAppearingProbabilities"), file, id);
  ApplyList(row.TargetValues, *Find(r, "TargetValues"), file, id);
  Apply(row, &C::ActionPoints, r, "ActionPoints", file, id);
  Apply(row, &C::ObtainedLotteryChance, r, "ObtainedLotteryChance", file, id);
  Apply(row, &C::DiamondsToConverToLotteryChance, r, "DiamondsToConverToLotteryChance", file, id);
}
