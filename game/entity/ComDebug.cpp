/*
 * Draws the owner's bounding shapes and anchor points into one draw node, kept as the owner's
 * child. Show rebuilds the whole picture from the components found at that moment, so it has to be
 * called again after a shape changes.
 */
#include "entity/ComDebug.h"

#include "engine/DrawNode.h"
#include "entity/ComBoundingCircle.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComCollecting.h"

ComDebug::ComDebug() : drawNode_(engine::DrawNode::create(2.f)) {}
ComDebug::~ComDebug() = default;

void ComDebug::Show() {
  if (owner_ == nullptr || !drawNode_) return;
  engine::DrawNode* d = drawNode_.get();
  // Detaching without cleanup is enough for a move, because drawNode_ keeps the node alive between
  // parents.
  if (d->getParent() != owner_) {
    d->removeFromParentAndCleanup(false);
    owner_->addChild(d);
  }
  d->clear();
  const engine::Color4F white(1.f, 1.f, 1.f, 1.f);
  if (auto* rect = owner_->FindComponent<ComBoundingRect>()) {
    engine::Rect show = rect->GetShowRect();
    if (show.size.width != 0.f && show.size.height != 0.f) {
      // The rectangles are converted from world space because the draw node sits inside the owner;
      // the circle centre below is used unconverted.
      engine::Vec2 a = owner_->convertToNodeSpace(show.origin);
      engine::Vec2 b = owner_->convertToNodeSpace(show.origin + engine::Vec2(show.size.width, show.size.height));
      d->drawRect(a, b, engine::Color4F(0.f, 0.f, 1.f, 1.f));
    }
    engine::Rect fixed = rect->GetFixedRectInWorldSpace();
    engine::Vec2 a = owner_->convertToNodeSpace(fixed.origin);
    engine::Vec2 b = owner_->convertToNodeSpace(fixed.origin + engine::Vec2(fixed.size.width, fixed.size.height));
    d->drawRect(a, b, white);
  }
  if (auto* circle = owner_->FindComponent<ComBoundingCircle>()) {
    d->drawCircle(circle->GetCenterPosition(), circle->GetRadius(), 0.f, 32, false, white);
  }
  if (auto* collecting = owner_->FindComponent<ComCollecting>()) {
    d->drawDot(collecting->collectEffectPosition, 10.f, white);
  }
  d->drawDot(engine::Vec2::ZERO, 5.f, white);
}
