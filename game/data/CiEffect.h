#pragma once
// The particles and armatures an entity emits on named events.
// Row of "config/effect.csv"; members follow the file's columns, in order.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct CiEffect {
  std::string Id;
  std::unordered_map<std::string, std::vector<std::string>> EffectParticle;  // event -> particle ids
  // Event -> (armature, movement).
  std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> EffectAnimation;
};
