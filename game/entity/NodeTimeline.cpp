/*
 * Plays a layout and its timeline as a one-shot effect. The init taking a path loads both and
 * starts the timeline, whose last frame detaches this node from its parent. onExit takes the
 * layout off and onEnter puts it back, so a reused effect starts its timeline again on entry.
 */
#include "entity/NodeTimeline.h"

#include "entity/AnimationPlayers.h"
#include "engine/Timeline.h"

NodeTimeline* NodeTimeline::create(const std::string& layoutPath) { return engine::create<NodeTimeline>(layoutPath); }

bool NodeTimeline::init() { return engine::Node::init(); }

bool NodeTimeline::init(const std::string& layoutPath) {
  if (!engine::Node::init()) return false;
  engine::Node* layout = engine::CSLoader::createNode(layoutPath);
  engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(layoutPath);
  if (layout == nullptr || timeline == nullptr) return false;
  layout_ = layout;
  nodes_.emplace_back(layout);
  timeline_ = timeline;
  addChild(layout);
  layout->runAction(timeline);
  timeline->setLastFrameCallFunc([this]() { removeFromParentAndCleanup(false); });
  return true;
}

void NodeTimeline::onEnter() {
  engine::Node::onEnter();
  // On the first entry the layout is still attached from init, so this applies to later entries.
  if (layout_ && layout_->getParent() == nullptr) {
    addChild(layout_.get());
    // A detached layout lost its running timeline; run it again.
    if (timeline_ && layout_->getNumberOfRunningActions() == 0) layout_->runAction(timeline_.get());
  }
}

void NodeTimeline::onExit() {
  engine::Node::onExit();
  // The parent test leaves alone a layout that has been moved under another node.
  if (layout_ && layout_->getParent() == this) removeChild(layout_.get(), false);
}
