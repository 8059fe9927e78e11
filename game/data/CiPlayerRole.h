#pragma once
// One of the player's roles.
// Row of "config/player_role.csv"; members follow the file's columns, in order.
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/CiGeometry.h"

struct CiPlayerRole {
  // Attack level n (from 1) is the n-th entry of "AttackIds"; null beyond.
  const std::string* AttackIdOfLevel(int level) const {
    return level >= 1 && static_cast<size_t>(level) <= AttackIds.size() ? &AttackIds[level - 1] : nullptr;
  }

  std::string Id;
  std::string Name;  // text key
  std::string Color;
  std::string IdSprite;
  std::string AnimationId;  // Animation row (required)
  std::string EffectId;     // optional
  std::string AudioId;
  std::unordered_set<std::string> EliminationEntityIds;  // entity ids it collects
  CiPoint CollectEffectPosition;
  float CollectFinishDelay = 0;
  CiSize BoundingBoxSize;
  CiPoint BoundingBoxCenterPosition;
  std::vector<std::string> AttackIds;  // the i-th (from 1) is attack level i
  int Hp = 0;
  int HpMax = 0;
  float MoveSpeed = 0;  // points per second
  CiPoint SkillPromptPosition;
  CiPoint SkillLaunchPoint;
  float SkillLaunchDelay = 0;
  int GrowthLoc = 0;
};
