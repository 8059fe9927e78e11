/*
 * Plays a layout's clips by logical name and chains what follows them through end calls on the
 * timeline. Load and attachment may come in either order, since both end in AddActionTimeline,
 * which needs owner, node and timeline. At most one end call is tracked, in endCallClip_, and it
 * is removed before another clip starts. Once the death clip runs, other plays are refused until
 * ClearDying.
 */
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
    // Detached without cleanup, because cleanup would stop the timeline action running on the
    // node.
    node_->removeFromParentAndCleanup(false);
    owner_->addChild(node_.get(), 0);
  }
  return true;
}

bool ComActionTimeline::Play(const std::string& name, bool loop) {
  if (!timeline_ || !node_ || dying_) return false;
  auto it = mapping.find(name);
  if (it == mapping.end()) return false;
  // Otherwise the end call of an interrupted clip could still fire later and force "Idle" over
  // this one.
  ClearEndCalls();
  return timeline_->play(it->second, loop);
}

void ComActionTimeline::ClearEndCalls() {
  if (!endCallClip_.empty() && timeline_) timeline_->clearAnimationEndCallFunc(endCallClip_);
  endCallClip_.clear();
}

bool ComActionTimeline::PlayOnceThenIdle(const std::string& name) {
  if (!Play(name, false)) return false;
  const std::string clip = mapping[name];
  // With no "Idle" mapped, or when this clip is "Idle" itself, it plays once and nothing follows.
  if (mapping.count("Idle") == 0 || clip == mapping["Idle"]) return true;
  endCallClip_ = clip;
  engine::ActionTimeline* timeline = timeline_.get();
  // The timeline outlives neither this component nor its node; the call
  // clears itself before the next clip starts.
  timeline->setAnimationEndCallFunc(clip, [this] { Play("Idle", true); });
  return true;
}

bool ComActionTimeline::PlayDying(std::function<void()> onEnd) {
  if (!timeline_ || !node_ || dying_) return false;
  auto it = mapping.find("Die");
  // Checked before the end calls are cleared, so a body without a death clip keeps its pending
  // return to "Idle".
  if (it == mapping.end() || !timeline_->IsAnimationInfoExists(it->second)) return false;
  ClearEndCalls();
  if (!timeline_->play(it->second, false)) return false;
  // Stays set after the clip has ended, so the body holds its last pose until ClearDying.
  dying_ = true;
  endCallClip_ = it->second;
  timeline_->setAnimationEndCallFunc(it->second, [this, onEnd] {
    if (!dying_) return;
    ClearEndCalls();
    if (onEnd) onEnd();
  });
  return true;
}

void ComActionTimeline::ClearDying() {
  dying_ = false;
  ClearEndCalls();
  // Leaving the board with cleanup stopped the timeline on its node.
  if (timeline_ && node_ && timeline_->getTarget() != node_.get()) node_->runAction(timeline_.get());
  // Works only after dying_ is reset above, as Play refuses while it is set.
  Play("Idle", true);
}

bool ComActionTimeline::IsPlaying(engine::ActionTimeline* timeline, const std::string& animationName) {
  if (timeline == nullptr || !timeline->IsAnimationInfoExists(animationName)) return false;
  engine::AnimationInfo info = timeline->getAnimationInfo(animationName);
  int frame = timeline->getCurrentFrame();
  // Only the frame position counts: for a clip of frames 10 to 20, frame 20 is inside and 21 is
  // not, whether or not the timeline is moving.
  return frame >= info.startIndex && frame <= info.endIndex;
}
