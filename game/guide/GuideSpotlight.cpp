/*
 * Dims the screen except for a round hole and points a bobbing hand at it. Build creates the
 * overlay, the hand and a touch listener, with all three hidden or disabled. Light then moves hole
 * and hand together, while SetShown affects only the overlay and HideHand only the hand.
 */
#include "guide/GuideSpotlight.h"

#include "engine/Action.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "entity/SpriteFactory.h"

GuideSpotlight::GuideSpotlight() = default;
GuideSpotlight::~GuideSpotlight() { Remove(); }

bool GuideSpotlight::Build(engine::Node* layer) {
  layer_ = layer;
  stencil_.reset(engine::DrawNode::create());
  clip_.reset(engine::ClippingNode::create(stencil_.get()));
  if (!stencil_ || !clip_) return false;
  // Inverted, the dimming is drawn everywhere but inside the stencil's circle.
  clip_->setInverted(true);
  clip_->setName("GuideOverlay");
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  // Widened by the origin on both sides: 800 visible with an origin of 40 gives 880. The alpha of
  // 102 out of 255 is 40 percent black.
  if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 102), visible.width + origin.x * 2,
                                                           visible.height + origin.y * 2))
    clip_->addChild(dim);
  clip_->setVisible(false);
  layer->addChild(clip_.get());
  hand_.reset(SpriteFactory::CreateFromCsb("hand2"));
  if (hand_) {
    hand_->setVisible(false);
    layer->addChild(hand_.get(), 1);
  }
  listener_.reset(engine::EventListenerTouchOneByOne::create());
  listener_->setEnabled(false);
  // A fixed priority below zero comes before the listeners tied to scene nodes. Such a listener
  // belongs to no node, so Remove has to take it out explicitly.
  engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_.get(), -1);
  return true;
}

void GuideSpotlight::Remove() {
  if (listener_) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
  // Reset so that a second call, such as the destructor's after an explicit Remove, does nothing.
  listener_.reset();
}

void GuideSpotlight::Light(const engine::Vec2& worldCentre, float radius) {
  if (!stencil_ || layer_ == nullptr) return;
  stencil_->clear();
  // The circle is drawn in the clip node's space and the hand is placed in the layer's, so the
  // world point is converted separately for each.
  const engine::Vec2 centre = clip_->convertToNodeSpace(worldCentre);
  stencil_->drawSolidCircle(centre, radius, 0.f, kSegments, engine::Color4F(1.f, 1.f, 1.f, 1.f));
  if (!hand_) return;
  hand_->setPosition(layer_->convertToNodeSpace(worldCentre));
  hand_->setVisible(true);
  // Otherwise each new Light would add another endless bob to the running one.
  hand_->stopAllActions();
  hand_->runAction(engine::RepeatForever::create(engine::Sequence::create(engine::MoveBy::create(0.3f, {0.f, 50.f}),
                                                                          engine::MoveBy::create(0.3f, {0.f, -50.f}))));
}

void GuideSpotlight::Clear() {
  // With an empty stencil the inverted clip dims the whole area; the hand stays as it is.
  if (stencil_) stencil_->clear();
}

void GuideSpotlight::SetShown(bool shown) {
  if (clip_) clip_->setVisible(shown);
}

void GuideSpotlight::HideHand() {
  if (!hand_) return;
  hand_->stopAllActions();
  hand_->setVisible(false);
}

engine::Node* GuideSpotlight::GetOverlay() const { return clip_.get(); }
