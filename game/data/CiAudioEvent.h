#pragma once
// The sounds of an entity's events.
// Row of "config/audio_event.csv"; members follow the file's columns, in order.
#include <string>
#include <unordered_map>

struct CiAudioEvent {
  std::string Id;
  std::unordered_map<std::string, std::string> Mapping;  // event -> Audio row; empty plays nothing
};
