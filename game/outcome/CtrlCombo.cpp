/*
 * Shows a looping clip that follows the size of the current connection. Init loads the node
 * unattached and transparent; Show picks a clip from the count and either pops the node up or
 * fades it out and detaches it. The fades share kActionTag, so a new one replaces the last without
 * touching the timeline, which runs on the same node as an untagged action.
 */
#include "outcome/CtrlCombo.h"

#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Timeline.h"
#include "outcome/GameDataPass.h"

CtrlCombo::CtrlCombo() = default;

// The parent holds a reference of its own, so dropping node_ alone would leave the display on
// screen.
CtrlCombo::~CtrlCombo() {
  if (node_) {
    node_->stopAllActions();
    node_->removeFromParent();
  }
}

// The numbers in the clip names are not the limits: 6 to 9 give "Comber12_Idle", 10 to 14
// "Comber15_Idle", 15 and up "Comber20_Idle".
std::string CtrlCombo::ClipFor(int count) {
  if (count <= 5) return {};
  if (count <= 9) return "Comber12_Idle";
  if (count <= 14) return "Comber15_Idle";
  return "Comber20_Idle";
}

void CtrlCombo::Init() {
  node_ = engine::CSLoader::createNode(kLayout);
  timeline_ = engine::CSLoader::createTimeline(kLayout);
  if (!node_) return;
  node_->setOpacity(0);
  // Lets the children follow the node's opacity; without it the fades would not reach them.
  node_->setCascadeOpacityEnabled(true);
  if (timeline_) node_->runAction(timeline_.get());
  // The deferred function holds this reference in place of this, so the node is still there if the
  // display is destroyed first.
  engine::RefPtr<engine::Node> node = node_;
  // The HUD fills the combo point while the level scene is built.
  engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([node] {
    // Still unattached, the node just takes the world point; Popup converts it when attaching.
    engine::Node* parent = node->getParent();
    const engine::Vec2 world = GameDataPass::GetInstance()->comboPoint;
    node->setPosition(parent != nullptr ? parent->convertToNodeSpace(world) : world);
  });
}

engine::Node* CtrlCombo::Parent() const {
  if (parent_ != nullptr) return parent_;
  if (engine::Node* sky = GameplaySlots::Get().Round().GetSkyNode()) return sky;
  return engine::Director::getInstance()->getRunningScene();
}

void CtrlCombo::Show(int count) {
  SetCount(count);
  Show();
}

void CtrlCombo::Show() {
  const std::string clip = ClipFor(count_);
  if (clip.empty()) {
    // Forgetting the clip makes the next Show start it again, even if it is the same one.
    clip_.clear();
    if (node_ && node_->getParent() != nullptr) {
      node_->stopActionByTag(kActionTag);
      // Removal without cleanup keeps the timeline action on the node, ready for the next Popup;
      // node_ keeps the node itself alive.
      auto* fade = engine::Sequence::create(engine::FadeTo::create(0.5f, 0), engine::RemoveSelf::create(false));
      fade->setTag(kActionTag);
      node_->runAction(fade);
    }
    return;
  }
  Popup();
  // Going from 6 to 7 pieces leaves the loop undisturbed; going from 9 to 10 switches it.
  const bool playing = timeline_ && timeline_->isPlaying() && clip_ == clip;
  if (!playing) {
    if (timeline_) timeline_->play(clip, true);
    clip_ = clip;
  }
}

// A node caught while fading out still has its parent, so it skips the attaching and fades back in
// from its present opacity.
void CtrlCombo::Popup() {
  if (!node_) return;
  if (node_->getParent() == nullptr) {
    engine::Node* parent = Parent();
    if (parent == nullptr) return;
    parent->addChild(node_.get());
    node_->setPosition(parent->convertToNodeSpace(GameDataPass::GetInstance()->comboPoint));
  }
  node_->stopActionByTag(kActionTag);
  auto* fade = engine::FadeTo::create(0.2f, 255);
  fade->setTag(kActionTag);
  node_->runAction(fade);
}
