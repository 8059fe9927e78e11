#include "entity/ComActionTimeline.h"

#include "entity/AnimationPlayers.h"
#include "engine/Timeline.h"

void ComActionTimeline::OnAttached(Entity* owner) {
  Component::OnAttached(owner);
  AddActionTimeline();
}

bool ComActionTimeline::Load(const std::string& layoutPath) {
  engine::Node* node = engine::CSLoader::createNode(layoutPath);
  engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(layoutPath);
  if (node == nullptr || timeline == nullptr) return false;
  node_ = node;
  timeline_ = timeline;
  node->runAction(timeline);
  AddActionTimeline();
  return true;
}

bool ComActionTimeline::AddActionTimeline() {
  if (owner_ == nullptr || !timeline_ || !node_) return false;
  if (node_->getParent() != owner_) {
    node_->removeFromParentAndCleanup(false);
    owner_->addChild(node_.get(), 0);
  }
  return true;
}

bool ComActionTimeline::Play(const std::string& name, bool loop) {
  if (!timeline_ || !node_) return false;
  auto it = mapping.find(name);
  if (it == mapping.end()) return false;
  return timeline_->play(it->second, loop);
}

bool ComActionTimeline::IsPlaying(engine::ActionTimeline* timeline, const std::string& animationName) {
  if (timeline == nullptr || !timeline->IsAnimationInfoExists(animationName)) return false;
  engine::AnimationInfo info = timeline->getAnimationInfo(animationName);
  int frame = timeline->getCurrentFrame();
  return frame >= info.startIndex && frame <= info.endIndex;
}
