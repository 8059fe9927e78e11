#pragma once
// Base of the UI widgets: touch handling through a one-by-one listener,
// enabled state, click and touch callbacks, and layout parameters used by
// Helper::doLayout.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace engine::ui {

// Where a widget goes when Helper::doLayout sizes a tree to an area.
// Percentages are of the parent's size (0..1); unset values keep the node.
struct LayoutParameter {
  bool usePercentX = false, usePercentY = false, usePercentWidth = false, usePercentHeight = false;
  float percentX = 0.f, percentY = 0.f, percentWidth = 0.f, percentHeight = 0.f;
  enum class HEdge { None, Left, Center, Right } hEdge = HEdge::None;
  enum class VEdge { None, Bottom, Center, Top } vEdge = VEdge::None;
  float marginLeft = 0.f, marginRight = 0.f, marginTop = 0.f, marginBottom = 0.f;
  bool active() const {
    return usePercentX || usePercentY || usePercentWidth || usePercentHeight || hEdge != HEdge::None ||
           vEdge != VEdge::None;
  }
};

class Widget : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  using TouchCallback = std::function<void(Ref*, TouchEventType)>;
  using ClickCallback = std::function<void(Ref*)>;

  static Widget* create();
  bool init() override;
  ~Widget() override;

  // Registers (or removes) the widget's touch listener.
  virtual void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // A disabled widget ignores touches.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setBright(bool bright) { bright_ = bright; }
  bool isBright() const { return bright_; }
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallow_; }
  bool isHighlighted() const { return highlighted_; }

  void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
  // An empty callback clears it.
  void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

  // Whether a world point is on the widget (its content rectangle).
  virtual bool hitTest(const Vec2& worldPoint) const;

  LayoutParameter& getLayoutParameter() { return layout_; }
  const LayoutParameter& getLayoutParameter() const { return layout_; }

  void onEnter() override;
  void onExit() override;

  // The touch handlers; subclasses extend them.
  virtual bool onTouchBegan(Touch* touch);
  virtual void onTouchMoved(Touch* touch);
  virtual void onTouchEnded(Touch* touch);
  virtual void onTouchCancelled(Touch* touch);

 protected:
  // Called when a touch that began on the widget is released on it.
  virtual void releaseUpEvent();
  void attachListener();
  void detachListener();

  bool touchEnabled_ = false;
  bool enabled_ = true;
  bool bright_ = true;
  bool swallow_ = true;
  bool highlighted_ = false;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  EventListenerTouchOneByOne* listener_ = nullptr;
  LayoutParameter layout_;
};

// A container with an optional background colour and clipping
// (also the layouts' "Panel").
class Layout : public Widget {
 public:
  enum class BackGroundColorType { NONE, SOLID };
  static Layout* create();
  bool init() override;

  void setBackGroundColorType(BackGroundColorType type) { bgType_ = type; }
  BackGroundColorType getBackGroundColorType() const { return bgType_; }
  void setBackGroundColor(const Color3B& color) { bgColor_ = color; }
  const Color3B& getBackGroundColor() const { return bgColor_; }
  void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
  uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
  void setBackGroundImage(const std::string& file);
  const std::string& getBackGroundImage() const { return bgImage_; }
  void setClippingEnabled(bool enabled) { clipping_ = enabled; }
  bool isClippingEnabled() const { return clipping_; }

  void visit(DrawList& list, const AffineTransform& parentTransform, const DrawState& parentState) override;
  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  BackGroundColorType bgType_ = BackGroundColorType::NONE;
  Color3B bgColor_ = Color3B::WHITE;
  uint8_t bgOpacity_ = 255;
  std::string bgImage_, bgImageFull_;
  bool bgImageMissing_ = false;
  bool clipping_ = false;
};

using Panel = Layout;

// Solid rectangle in a node's local space, as triangles.
void drawSolidRect(DrawList& list, const AffineTransform& world, const Rect& local, const Color4B& color);

}  // namespace engine::ui
