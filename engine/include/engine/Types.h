/*
 * Small structs hold the points, sizes, colours and transforms, and are copied and compared by
 * value. Vec2 and Size do the arithmetic, Rect combines one of each, and the three colour structs
 * convert between byte and float channels through explicit constructors where a plain copy would
 * not do. The short operations are defined in place and mostly constexpr, while the longer
 * rectangle, colour and transform functions are only declared. Equality is exact on every type, so
 * results of float arithmetic need a tolerance such as Vec2::fuzzyEquals.
 */
#pragma once
// Basic value types of the engine: points, sizes, rectangles, colours and the
// 2D affine transform. Coordinates are in design units with a bottom-left
// origin unless a function says otherwise.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0.f;
  float y = 0.f;

  constexpr Vec2() = default;
  constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  void set(float xx, float yy) { x = xx; y = yy; }
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  // Saves the square root when only comparing distances, but the limit must be squared too: (0,0)
  // to (3,4) gives 25, to be tested against 5 * 5.
  constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
  constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  // The sign tells the turn from this vector to o: (1,0) cross (0,1) is 1, counter-clockwise, and
  // the swapped order gives -1. Parallel vectors give 0.
  constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
  Vec2 getNormalized() const {
    float l = length();
    // The length test keeps a zero vector from being divided by zero; it comes back as (0,0), so
    // the result is not always of length 1. For example (3,4) gives (0.6,0.8).
    return l > 0.f ? Vec2(x / l, y / l) : Vec2();
  }
  // Angle of the vector in radians, counter-clockwise from +x.
  float getAngle() const { return std::atan2(y, x); }
  // Each axis is tested on its own, so the accepted area is a square, edges included: an offset of
  // (eps, eps) passes although its length is about 1.41 * eps.
  bool fuzzyEquals(const Vec2& o, float eps) const {
    return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
  }
  // t is not clamped: from 0 to 10, t = 0.5 gives 5 and t = 1.5 runs past the end to 15. Callers
  // that must stay between a and b limit t themselves.
  static Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

  // Vec2 is still incomplete inside its own body, so these constants can only be declared here and
  // each needs one definition outside the class.
  static const Vec2 ZERO;
  static const Vec2 ONE;
  static const Vec2 ANCHOR_MIDDLE;
  static const Vec2 ANCHOR_BOTTOM_LEFT;
  static const Vec2 ANCHOR_TOP_LEFT;
  static const Vec2 ANCHOR_BOTTOM_RIGHT;
  static const Vec2 ANCHOR_TOP_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_LEFT;
  static const Vec2 ANCHOR_MIDDLE_RIGHT;
  static const Vec2 ANCHOR_MIDDLE_TOP;
  static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};
// Lets the factor stand on the left as well, as in 2.f * v.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }
using Point = Vec2;

struct Size {
  float width = 0.f;
  float height = 0.f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  // Explicit, here and in the conversion back to Vec2 below, so a point is never taken for a size
  // without the caller saying so.
  explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

  constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
  constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  explicit constexpr operator Vec2() const { return {width, height}; }
  void setSize(float w, float h) { width = w; height = h; }
  bool equals(const Size& o) const { return *this == o; }

  static const Size ZERO;
};

struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
  // Derived from origin and size on each call, so nothing needs updating when either changes. The
  // size is expected not to be negative: with a width of -5 the maximum lies below the minimum and
  // containsPoint is false everywhere.
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  // Edges count as inside.
  constexpr bool containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  constexpr bool intersectsRect(const Rect& r) const {
    // Two rectangles miss each other only if one ends strictly before the other begins on some
    // axis. Touching therefore counts as meeting: x ranges 0..10 and 10..20 intersect if their y
    // ranges do.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  // Smallest rectangle holding both.
  Rect unionWithRect(const Rect& r) const;
  // Overlap of both; a zero rect when they do not overlap.
  Rect intersection(const Rect& r) const;
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
  bool equals(const Rect& o) const { return *this == o; }

  static const Rect ZERO;
};

// Color3B names both types in its constructors before they are defined; references to incomplete
// types are enough for that.
struct Color4B;
struct Color4F;

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
  // Explicit because Color3B has no alpha channel to keep the source's alpha in.
  explicit Color3B(const Color4B& c);
  explicit Color3B(const Color4F& c);
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

  static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE, GRAY;
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
  constexpr Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
  explicit Color4B(const Color4F& c);
  constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

  static const Color4B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE, GRAY;
};

struct Color4F {
  float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
  constexpr Color4F() = default;
  // Channels are stored as given, with no clamping, so values above 1 survive here.
  constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
  Color4F(const Color3B& c, float aa);
  explicit Color4F(const Color4B& c);
  constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

  static const Color4F WHITE, BLACK, RED, GREEN, BLUE, YELLOW, MAGENTA, ORANGE, GRAY;
};

// Column-vector affine transform:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
  // The defaults form the identity. The first column is (a, b) and the second (c, d): a quarter
  // turn counter-clockwise is a = 0, b = 1, c = -1, d = 0, which takes (1,0) to (0,1).
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
  float tx = 0.f, ty = 0.f;

  static const AffineTransform IDENTITY;

  // Exact test, so a transform turned and then turned back may miss it through rounding.
  bool isIdentity() const { return a == 1.f && b == 0.f && c == 0.f && d == 1.f && tx == 0.f && ty == 0.f; }
  constexpr bool operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }
};

constexpr AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
  // The values are matched to the fields by position, so the declaration order in the struct must
  // stay a, b, c, d, tx, ty.
  return AffineTransform{a, b, c, d, tx, ty};
}
Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t);
// Applies only the linear part (no translation).
Size SizeApplyAffineTransform(const Size& s, const AffineTransform& t);
// Bounding box of the transformed rectangle.
Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t);
// The argument is left unchanged and the new transform is returned; dropping the result loses the
// change.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
// Rotation in radians, counter-clockwise.
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle);
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy);
// Result applies t1 first, then t2:  concat(t1, t2)(p) == t2(t1(p)).
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// The inverse; identity when t is not invertible.
AffineTransform AffineTransformInvert(const AffineTransform& t);
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);

// The factor is pi / 180, so 90 degrees becomes about 1.5708.
inline float degreesToRadians(float deg) { return deg * 0.01745329252f; }
inline float radiansToDegrees(float rad) { return rad * 57.29577951f; }

}  // namespace engine
