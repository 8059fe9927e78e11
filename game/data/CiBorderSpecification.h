#pragma once
// The border pieces around a cell.
// Row of "config/border_specification.csv"; members follow the file's columns, in order.
#include <string>

struct CiBorderSpecification {
  std::string Id;
  std::string LeftId;
  std::string RightId;
  std::string TopId;
  std::string BottomId;
};
