/*
 * Scrolls content by moving an inner container behind a clipping view, and builds a page-by-page
 * view on top of that. Children go into the container, and moveInner() keeps it covering the view.
 * A drag moves it directly; on release the last move becomes a velocity, which update() plays out
 * and fades. The page view turns inertia off, lays its pages side by side and, when a touch ends,
 * settles on a page by the distance dragged.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Touch.h"

namespace engine::ui {

ScrollView* ScrollView::create() { return engine::create<ScrollView>(); }

bool ScrollView::init() {
  if (!Layout::init()) return false;
  inner_ = Layout::create();
  if (!inner_) return false;
  // Goes to Node directly, since this class's own addChild() would put the container inside
  // itself.
  Node::addChild(inner_, 1);
  setClippingEnabled(true);
  setTouchEnabled(true);
  scheduleUpdate();
  return true;
}

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int z) { inner_->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { inner_->addChild(child, z, tag); }
void ScrollView::addChild(Node* child, int z, const std::string& name) { inner_->addChild(child, z, name); }
void ScrollView::removeAllChildren() { inner_->removeAllChildren(); }

void ScrollView::setContentSize(const Size& size) {
  Layout::setContentSize(size);
  if (!inner_) return;
  // The container always covers the view; it keeps its top edge in place.
  Size is = inner_->getContentSize();
  setInnerContainerSize(is);
}

void ScrollView::setInnerContainerSize(const Size& size) {
  Size view = getContentSize();
  Size s(std::max(size.width, view.width), std::max(size.height, view.height));
  // Keeping the top edge keeps what is in view: a container 300 high at y -200 has its top at 100,
  // so grown to 400 it moves to -300. A container still at zero size has no old top and is aligned
  // with the view instead.
  float oldTop = inner_->getPosition().y + inner_->getContentSize().height;
  bool first = inner_->getContentSize() == Size::ZERO;
  inner_->setContentSize(s);
  // Keep the top of the content at the top of the view.
  float y = first ? view.height - s.height : oldTop - s.height;
  inner_->setPosition(Vec2(inner_->getPosition().x, y));
  moveInner(Vec2());
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// The position that shows the right and top end; 0 shows the left and bottom. A view 100 high on a
// container 300 high lets y run from -200 to 0. The container must be at least as large as the
// view, or the lower bound would pass 0 and std::clamp would get a reversed range.
Vec2 ScrollView::minPosition() const {
  Size view = getContentSize(), s = inner_->getContentSize();
  return Vec2(view.width - s.width, view.height - s.height);
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
  Vec2 before = inner_->getPosition();
  inner_->setPosition(position);
  moveInner(Vec2());
  // Compared after clamping, so a request that ends where it started stays silent.
  if (inner_->getPosition() != before) fire(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

// Returns the movement left after clamping, zero at an edge, which tells callers whether anything
// moved. A zero delta just pulls the container back into range.
Vec2 ScrollView::moveInner(const Vec2& delta) {
  Vec2 from = inner_->getPosition();
  Vec2 to = from + delta;
  Vec2 lo = minPosition();
  to.x = std::clamp(to.x, lo.x, 0.f);
  to.y = std::clamp(to.y, lo.y, 0.f);
  inner_->setPosition(to);
  return to - from;
}

void ScrollView::fire(EventType type) {
  RefPtr<ScrollView> keep(this);
  auto cb = callback_;
  if (cb) cb(this, type);
}

void ScrollView::jumpToTop() {
  setInnerContainerPosition(Vec2(inner_->getPosition().x, minPosition().y));
  fire(EventType::SCROLL_TO_TOP);
}

void ScrollView::jumpToBottom() {
  setInnerContainerPosition(Vec2(inner_->getPosition().x, 0.f));
  fire(EventType::SCROLL_TO_BOTTOM);
}

void ScrollView::jumpToLeft() {
  setInnerContainerPosition(Vec2(0.f, inner_->getPosition().y));
  fire(EventType::SCROLL_TO_LEFT);
}

void ScrollView::jumpToRight() {
  setInnerContainerPosition(Vec2(minPosition().x, inner_->getPosition().y));
  fire(EventType::SCROLL_TO_RIGHT);
}

// With a minimum y of -200, 25 % gives -150. Percentages outside 0..100 are clamped.
void ScrollView::jumpToPercentVertical(float percent) {
  float p = std::clamp(percent, 0.f, 100.f) / 100.f;
  // 0 % is the top, 100 % the bottom.
  setInnerContainerPosition(Vec2(inner_->getPosition().x, minPosition().y * (1.f - p)));
}

bool ScrollView::onTouchBegan(Touch* touch) {
  if (!Layout::onTouchBegan(touch)) return false;
  dragging_ = true;
  // Stops content still gliding from the last drag.
  velocity_ = Vec2();
  lastDelta_ = Vec2();
  fire(EventType::SCROLLING_BEGAN);
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  Layout::onTouchMoved(touch);
  Vec2 d = touch->getDelta();
  if (direction_ == Direction::VERTICAL) d.x = 0;
  if (direction_ == Direction::HORIZONTAL) d.y = 0;
  if (direction_ == Direction::NONE) d = Vec2();
  Vec2 applied = moveInner(d);
  // This is the move asked for, not the part that fitted; onTouchEnded() takes the glide speed
  // from it.
  lastDelta_ = d;
  if (applied != Vec2()) {
    fire(EventType::SCROLLING);
    fire(EventType::CONTAINER_MOVED);
  }
}

// The base version is not called, so releaseUpEvent() and its click callback do not run, and ENDED
// is reported wherever the finger lifts. A last move of 4 units gives a speed of 240 per second.
void ScrollView::onTouchEnded(Touch* touch) {
  dragging_ = false;
  // Dragging a list never counts as a click on it.
  highlighted_ = false;
  RefPtr<ScrollView> keep(this);
  if (touchCallback_) touchCallback_(this, TouchEventType::ENDED);
  (void)touch;
  if (inertia_) velocity_ = lastDelta_ * 60.f;  // the last move, per second
  fire(EventType::SCROLLING_ENDED);
}

void ScrollView::onTouchCancelled(Touch* touch) {
  dragging_ = false;
  velocity_ = Vec2();
  Layout::onTouchCancelled(touch);
}

void ScrollView::onEnter() {
  Layout::onEnter();
  scheduleUpdate();  // again after a cleanup
}

void ScrollView::update(float dt) {
  if (dragging_ || velocity_ == Vec2() || dt <= 0) return;
  Vec2 applied = moveInner(velocity_ * dt);
  if (applied != Vec2()) {
    fire(EventType::SCROLLING);
    fire(EventType::CONTAINER_MOVED);
  }
  // Inertia fades out within about half a second.
  float keep = std::max(0.f, 1.f - dt * 6.f);
  // At dt = 1/60 the factor is 0.9, so 600 units per second becomes 540. A frame of 1/6 s or
  // longer stops the glide outright.
  velocity_ = velocity_ * keep;
  if (applied == Vec2() || velocity_.length() < 5.f) {
    velocity_ = Vec2();
    fire(EventType::AUTOSCROLL_ENDED);
  }
}

// --------------------------------------------------------------- pageview

PageView* PageView::create() { return engine::create<PageView>(); }

bool PageView::init() {
  if (!ScrollView::init()) return false;
  setDirection(Direction::HORIZONTAL);
  setInertiaScrollEnabled(false);
  return true;
}

void PageView::setContentSize(const Size& size) {
  ScrollView::setContentSize(size);
  if (inner_) layoutPages();
}

// Puts the current page in view without scroll events. In a view 300 wide with 3 pages and
// current_ 2, the container is 900 wide and sits at -600. Without pages current_ is -1, and the
// container stays one page wide so that it still covers the view.
void PageView::layoutPages() {
  Size view = getContentSize();
  for (size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setAnchorPoint(Vec2());
    pages_[i]->setContentSize(view);
    pages_[i]->setPosition(Vec2(view.width * static_cast<float>(i), 0.f));
  }
  inner_->setContentSize(Size(view.width * static_cast<float>(std::max<size_t>(pages_.size(), 1)), view.height));
  if (current_ >= static_cast<long>(pages_.size())) current_ = static_cast<long>(pages_.size()) - 1;
  if (current_ < 0 && !pages_.empty()) current_ = 0;
  inner_->setPosition(Vec2(-view.width * static_cast<float>(std::max(current_, 0l)), 0.f));
}

void PageView::addPage(Widget* page) { insertPage(page, static_cast<int>(pages_.size())); }

void PageView::insertPage(Widget* page, int index) {
  if (!page || page->getParent()) return;
  index = std::clamp(index, 0, static_cast<int>(pages_.size()));
  inner_->addChild(page);
  pages_.insert(pages_.begin() + index, page);
  // Keeps the same page in view: inserting at 0 while page 1 is current makes that page number 2.
  if (current_ >= index && pages_.size() > 1) ++current_;
  layoutPages();
}

void PageView::removePage(Widget* page) {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  if (it == pages_.end()) return;
  long index = it - pages_.begin();
  // The entry goes before removeFromParent(), which may delete the page. If the current page is
  // removed, the next one takes its index; layoutPages() steps back if there is none.
  pages_.erase(it);
  if (index < current_) --current_;
  page->removeFromParent();
  layoutPages();
}

void PageView::removePageAtIndex(long index) {
  if (index >= 0 && index < static_cast<long>(pages_.size())) removePage(pages_[static_cast<size_t>(index)]);
}

void PageView::removeAllPages() {
  for (auto* p : pages_) p->removeFromParent();
  pages_.clear();
  current_ = -1;
  layoutPages();
}

Widget* PageView::getItem(long index) const {
  return index >= 0 && index < static_cast<long>(pages_.size()) ? pages_[static_cast<size_t>(index)] : nullptr;
}

void PageView::setCurrentPageIndex(long index) {
  if (pages_.empty()) return;
  current_ = std::clamp(index, 0l, static_cast<long>(pages_.size()) - 1);
  layoutPages();
}

// Jumps there at once, and TURNING fires even if the page stays the same.
void PageView::scrollToPage(long index) {
  if (pages_.empty()) return;
  setCurrentPageIndex(index);
  RefPtr<PageView> keep(this);
  auto cb = pageCallback_;
  if (cb) cb(this, EventType::TURNING);
}

void PageView::onTouchEnded(Touch* touch) {
  ScrollView::onTouchEnded(touch);
  velocity_ = Vec2();
  if (pages_.empty()) return;
  // The container's x with the current page at rest. In a view 300 wide on page 1 it is -300;
  // dragged to -380, moved is -80, and with a threshold of 50 the target is page 2. A shorter drag
  // snaps back to page 1.
  float home = -getContentSize().width * static_cast<float>(current_);
  float moved = inner_->getPosition().x - home;
  long target = current_;
  if (moved <= -getCustomScrollThreshold()) ++target;
  if (moved >= getCustomScrollThreshold()) --target;
  scrollToPage(target);
}

void PageView::onTouchCancelled(Touch* touch) {
  ScrollView::onTouchCancelled(touch);
  layoutPages();
}

}  // namespace engine::ui
