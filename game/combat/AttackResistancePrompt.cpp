/*
 * Shows a looping shield when the current enemy resists the colour of the piece being connected. A
 * new piece sets the stored colour, and the refresh that follows decides visibility from that
 * colour and the enemy's resistance component.
 */
#include "combat/AttackResistancePrompt.h"

#include <algorithm>
#include <vector>

#include "board/EnemyInfoHelper.h"
#include "data/PieceRules.h"
#include "entity/ComAttackResistance.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComConnect.h"
#include "entity/Entity.h"
#include "entity/FactoryAnimationEntity.h"
#include "entity/LevelSceneNodes.h"

AttackResistancePrompt::AttackResistancePrompt() {
  shield_ = FactoryAnimationEntity::Create("AttackResistanceShield");
  // The fallback entity keeps shield_ non-null, so the later calls on it need no check.
  if (shield_ == nullptr) shield_ = Entity::create();
  shield_->retain();
  shield_->setVisible(false);
}

AttackResistancePrompt::~AttackResistancePrompt() {
  shield_->removeFromParentAndCleanup(true);
  shield_->release();
}

std::string AttackResistancePrompt::ColorOf(Entity* piece) {
  if (piece == nullptr) return {};
  // A piece with additional data is decided here, even when its colour text is empty; the
  // connectable ids are not consulted then.
  if (auto* data = piece->FindComponent<ComAdditionalData>()) return data->GetText(PieceRules::kColor);
  auto* connect = piece->FindComponent<ComConnect>();
  if (connect == nullptr) return {};
  // The ids' own order is not stable; take them sorted so every run agrees.
  std::vector<std::string> ids;
  for (auto& [id, text] : connect->GetConnectableTo()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  for (const std::string& id : ids) {
    // Within one id the order of this list decides; across ids the sorted order does, so "ABlue"
    // wins over "BRed".
    for (const char* c : {"Red", "Green", "Blue", "Yellow", "Purple"}) {
      if (id.find(c) != std::string::npos) return c;
    }
  }
  return {};
}

void AttackResistancePrompt::SetColorFromEntity(Entity* piece) {
  color_ = ColorOf(piece);
  Refresh();
}

void AttackResistancePrompt::Refresh() {
  // Hiding first means each early return below leaves no shield from the previous colour.
  shield_->setVisible(false);
  if (shield_->getParent() == nullptr) {
    engine::Node* parent = parent_ != nullptr ? parent_ : LevelSceneNodes::GetTopContainer();
    if (parent != nullptr) parent->addChild(shield_);
  }
  Entity* enemy = EnemyInfoHelper::GetEnemyToAttck();
  if (enemy == nullptr || color_.empty()) return;
  auto* resistance = enemy->FindComponent<ComAttackResistance>();
  if (resistance == nullptr || !resistance->Resists(color_)) return;
  shield_->setVisible(true);
  if (auto* armature = shield_->FindComponent<ComArmature>()) armature->Play("Show", ComArmature::kLoopForever, true);
}
