/*
 * Builds an outlined label over the enemy's centre, in the popup node's space, and lets it rise,
 * fade and remove itself, so the caller has nothing to clean up.
 */
#include "combat/PopupDamage.h"

#include <string>

#include "board/LyrStage.h"
#include "common/GameRandom.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "entity/ComBoundingRect.h"
#include "entity/Entity.h"

engine::Label* PopupDamage(Entity* enemy, int value) {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (enemy == nullptr || stage == nullptr || stage->popupNode == nullptr) return nullptr;
  engine::Label* label =
      engine::Label::createWithTTF("-" + std::to_string(value), "studio/common/fonts/english.ttf", 28.f);
  if (label == nullptr) return nullptr;
  label->setTextColor(engine::Color4B::WHITE);
  label->enableOutline(engine::Color4B(0, 0, 0, 255), 2.f);
  engine::Vec2 centre;
  if (auto* rect = enemy->FindComponent<ComBoundingRect>()) centre = rect->centerPosition;
  engine::Vec2 at = stage->popupNode->convertToNodeSpace(enemy->convertToWorldSpace(centre));
  // The remainder is 0 to 19, so each axis shifts by -10 to 9 and repeated hits rarely cover each
  // other.
  at.x += static_cast<float>(CosmeticRandom::Next() % 20) - 10.f;
  at.y += static_cast<float>(CosmeticRandom::Next() % 20) - 10.f;
  label->setPosition(at);
  stage->popupNode->addChild(label, 99999);
  label->runAction(engine::Sequence::create(engine::MoveBy::create(0.2f, {0.f, 50.f}), engine::DelayTime::create(0.5f),
                                            engine::MoveBy::create(0.7f, {0.f, 100.f}), engine::RemoveSelf::create()));
  // Runs beside the movement: the fade starts after 0.7 s, when the second rise begins (0.2 +
  // 0.5), and both end at 1.4 s, when the label is removed.
  label->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::FadeOut::create(0.7f)));
  return label;
}
