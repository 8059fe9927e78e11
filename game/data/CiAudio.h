#pragma once
// A sound: music or effect.
// Row of "config/audio.csv"; members follow the file's columns, in order.
#include <string>

struct CiAudio {
  std::string Id;
  std::string FileName;
  bool IsBackground = false;
  bool IsLoop = false;
};
