/*
 * Turns a node name into synthetic touches on the running scene. A breadth-first walk finds the
 * visible node, its centre is converted to world space, and Tap, TapNode and TapAt all end in
 * Drag, which sends the whole gesture under one touch id. No state is kept between calls, so each
 * lookup sees the scene as it is then.
 */
#include "common/UiDriver.h"

#include <deque>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {
// Far from the ids real fingers and the bot use.
constexpr int kDriverTouchId = 907;

engine::EventDispatcher* Dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
}  // namespace

engine::Node* UiDriver::Find(const std::string& name) {
  engine::Node* scene = engine::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return nullptr;
  // Hidden subtrees are skipped whole: a player cannot touch what is not shown.
  std::deque<engine::Node*> open{scene};
  while (!open.empty()) {
    engine::Node* node = open.front();
    open.pop_front();
    if (!node->isVisible()) continue;
    // The scene itself can't match, only nodes below it.
    if (node != scene && node->getName() == name) return node;
    for (engine::Node* child : node->getChildren()) open.push_back(child);
  }
  return nullptr;
}

// Results line up with the names by index, and a name given twice gets the same node in both
// slots.
std::vector<engine::Node*> UiDriver::FindEach(const std::vector<std::string>& names) {
  std::vector<engine::Node*> found(names.size(), nullptr);
  engine::Node* scene = engine::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return found;
  size_t missing = names.size();
  // The same breadth-first order as Find, so each name meets the same node.
  std::vector<engine::Node*> open{scene};
  // Walks by index because push_back may reallocate the vector, which would invalidate iterators.
  for (size_t next = 0; next < open.size() && missing > 0; ++next) {
    engine::Node* node = open[next];
    if (!node->isVisible()) continue;
    if (node != scene) {
      for (size_t i = 0; i < names.size(); ++i) {
        if (found[i] == nullptr && node->getName() == names[i]) {
          found[i] = node;
          --missing;
        }
      }
    }
    for (engine::Node* child : node->getChildren()) open.push_back(child);
  }
  return found;
}

engine::Vec2 UiDriver::CentreOf(const engine::Node* node) {
  const engine::Size& size = node->getContentSize();
  return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

bool UiDriver::Tap(const std::string& name) {
  engine::Node* node = Find(name);
  if (node == nullptr) return false;
  TapNode(node);
  return true;
}

void UiDriver::TapNode(const engine::Node* node) { TapAt(CentreOf(node)); }

// With a single point no move is sent: the touch begins and ends in the same place.
void UiDriver::TapAt(const engine::Vec2& point) { Drag({point}); }

void UiDriver::Drag(const std::vector<engine::Vec2>& points) {
  if (points.empty()) return;
  engine::EventDispatcher* dispatcher = Dispatcher();
  dispatcher->injectTouchBegan(kDriverTouchId, points.front());
  // The last point is sent as a move and again as the end: A, B, C gives began A, moved B, moved
  // C, ended C.
  for (size_t i = 1; i < points.size(); ++i) dispatcher->injectTouchMoved(kDriverTouchId, points[i]);
  dispatcher->injectTouchEnded(kDriverTouchId, points.back());
}

void UiDriver::Back() { Dispatcher()->injectBackKey(); }
