#pragma once
// One dialogue line.
// Row of "config/dialogue.csv"; members follow the file's columns, in order.
#include <string>

struct CiDialogue {
  std::string Id;
  std::string TextId;
  std::string Type;
};
