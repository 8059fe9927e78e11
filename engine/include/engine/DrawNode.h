#pragma once
// Vector drawing: dots, segments, polygons and circles kept until clear().
#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode : public Node {
 public:
  static DrawNode* create(float defaultLineWidth = 1.f);
  bool init() override;
  bool init(float defaultLineWidth);

  void drawDot(const Vec2& pos, float radius, const Color4F& color);
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
  // Filled polygon (convex, fan-triangulated) with an optional border.
  void drawPolygon(const Vec2* verts, int count, const Color4F& fill, float borderWidth, const Color4F& border);
  void drawSolidPoly(const Vec2* verts, int count, const Color4F& color) { drawPolygon(verts, count, color, 0, color); }
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  // Outline of `segments` straight pieces; optionally a line to the centre.
  void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  const Color4F& color);
  void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
  void clear();
  void setLineWidth(float width) { lineWidth_ = width; }
  float getLineWidth() const { return lineWidth_; }
  // Number of shapes drawn since the last clear.
  size_t getShapeCount() const { return shapes_.size(); }

  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  struct Shape {
    GeometryCommand::Kind kind;
    std::vector<Vec2> points;
    std::vector<Color4F> colors;  // one per point
    float width;
  };
  void add(GeometryCommand::Kind kind, std::vector<Vec2> pts, const Color4F& color, float width);
  std::vector<Shape> shapes_;
  float lineWidth_ = 1.f;
};

}  // namespace engine
