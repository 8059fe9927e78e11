/*
 * Defines the shared constants, the colour conversions and the 2D affine maths. Colours move
 * between byte channels (0 to 255) and float channels (0 to 1) by way of one rounding helper. An
 * affine map sends (x, y) to (a*x + c*y + tx, b*x + d*y + ty). Translate, rotate and scale make
 * the new step act before the transform they are given, while Concat applies its first argument
 * and then its second. The functions change none of their arguments and return new values.
 */
#include "engine/Types.h"

#include <algorithm>

namespace engine {

const Vec2 Vec2::ZERO(0.f, 0.f);
const Vec2 Vec2::ONE(1.f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.f, 0.f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.f, 1.f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.f, 0.f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.f);
const Size Size::ZERO(0.f, 0.f);
const Rect Rect::ZERO(0.f, 0.f, 0.f, 0.f);

const Color3B Color3B::WHITE(255, 255, 255), Color3B::BLACK(0, 0, 0), Color3B::RED(255, 0, 0),
    Color3B::GREEN(0, 255, 0), Color3B::BLUE(0, 0, 255), Color3B::YELLOW(255, 255, 0),
    Color3B::MAGENTA(255, 0, 255), Color3B::ORANGE(255, 127, 0), Color3B::GRAY(166, 166, 166);
const Color4B Color4B::WHITE(255, 255, 255, 255), Color4B::BLACK(0, 0, 0, 255), Color4B::RED(255, 0, 0, 255),
    Color4B::GREEN(0, 255, 0, 255), Color4B::BLUE(0, 0, 255, 255), Color4B::YELLOW(255, 255, 0, 255),
    Color4B::MAGENTA(255, 0, 255, 255), Color4B::ORANGE(255, 127, 0, 255), Color4B::GRAY(166, 166, 166, 255);
const Color4F Color4F::WHITE(1, 1, 1, 1), Color4F::BLACK(0, 0, 0, 1), Color4F::RED(1, 0, 0, 1),
    Color4F::GREEN(0, 1, 0, 1), Color4F::BLUE(0, 0, 1, 1), Color4F::YELLOW(1, 1, 0, 1), Color4F::MAGENTA(1, 0, 1, 1),
    Color4F::ORANGE(1, 0.5f, 0, 1), Color4F::GRAY(0.65f, 0.65f, 0.65f, 1);
const AffineTransform AffineTransform::IDENTITY{1.f, 0.f, 0.f, 1.f, 0.f, 0.f};

namespace {
uint8_t toByte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
Color3B::Color3B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)) {}
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}
// Color3B has no alpha, so the caller supplies it. A byte divided by 255 comes back as the same
// byte through toByte.
Color4F::Color4F(const Color3B& c, float aa) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(aa) {}
Color4F::Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}

// An empty rectangle still counts as a point: joining Rect::ZERO with a 5 by 5 one at (10, 10)
// gives 15 by 15 from the origin.
Rect Rect::unionWithRect(const Rect& r) const {
  float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
  float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect Rect::intersection(const Rect& r) const {
  float minX = std::max(getMinX(), r.getMinX()), minY = std::max(getMinY(), r.getMinY());
  float maxX = std::min(getMaxX(), r.getMaxX()), maxY = std::min(getMaxY(), r.getMaxY());
  // The strict tests let touching edges through: spans 0..10 and 10..20 meet in a zero-width
  // result at x = 10. Disjoint spans would give a negative size.
  if (maxX < minX || maxY < minY) return Rect::ZERO;
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t) {
  return Vec2(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// A size has no position, so tx and ty are left out. A mirroring transform can make a side
// negative.
Size SizeApplyAffineTransform(const Size& s, const AffineTransform& t) {
  return Size(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

// Rotation can make any corner the outermost one, so all four are mapped and boxed. A 2 by 1
// rectangle at the origin turned by 90 degrees covers x from -1 to 0 and y from 0 to 2.
Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t) {
  Vec2 p[4] = {PointApplyAffineTransform(Vec2(r.getMinX(), r.getMinY()), t),
               PointApplyAffineTransform(Vec2(r.getMaxX(), r.getMinY()), t),
               PointApplyAffineTransform(Vec2(r.getMaxX(), r.getMaxY()), t),
               PointApplyAffineTransform(Vec2(r.getMinX(), r.getMaxY()), t)};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (auto& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
  // The offset goes through the linear part because it acts before t: under a scale of 2, a move
  // by 3 shifts the result by 6.
  return {t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
  // The angle is in radians; a positive one turns the x axis towards the y axis.
  float s = std::sin(angle), c = std::cos(angle);
  return {t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
  return {t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

// Order matters. Scaling by 2 and then moving by 10 sends x = 1 to 12; the other way round it goes
// to 22.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
  return {t1.a * t2.a + t1.b * t2.c,         t1.a * t2.b + t1.b * t2.d,
          t1.c * t2.a + t1.d * t2.c,         t1.c * t2.b + t1.d * t2.d,
          t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
  float det = t.a * t.d - t.b * t.c;
  // A zero determinant means the plane is flattened and no inverse exists. Callers get the
  // identity and no other sign of it.
  if (det == 0.f) return AffineTransform::IDENTITY;
  float inv = 1.f / det;
  return {inv * t.d, -inv * t.b, -inv * t.c, inv * t.a, inv * (t.c * t.ty - t.d * t.tx),
          inv * (t.b * t.tx - t.a * t.ty)};
}

bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) { return t1 == t2; }

}  // namespace engine
