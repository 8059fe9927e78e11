#pragma once
// An entity's sounds by event name (AudioEvent row mapping to Audio ids).
#include <string>
#include <unordered_map>

#include "entity/Entity.h"

class ComAudioEvent : public Component {
 public:
  // Plays the event's Audio id; an unmapped or empty one plays nothing.
  bool Play(const std::string& event) const;

  std::unordered_map<std::string, std::string> mapping;
};
