/*
 * Interpolates a node's content size linearly, once per frame, from a state object attached to the
 * node. The node thereby owns both the state and the schedule that advances it.
 */
#include "growth/ResizeContentAnimation.h"

#include <algorithm>
#include <new>

void ResizeContentAnimation::Start(engine::Node* node, float duration, const engine::Size& target,
                                   std::function<void()> finished) {
  if (node == nullptr) return;
  auto* data = new (std::nothrow) Data();
  if (data == nullptr) return;
  data->start = node->getContentSize();
  data->end = target;
  data->duration = duration;
  data->finished = std::move(finished);
  node->setUserObject(data);
  data->release();  // the node holds it now
  node->unschedule(kScheduleKey);
  node->schedule([node](float dt) { update(node, dt); }, kScheduleKey);
}

void ResizeContentAnimation::update(engine::Node* node, float dt) {
  auto* data = dynamic_cast<Data*>(node->getUserObject());
  // If something else has taken the user object's place, the animation ends here without calling
  // finished.
  if (data == nullptr) {
    node->unschedule(kScheduleKey);
    return;
  }
  data->elapsed += dt;
  const float t = data->duration > 0.f ? std::min(data->elapsed / data->duration, 1.f) : 1.f;
  // From width 100 to 300, halfway through the duration gives 200.
  node->setContentSize(engine::Size(data->start.width + (data->end.width - data->start.width) * t,
                                    data->start.height + (data->end.height - data->start.height) * t));
  if (t < 1.f) return;
  node->unschedule(kScheduleKey);
  // Clearing the user object drops the node's reference, so this one keeps the callback alive.
  // Schedule and state are gone before it runs, so it may start another animation on the node.
  engine::RefPtr<Data> keep(data);
  node->setUserObject(nullptr);
  if (keep->finished) keep->finished();
}

bool ResizeContentAnimation::IsRunning(const engine::Node* node) {
  return node != nullptr && node->isScheduled(kScheduleKey);
}
