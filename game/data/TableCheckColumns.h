#pragma once
// The columns of every configuration file with the cell syntax each one is
// read with, in load order, for the content check. The syntax is taken from
// the item member's type, so it cannot drift from what the converter reads.
#include <string>
#include <type_traits>
#include <vector>

#include "data/CiGeometry.h"

enum class TableCellKind { Text, Int, Float, Bool, Point, Size, IntList };

struct TableCheckColumn {
  std::string name;
  TableCellKind kind;
};

struct TableCheckFile {
  std::string file;
  std::vector<TableCheckColumn> columns;
};

class TableCheckColumns {
 public:
  static const std::vector<TableCheckFile>& Files();

  template <class Field>
  static constexpr TableCellKind KindOf() {
    if constexpr (std::is_same_v<Field, int>)
      return TableCellKind::Int;
    else if constexpr (std::is_same_v<Field, float>)
      return TableCellKind::Float;
    else if constexpr (std::is_same_v<Field, bool>)
      return TableCellKind::Bool;
    else if constexpr (std::is_same_v<Field, CiPoint>)
      return TableCellKind::Point;
    else if constexpr (std::is_same_v<Field, CiSize>)
      return TableCellKind::Size;
    else if constexpr (std::is_same_v<Field, std::vector<int>>)
      return TableCellKind::IntList;
    else
      return TableCellKind::Text;
  }

  // Empty when the cell reads cleanly as its kind, else what is wrong.
  static std::string CellProblem(TableCellKind kind, const std::string& cell);
};
