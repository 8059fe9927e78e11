#pragma once
// One board cell. Coordinates are whole numbers held as floats: x the column
// from the left, y the row from the top.
class Entity;

struct MapCell {
  enum Type : int { kNone = 0, kPlaceable = 1, kBlock = 2, kEmission = 3 };

  Entity* occupant = nullptr;  // not owned: the scene graph owns entities
  int type = kNone;
  float x = 0.f;
  float y = 0.f;
  Entity* indicator = nullptr;  // explosion-scope preview, not owned
};
