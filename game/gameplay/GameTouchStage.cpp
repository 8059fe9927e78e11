/*
 * Turns a touch on one of the stage's roles into a custom event asking for the role info. The node
 * registers itself as the global instance, init installs the touch listener, and OnTouch tests the
 * point against the roles' world-space boxes.
 */
#include "gameplay/GameTouchStage.h"

#include "board/LyrStage.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include "entity/ComBoundingRect.h"
#include "entity/Entity.h"

GameTouchStage::GameTouchStage() { InstanceGlobalAccess<GameTouchStage>::SetInstance(this); }

GameTouchStage::~GameTouchStage() {
  InstanceGlobalAccess<GameTouchStage>::ClearInstance(this);
  // Still null if init never got as far as creating the listener.
  if (listener_ != nullptr) {
    getEventDispatcher()->removeEventListener(listener_);
    listener_->release();
  }
}

GameTouchStage* GameTouchStage::create() { return engine::create<GameTouchStage>(); }

bool GameTouchStage::init() {
  if (!Node::init()) return false;
  listener_ = engine::EventListenerTouchOneByOne::create();
  // This reference keeps listener_ valid for SetTouchEnabled and the destructor, whose release
  // balances it.
  listener_->retain();
  listener_->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
    OnTouch(t->getLocation());
    // The touch is claimed whether or not a role was hit; the result of OnTouch is not used here.
    return true;
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
  return true;
}

void GameTouchStage::SetTouchEnabled(bool enabled) {
  if (listener_ != nullptr) listener_->setEnabled(enabled);
}

bool GameTouchStage::OnTouch(const engine::Vec2& point) {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr) return false;
  for (auto& [id, role] : stage->roles) {
    if (role == nullptr) continue;
    auto* rect = role->FindComponent<ComBoundingRect>();
    if (rect == nullptr) continue;
    engine::Rect box = rect->GetFixedRectInWorldSpace();
    if (box.containsPoint(point)) {
      // The first role whose box holds the point ends the loop, so overlapping roles send one
      // event, which does not say which role was touched.
      getEventDispatcher()->dispatchCustomEvent(kShowPlayerRoleInfo);
      return true;
    }
  }
  return false;
}
