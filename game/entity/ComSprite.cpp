/*
 * Puts the sprite under the owner whichever of the two arrives first, since both entry points end
 * in AddSprite.
 */
#include "entity/ComSprite.h"

#include "engine/Sprite.h"

void ComSprite::OnAttached(Entity* owner) {
  Component::OnAttached(owner);
  AddSprite();
}

void ComSprite::SetSpriteMain(engine::Sprite* sprite) {
  sprite_ = sprite;
  AddSprite();
}

void ComSprite::AddSprite() {
  if (owner_ == nullptr || !sprite_ || sprite_->getParent() == owner_) return;
  sprite_->removeFromParentAndCleanup(false);
  owner_->addChild(sprite_.get(), 0);
}
