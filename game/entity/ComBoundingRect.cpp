/*
 * Computes world rectangles for the owner. The fixed one comes from the set size and centre, the
 * shown one from the node of a drawable component, measured by GetBoundingBoxWithScale.
 */
#include "entity/ComBoundingRect.h"

#include "entity/AnimationPlayers.h"
#include "entity/AnimationPlayers.h"
#include "engine/Sprite.h"
#include "entity/ComArmature.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/ComSprite.h"

const engine::Rect& ComBoundingRect::GetFixedRectInWorldSpace() {
  // Rect takes a corner, not a centre: size 80 x 100 centred at (0, 50) starts at (-40, 0).
  engine::Vec2 origin(centerPosition.x - size.width / 2.f, centerPosition.y - size.height / 2.f);
  if (owner_ != nullptr) origin = owner_->convertToWorldSpaceAR(origin);
  result = engine::Rect(origin, size);
  return result;
}

const engine::Rect& ComBoundingRect::GetShowRect() {
  engine::Node* drawable = nullptr;
  if (owner_ != nullptr) {
    // The first component present decides, even if its node is null; the later kinds are then not
    // tried.
    if (auto* c = owner_->FindComponent<ComArmature>()) {
      drawable = c->GetArmatureMainNode();
    } else if (auto* s = owner_->FindComponent<ComSprite>()) {
      drawable = s->GetSpriteMain();
    } else if (auto* k = owner_->FindComponent<ComSkeletonAnimation>()) {
      drawable = k->GetSkeletonAnimation();
    }
  }
  if (drawable == nullptr) {
    // Only the size is cleared and the origin keeps its last value, so callers must judge
    // emptiness by the size.
    result.size = engine::Size(0.f, 0.f);
    return result;
  }
  GetBoundingBoxWithScale(drawable, result, engine::Vec2(1.f, 1.f));
  return result;
}

void ComBoundingRect::GetBoundingBoxWithScale(engine::Node* node, engine::Rect& out, const engine::Vec2& scale) {
  if (node == nullptr) return;
  engine::Vec2 a = node->convertToWorldSpaceAR(engine::Vec2::ZERO);
  const engine::Size& cs = node->getContentSize();
  engine::Vec2 b = node->convertToWorldSpaceAR(engine::Vec2(cs.width, cs.height));
  float w = b.x - a.x, h = b.y - a.y;
  // The box is centred on the node's anchor point. With a = (100, 200), w = 40, h = 60 and scale
  // 1, it starts at (80, 170).
  out = engine::Rect(a.x - w * scale.x / 2.f, a.y - h * scale.y / 2.f, w * scale.x, h * scale.y);
}
