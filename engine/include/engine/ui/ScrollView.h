#pragma once
// A clipped view onto a larger inner container moved by dragging; PageView
// shows one page at a time.
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class ScrollView : public Layout {
 public:
  enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
  enum class EventType {
    SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT, SCROLLING, BOUNCE_TOP, BOUNCE_BOTTOM,
    BOUNCE_LEFT, BOUNCE_RIGHT, CONTAINER_MOVED, SCROLLING_BEGAN, SCROLLING_ENDED, AUTOSCROLL_ENDED
  };
  using Callback = std::function<void(Ref*, EventType)>;

  static ScrollView* create();
  bool init() override;

  // Children added to the view go into the inner container.
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeAllChildren() override;
  Layout* getInnerContainer() const { return inner_; }

  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  // Never smaller than the view.
  void setInnerContainerSize(const Size& size);
  const Size& getInnerContainerSize() const;
  // Clamped so the container covers the view.
  void setInnerContainerPosition(const Vec2& position);
  const Vec2& getInnerContainerPosition() const;
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToPercentVertical(float percent);
  void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
  bool isInertiaScrollEnabled() const { return inertia_; }
  void setBounceEnabled(bool enabled) { bounce_ = enabled; }
  bool isBounceEnabled() const { return bounce_; }
  void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
  void addEventListener(Callback callback) { callback_ = std::move(callback); }
  bool isScrolling() const { return dragging_ || velocity_ != Vec2(); }

  void setContentSize(const Size& size) override;
  void onEnter() override;
  void update(float dt) override;
  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 protected:
  // Moves the container by a delta within its limits; returns the applied move.
  Vec2 moveInner(const Vec2& delta);
  void fire(EventType type);
  Vec2 minPosition() const;
  Layout* inner_ = nullptr;  // a child
  Direction direction_ = Direction::VERTICAL;
  bool inertia_ = true;
  bool bounce_ = false;
  bool scrollBar_ = true;
  bool dragging_ = false;
  Vec2 lastDelta_, velocity_;
  Callback callback_;
};

class PageView : public ScrollView {
 public:
  enum class EventType { TURNING };
  using PageCallback = std::function<void(Ref*, EventType)>;
  static PageView* create();
  bool init() override;

  void addPage(Widget* page);
  void insertPage(Widget* page, int index);
  void removePage(Widget* page);
  void removePageAtIndex(long index);
  void removeAllPages();
  const std::vector<Widget*>& getPages() const { return pages_; }
  Widget* getItem(long index) const;
  long getCurrentPageIndex() const { return current_; }
  void setCurrentPageIndex(long index);
  // Shows the page and reports the turn.
  void scrollToPage(long index);
  void scrollToItem(long index) { scrollToPage(index); }
  // Drag distance that turns a page (default: half the view width).
  void setCustomScrollThreshold(float threshold) { threshold_ = threshold; }
  float getCustomScrollThreshold() const { return threshold_ > 0 ? threshold_ : getContentSize().width / 2; }
  void addEventListener(PageCallback callback) { pageCallback_ = std::move(callback); }

  void setContentSize(const Size& size) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;

 private:
  void layoutPages();
  std::vector<Widget*> pages_;  // children of the inner container
  long current_ = -1;
  float threshold_ = 0.f;
  PageCallback pageCallback_;
};

}  // namespace engine::ui
