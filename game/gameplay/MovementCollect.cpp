/*
 * Lifts collected things off the board as short-lived containers holding a picture and a number.
 * RiseEntity moves the real board entity into a container on the sky node, while Rise builds one
 * around an icon under a node the caller names. Both start timed actions that also remove what
 * they made, so the returned container is valid only while it is on show.
 */
#include "gameplay/MovementCollect.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "entity/ComArmature.h"
#include "entity/ComCellAssociation.h"
#include "entity/Entity.h"
#include "entity/SpriteFactory.h"
#include "gameplay/GameplaySlots.h"

namespace {
const char* const kFont = "studio/common/fonts/defualt.ttf";

// Falls back to the running scene, so the result is null only when there is no scene either.
engine::Node* Sky() {
  if (engine::Node* sky = GameplaySlots::Get().Round().GetSkyNode()) return sky;
  return engine::Director::getInstance()->getRunningScene();
}
}  // namespace

engine::Node* MovementCollect::RiseEntity(Entity* entity, int n) {
  engine::Node* sky = Sky();
  // Checked before the entity is touched: on null it keeps its cell and its parent.
  if (entity == nullptr || sky == nullptr) return nullptr;
  // Removing the entity from its parent drops the parent's reference; this one keeps it alive
  // until the container takes it.
  engine::RefPtr<Entity> keep(entity);
  if (auto* cell = entity->FindComponent<ComCellAssociation>()) cell->DisassociateCoord();
  engine::Vec2 p = entity->getPosition();
  engine::Node* parent = entity->getParent();
  // The world position must be read while the entity still has its parent, since the container
  // hangs under another node.
  engine::Vec2 world = parent != nullptr ? parent->convertToWorldSpace(p) : p;
  // Without cleanup, the entity's running actions survive the change of parent.
  entity->removeFromParentAndCleanup(false);

  auto* container = engine::create<engine::Node>();
  container->addChild(entity);
  entity->setPosition(engine::Vec2());
  container->setPosition(sky->convertToNodeSpace(world));  // rises from where it stood
  engine::Label* label = engine::Label::createWithTTF(std::to_string(n), kFont, 36.f);
  if (label != nullptr) {
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2.f);
    label->setPosition(engine::Vec2(60.f, 0.f));
    container->addChild(label);
  }
  sky->addChild(container, 1000);
  // The 200 units are added in world space and then converted, so a scaled sky does not change the
  // height of the rise.
  engine::Vec2 to = sky->convertToNodeSpace(engine::Vec2(world.x, world.y + 200.f));
  container->runAction(engine::EaseSineInOut::create(engine::MoveTo::create(0.5f, to)));
  container->runAction(engine::ScaleTo::create(0.5f, 1.5f));

  engine::Node* body = nullptr;
  if (auto* armature = entity->FindComponent<ComArmature>()) body = armature->GetArmatureMainNode();
  if (body != nullptr) {
    // The 0.5 s wait matches the rise, then a 0.3 s fade ends at 0.8 s, the same moment the branch
    // without an armature removes the entity.
    body->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeTo::create(0.3f, 0),
                                             engine::CallFunc::create([entity] { entity->removeFromParent(); })));
  } else {
    entity->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::RemoveSelf::create()));
  }
  if (label != nullptr) {
    // The label's last step takes the whole container away; without a label the container has to
    // time its own removal.
    label->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeTo::create(0.3f, 0),
                                              engine::CallFunc::create([container] { container->removeFromParent(); })));
  } else {
    container->runAction(engine::Sequence::create(engine::DelayTime::create(0.8f), engine::RemoveSelf::create()));
  }
  return container;
}

engine::Node* MovementCollect::Rise(engine::Node* node, engine::Sprite* sprite, const engine::Vec2& position, int n) {
  // This also covers the overload below, whose sprite is null for an unknown id.
  if (node == nullptr || sprite == nullptr) return nullptr;
  sprite->setAnchorPoint(engine::Vec2(0.f, 0.5f));
  engine::Label* label = engine::Label::createWithTTF("X " + std::to_string(n), kFont, 24.f);
  auto* container = engine::create<engine::Node>();
  container->addChild(sprite);
  float labelWidth = 0.f;
  if (label != nullptr) {
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2.f);
    label->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    label->setPosition(engine::Vec2(20.f, 0.f));
    labelWidth = label->getContentSize().width;
    container->addChild(label);
  }
  float spriteWidth = sprite->getContentSize().width;
  // Half the width of icon, 10 unit gap and label, which centres the pair on the container. Both
  // are anchored at their left edge: with widths 40 and 30, c is 40, the icon spans -40 to 0 and
  // the label 10 to 40.
  float c = (spriteWidth + labelWidth + 10.f) * 0.5f;
  sprite->setPositionX(-c);
  if (label != nullptr) label->setPositionX(spriteWidth - c + 10.f);
  node->addChild(container, 2000);
  container->setPosition(position);
  // Rises 100, rests and rises 100 more in 1.1 s, so it outlives the 1.0 s fades of its children.
  container->runAction(engine::Sequence::create(engine::MoveBy::create(0.3f, {0.f, 100.f}), engine::DelayTime::create(0.5f),
                                                engine::MoveBy::create(0.3f, {0.f, 100.f}), engine::RemoveSelf::create()));
  // Builds a new sequence per call, because one action instance can run on only one node.
  auto fade = [] {
    return engine::Sequence::create(engine::FadeTo::create(0.3f, 255), engine::DelayTime::create(0.5f),
                                    engine::FadeTo::create(0.2f, 0), engine::RemoveSelf::create());
  };
  sprite->runAction(fade());
  if (label != nullptr) label->runAction(fade());
  return container;
}

engine::Node* MovementCollect::Rise(engine::Node* node, const std::string& spriteId, const engine::Vec2& position,
                                    int n) {
  return Rise(node, SpriteFactory::Create(spriteId), position, n);
}
