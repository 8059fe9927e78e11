/*
 * Adds no fields to Layer and keeps its extent in the content size, so the resize helpers all go
 * through setContentSize().
 */
#pragma once
// A rectangle of one colour (full screen by default).
#include "engine/Scene.h"

namespace engine {

class LayerColor : public Layer {
 public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  bool init(const Color4B& color);
  bool init(const Color4B& color, float width, float height);
  // Passes the current height back unchanged: a 100x50 layer given 200 becomes 200x50.
  void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
  void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
  void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }
  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;
};

}  // namespace engine
