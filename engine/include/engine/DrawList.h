#pragma once
// One frame's drawing, as an ordered list of commands produced by visiting
// the scene graph. Everything is in design coordinates (720 x 1280 design
// height, bottom-left origin, y up); a backend maps design space to its
// window. Commands are drawn in list order (later ones on top); clip regions
// nest with ClipPush / ClipPop pairs.
#include <cstddef>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/Types.h"

namespace engine {

enum class BlendMode {
  Normal,    // source-over with the colour's alpha
  Additive,  // source added onto the destination (glows, particles)
};

// A textured (or placeholder) quadrilateral.
struct QuadCommand {
  // Full path of the image file, or "" for a solid placeholder quad in
  // `color` (a node whose picture is missing still shows).
  std::string texture;
  // Part of the texture to draw, in texture pixels, origin at the image's
  // top-left corner (as image files store pixels). Zero size = whole image.
  Rect sourceRect;
  // Destination corners in design space: bottom-left, bottom-right,
  // top-right, top-left of the source rect after the node's transform.
  Vec2 corners[4];
  // Tint multiplied with the texels; `a` is the final opacity (cascade
  // applied). With opacity-modify-RGB the rgb is already premultiplied.
  Color4B color;
  // Mirror the source rect horizontally / vertically before mapping.
  bool flipX = false;
  bool flipY = false;
  // Source rect stored rotated 90 degrees clockwise in the texture (atlases).
  bool rotated = false;
  // Linear filtering (true) or nearest-neighbour (false).
  bool smooth = true;
  // One cell of a grid of pictures (tile maps): backends put its edges on
  // whole pixels, so neighbouring cells meet without a seam at any scale.
  bool pixelSnap = false;
  BlendMode blend = BlendMode::Normal;
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// A run of text laid out by the backend.
struct TextCommand {
  std::string text;      // utf-8; '\n' breaks lines
  std::string font;      // full path of a TTF file, or "" for the backend's default font
  float fontSize = 24.f; // in design units
  Color4B color;         // fill colour, alpha includes the node's opacity
  Color4B outlineColor{0, 0, 0, 0};
  float outlineWidth = 0.f;  // in design units; 0 = no outline
  TextHAlign hAlign = TextHAlign::Left;
  TextVAlign vAlign = TextVAlign::Top;
  // Layout box in the node's local space, its bottom-left at local (0, 0).
  // A zero width means no wrapping (the box is the measured text size).
  Size boxSize;
  // Node-to-world transform of that local space (includes scale/rotation).
  AffineTransform transform;
};

// Untextured shapes with per-vertex colours.
struct GeometryVertex {
  Vec2 position;  // design space
  Color4B color;
};

struct GeometryCommand {
  enum class Kind {
    Triangles,  // every 3 vertices make one filled triangle
    Lines,      // every 2 vertices make one segment of `lineWidth`
    Points,     // every vertex is a dot of diameter `pointSize`
  };
  Kind kind = Kind::Triangles;
  std::vector<GeometryVertex> vertices;
  float lineWidth = 1.f;  // design units
  float pointSize = 1.f;  // design units
  BlendMode blend = BlendMode::Normal;
};

// Starts a clip region; everything until the matching ClipPop is clipped.
struct ClipPushCommand {
  enum class Kind {
    Rect,     // axis-aligned rectangle `rect` in design space (scissor)
    Stencil,  // the union of `polygons` and `stencilQuads`
  };
  Kind kind = Kind::Rect;
  Rect rect;
  // Filled polygons in design space (each at least 3 points).
  std::vector<std::vector<Vec2>> polygons;
  // Textured stencil shapes: a texel counts when its alpha > alphaThreshold.
  std::vector<QuadCommand> stencilQuads;
  // Draw only outside the stencil instead of inside.
  bool inverted = false;
  // 0..1; 1 means every texel of stencilQuads counts (no alpha test).
  float alphaThreshold = 1.f;
};

struct ClipPopCommand {};

using DrawCommand = std::variant<QuadCommand, TextCommand, GeometryCommand, ClipPushCommand, ClipPopCommand>;

// The commands of one frame. Clearing keeps the command objects, so a frame
// that draws what the last one drew fills the same slots again and its
// strings reuse their buffers: a steady scene draws without allocating.
class DrawList {
 public:
  void clear() { size_ = 0; }
  void reserve(size_t n) { commands_.reserve(n); }
  void add(DrawCommand command) { next() = std::move(command); }
  void addQuad(QuadCommand q) { next() = std::move(q); }
  void addText(TextCommand t) { next() = std::move(t); }
  void addGeometry(GeometryCommand g) { next() = std::move(g); }
  void pushClip(ClipPushCommand c) { next() = std::move(c); }
  void popClip() { next() = ClipPopCommand{}; }
  // A quad to fill in place: the slot's old quad when there is one (its
  // texture string keeps its capacity), else a new one. Every field is
  // meant to be set by the caller, at once: the next add may move it.
  QuadCommand& newQuad() {
    DrawCommand& slot = next();
    if (auto* q = std::get_if<QuadCommand>(&slot)) return *q;
    return slot.emplace<QuadCommand>();
  }

  std::span<const DrawCommand> commands() const { return {commands_.data(), size_}; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Number of commands of one kind, e.g. count<QuadCommand>().
  template <class T>
  size_t count() const {
    size_t n = 0;
    for (auto& c : commands())
      if (std::holds_alternative<T>(c)) ++n;
    return n;
  }
  // Commands of one kind, in draw order.
  template <class T>
  std::vector<const T*> all() const {
    std::vector<const T*> out;
    for (auto& c : commands())
      if (auto* p = std::get_if<T>(&c)) out.push_back(p);
    return out;
  }

 private:
  DrawCommand& next() {
    if (size_ == commands_.size()) commands_.emplace_back();
    return commands_[size_++];
  }

  std::vector<DrawCommand> commands_;
  size_t size_ = 0;
};

}  // namespace engine
