#pragma once
// A picture preloaded during loading.
// Row of "config/texture.csv"; members follow the file's columns, in order.
#include <string>

struct CiTexture {
  std::string Id;
  std::string FileName;
};
