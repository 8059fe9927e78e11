#pragma once
// A sprite inside an entity.
// Row of "config/sprite.csv"; members follow the file's columns, in order.
#include <string>

#include "data/CiGeometry.h"

struct CiSprite {
  std::string Id;
  std::string FileName;  // picture; empty: no sprite
  CiPoint Position;
  float Opacity = 0;
  CiPoint Scale;
  int LocalZOrder = 0;
  int GlobalZOrder = 0;
  CiPoint AnchorPoint;
  float Rotation = 0;  // degrees
};
