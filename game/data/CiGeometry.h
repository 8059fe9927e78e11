#pragma once
// Plain value types of table cells: a point ("x,y") and a size ("w,h"), in
// points. Kept free of the engine so the tables load without a scene.
struct CiPoint {
  float x = 0;
  float y = 0;
  bool operator==(const CiPoint&) const = default;
};

struct CiSize {
  float width = 0;
  float height = 0;
  bool operator==(const CiSize&) const = default;
};
