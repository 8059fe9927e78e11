/*
 * Holds a counted reference to one sprite, which becomes a child of the owner once both are set.
 */
#pragma once
// A plain picture as the entity's body.
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "entity/Entity.h"


class ComSprite : public Component {
 public:
  void OnAttached(Entity* owner) override;
  void SetSpriteMain(engine::Sprite* sprite);
  engine::Sprite* GetSpriteMain() const { return sprite_.get(); }

 private:
  void AddSprite();
  engine::RefPtr<engine::Sprite> sprite_;
};
