#pragma once
// An enemy kind.
// Row of "config/enemy.csv"; members follow the file's columns, in order.
#include <string>
#include <vector>

#include "data/CiGeometry.h"

struct CiEnemy {
  std::string Id;
  std::string IdSprite;
  std::string AnimationId;  // Animation row (required)
  std::string EffectId;
  std::string AudioId;
  CiSize BoundingBoxSize;
  CiPoint BoundingBoxCenterPosition;
  int Hp = 0;
  int HpMax = 0;
  CiPoint HpBarPosition;
  CiPoint SkillLaunchPoint;
  float SkillLaunchDelay = 0;
  std::vector<std::string> AttackResistanceColors;  // colours it resists
  CiPoint AttackResistancePromptPosition;
};
