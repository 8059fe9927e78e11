#pragma once
// A board decoration.
// Row of "config/decoration.csv"; members follow the file's columns, in order.
#include <string>
#include <unordered_map>

struct CiDecoration {
  std::string Id;
  std::string ArmatureDataName;
  std::unordered_map<std::string, std::string> Anim;  // logical clip -> clip
};
