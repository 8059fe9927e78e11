#pragma once
// A projectile.
// Row of "config/bullet.csv"; members follow the file's columns, in order.
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct CiBullet {
  std::string Id;
  std::string IdSprite;
  std::string AnimationId;
  std::unordered_map<std::string, std::vector<std::string>> EffectParticle;  // event -> particle ids
  // Event -> (armature, movement).
  std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> EffectAnimation;
  float Speed = 0;      // points per second
};
