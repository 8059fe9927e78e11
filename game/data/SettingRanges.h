#pragma once
// The documented ranges of the numbers in the settings: the General row,
// the Level rows and the profile's currencies. A value outside its range is
// a data error: it is reported (InformationBox, so the content check lists
// it) and replaced by the documented default, so one bad cell cannot make
// every level unplayable (an elimination limit of 2^31 cells, an energy
// recovery of 0 seconds).
#include <string>
#include <vector>

#include "data/CiGeneral.h"
#include "data/CiLevel.h"

struct SettingRange {
  const char* column;
  double min;
  double max;
  double fallback;  // the documented default used instead
};

class SettingRanges {
 public:
  // Cells of the largest board a level may have (64 x 64).
  static constexpr int kMaxBoardCells = 64 * 64;

  static const std::vector<SettingRange>& General();
  static const std::vector<SettingRange>& Level();  // per-entry ranges for the weight and target lists too
  static const std::vector<SettingRange>& Profile();

  // Brings the row into range; each value replaced is reported as
  // "<file>: Id <id>: <column> <value> is outside <min> to <max>; using <default>".
  static void ApplyGeneral(CiGeneral& row, const std::string& file);
  static void ApplyLevel(CiLevel& row, const std::string& file);

  // The range of a column, or null when it has none.
  static const SettingRange* Find(const std::vector<SettingRange>& ranges, const std::string& column);
  static bool Inside(const SettingRange& range, double value) { return value >= range.min && value <= range.max; }
  static std::string Describe(const SettingRange& range);  // "between 1 and 4096"
};
