#pragma once
// A kind of board entity (pieces, obstacles, containers, lockers, cushions, borders, skill objects).
// Row of "config/entity.csv"; members follow the file's columns, in order.
#include <string>
#include <unordered_map>
#include <vector>

#include "data/CiGeometry.h"

struct CiEntity {
  std::string Id;
  std::string Color;     // colour name, empty for colourless
  std::string IdSprite;  // Sprite row
  std::string IdSpriteShadow;
  std::string AnimationId;  // Animation row (required)
  std::string EffectId;     // Effect row (required)
  std::string AudioId;      // AudioEvent row; empty: silent
  float BoundingBoxRadius = 0;
  CiSize BoundingBoxSize;
  CiPoint BoundingBoxCenterPosition;
  bool HurtByExplosionEnabled = false;
  bool HurtByImpactEnabled = false;
  bool CanImpactDie = false;
  int Hp = 0;
  int HpMax = 0;
  bool FallEnabled = false;
  bool ConnectFirst = false;
  // Config ids it may be connected with, as id -> empty text.
  std::unordered_map<std::string, std::string> ConnectableToIds;
  std::vector<std::string> FormNames;  // cell shapes of the area it acts on
  std::string AdditionalData;          // property groups copied into the additional data
};
