#include "guide/GameGuideTarget.h"

#include <memory>

#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "entity/SpriteFactory.h"

GameGuideTarget::GameGuideTarget() = default;

GameGuideTarget::~GameGuideTarget() {
  if (arrow_) arrow_->removeFromParent();
  // The panel belongs to the HUD: never leave it in the scene's root.
  if (panel_ && parent_ && panel_->getParent() != parent_.get()) {
    panel_->stopAllActions();
    panel_->removeFromParent(false);
    parent_->addChild(panel_.get(), parentZ_);
  }
}

void GameGuideTarget::SetTargetPanel(engine::Node* panel) { panel_.reset(panel); }

void GameGuideTarget::ShowArrow() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (panel_ == nullptr || scene == nullptr || arrow_) return;
  engine::Sprite* arrow = SpriteFactory::Create("arrow");
  if (arrow == nullptr) return;
  arrow_.reset(arrow);
  engine::Node* parent = panel_->getParent();
  const engine::Vec2 origin = parent != nullptr ? parent->convertToWorldSpace(panel_->getPosition()) : panel_->getPosition();
  const engine::Vec2 at(origin.x + 152.08f, origin.y - 112.25f);
  arrow->setPosition(at);
  arrow->setOpacity(0);
  scene->addChild(arrow, 102);
  arrow->runAction(engine::FadeIn::create(1.f));
  arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveTo::create(0.5f, {at.x - 25.f, at.y + 25.f}), engine::MoveTo::create(0.5f, at))));
}

void GameGuideTarget::HighlightTargetPanel() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (panel_ == nullptr || scene == nullptr || timeline_) return;
  parent_.reset(panel_->getParent());
  parentZ_ = panel_->getLocalZOrder();
  if (parent_) panel_->removeFromParent(false);
  scene->addChild(panel_.get(), 101);
  engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kTimeline);
  if (timeline == nullptr) return;
  timeline_.reset(timeline);
  panel_->runAction(timeline);
  timeline->play("Notice", true);
}

void GameGuideTarget::End() {
  if (arrow_) {
    arrow_->stopAllActions();
    arrow_->runAction(engine::Sequence::create(engine::FadeOut::create(1.f), engine::RemoveSelf::create()));
    arrow_.reset();
  }
  if (panel_ == nullptr || parent_ == nullptr) return;
  engine::RefPtr<engine::Node> panel = panel_;
  engine::RefPtr<engine::Node> parent = parent_;
  const int z = parentZ_;
  auto restore = [panel, parent, z] {
    if (panel->getParent() == parent.get()) return;
    panel->removeFromParent(false);
    parent->addChild(panel.get(), z);
  };
  if (timeline_) {
    // The highlight stops at the end of its current cycle, then the panel goes home.
    // The timeline's own callback holds it only by pointer (it runs while
    // the timeline is alive); the queued stop holds it for real.
    engine::ActionTimeline* timeline = timeline_.get();
    auto fired = std::make_shared<bool>(false);
    // The cycle's end callback runs inside the timeline's own step: the
    // timeline is stopped by an action queued from it, not from within.
    timeline->setAnimationEndCallFunc("Notice", [timeline, restore, panel, fired] {
      if (*fired) return;
      *fired = true;
      engine::RefPtr<engine::ActionTimeline> held(timeline);
      panel->runAction(engine::CallFunc::create([held, restore, panel] {
        held->pause();
        panel->stopAction(held.get());
        restore();
      }));
    });
    timeline_.reset();
  } else {
    restore();
  }
  parent_.reset();
}
