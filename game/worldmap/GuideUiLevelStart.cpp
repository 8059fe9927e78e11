/*
 * Puts up a looping touch gesture over a page arrow and takes it away at the first touch. Check
 * picks the arrow, marks the hint as seen in the player's key-value store, then builds the gesture
 * and a touch listener. A touch does not remove them directly but queues Dismiss through the
 * scheduler. While gesture_ is set, Check refuses to start a second one.
 */
#include "worldmap/GuideUiLevelStart.h"

#include "common/GuideSwitch.h"
#include "common/Singleton.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Timeline.h"
#include "player/UserDataKv2.h"

GuideUiLevelStart::GuideUiLevelStart() = default;

GuideUiLevelStart::~GuideUiLevelStart() {
  *alive_ = false;
  if (listener_) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
}

engine::Node* GuideUiLevelStart::PickTarget(const std::vector<Selection>& selections) {
  // A colour whose arrows are both hidden is passed over, not the end of
  // the search: a later colour may still have pages to turn.
  for (const Selection& s : selections) {
    if (s.pages < 3) continue;
    if (s.left != nullptr && s.left->isVisible()) return s.left;
    if (s.right != nullptr && s.right->isVisible()) return s.right;
  }
  return nullptr;
}

bool GuideUiLevelStart::Check(engine::Node* root, const std::vector<Selection>& selections) {
  if (!GuideSwitch::IsOn() || root == nullptr || gesture_) return false;
  engine::Node* target = PickTarget(selections);
  if (target == nullptr) return false;
  UserDataKv2* store = Singleton<UserDataKv2>::GetInstance();
  auto& strings = store->Data().StringMap;
  auto seen = strings.find(kKey);
  if (seen != strings.end() && seen->second == "true") return false;
  // Saved before the gesture is loaded, so the hint counts as seen even when the layout cannot be
  // created.
  strings[kKey] = "true";
  store->Save();

  engine::Node* gesture = engine::CSLoader::createNode(kGesture);
  if (gesture == nullptr) return false;
  gesture_.reset(gesture);
  root->addChild(gesture, 100);
  if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kGesture)) {
    timeline_.reset(timeline);
    gesture->runAction(timeline);
    timeline->play("TouchDown", true);
  }
  engine::Node* parent = target->getParent();
  // The arrow and the gesture have different parents, so the position goes through world space
  // into root's space.
  const engine::Vec2 world = parent != nullptr ? parent->convertToWorldSpace(target->getPosition()) : target->getPosition();
  gesture->setPosition(root->convertToNodeSpace(world));

  listener_.reset(engine::EventListenerTouchOneByOne::create());
  // The touch that ends the hint still reaches whatever lies under it, such as the arrow itself.
  listener_->setSwallowTouches(false);
  listener_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
    // The listener goes on the next frame: not from inside its own dispatch.
    std::shared_ptr<bool> alive = alive_;
    // The queued function holds its own share of the flag, which the destructor sets to false, so
    // a call that runs after this object is gone does nothing.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, alive] {
      if (*alive) Dismiss();
    });
    return true;
  };
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_.get(), -1);
  return true;
}

void GuideUiLevelStart::Dismiss() {
  if (listener_) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
  listener_.reset();
  // Two touches in one frame can queue Dismiss twice; the second finds no gesture and stops here.
  if (!gesture_) return;
  if (timeline_) timeline_->pause();
  gesture_->stopAllActions();
  gesture_->runAction(engine::Sequence::create(engine::FadeTo::create(0.5f, 0), engine::RemoveSelf::create()));
  // The gesture still belongs to root until RemoveSelf runs after the half-second fade, but Check
  // and IsShowing already treat it as gone.
  gesture_.reset();
  timeline_.reset();
}
