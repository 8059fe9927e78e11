/*
 * Puts a role's figures and looks on a card whose nodes are mostly looked up by name at each
 * refresh. RefreshNonnumerical sets name, icon and colour at once, while the other three refreshes
 * hand a target value and a duration to RollNumber. SetRole only stores a borrowed pointer, so the
 * owner must call the refreshes it needs afterwards. SkillScopeSize is static and also supplies
 * the number in UiRoleDescription's skill text.
 */
#include "rewards/UiRoleOverview.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "app/TextTypewrite.h"
#include "board/TileForm.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/PieceRules.h"
#include "entity/ComAttack.h"
#include "entity/ComGrade.h"
#include "entity/ComSkillable.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/Multilanguage.h"
#include "engine/Action.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "entity/ComAdditionalData.h"
#include "entity/Entity.h"
#include "entity/RoleCache.h"
#include "entity/SpriteFactory.h"
#include "rewards/RollNumber.h"

namespace {
engine::Node* Seek(engine::Node* root, const std::string& name) {
  return root != nullptr ? engine::ui::Helper::seekNodeByName(root, name) : nullptr;
}
void SetText(engine::Node* node, const std::string& text) {
  // A missing node, or one that is not a Text, gives a null cast, and the call then does nothing.
  if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
}
std::string Localised(const std::string& key) { return Singleton<Multilanguage>::GetInstance()->GetString(key, ""); }
}  // namespace

bool UiRoleOverview::Init(engine::Node* node) {
  root_ = node != nullptr && node->getName() == "RoleOverview" ? node : Seek(node, "RoleOverview");
  location_ = Seek(root_, "Location");
  return root_ != nullptr;
}

engine::Node* UiRoleOverview::Find(const std::string& name) const { return Seek(root_, name); }

int UiRoleOverview::SkillScopeSize(Entity* role) {
  if (role == nullptr) return 0;
  const auto* skill = role->FindComponent<ComSkillable>();
  if (skill == nullptr) return 0;
  // Counts the cells returned for the shape placed at {0, 0}: a form of five cells gives 5. A null
  // role or one without ComSkillable has already given 0.
  return static_cast<int>(TileForm::GetInstance()->GetForm(skill->skillFormNames, {0, 0}).size());
}

void UiRoleOverview::RefreshNonnumerical() {
  if (root_ == nullptr || role_ == nullptr) return;
  const auto* data = role_->FindComponent<ComAdditionalData>();
  const std::string colour = data != nullptr ? data->GetText(PieceRules::kColor) : "";
  if (data != nullptr) SetText(Seek(root_, "txtName"), Localised(data->GetText("NameId")));
  if (engine::Node* icon = Seek(root_, "IconSkill")) {
    // Cleared before the row is looked up, so a role without an icon does not keep the previous
    // role's, and repeated refreshes do not stack sprites.
    icon->removeAllChildren();
    const auto* grade = role_->FindComponent<ComGrade>();
    const CiPlayerRoleGrowth* row = grade != nullptr ? grade->GetConfigItem() : nullptr;
    if (row != nullptr && !row->SkillIconId.empty()) {
      if (engine::Sprite* sprite = SpriteFactory::CreateFromCsb(row->SkillIconId)) {
        // Half the holder's size on each axis: a holder of 80 by 60 puts the sprite at (40, 30).
        sprite->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
        icon->addChild(sprite);
      }
    }
  }
  for (const char* group : {"ColorIcons", "BgLevelColor"}) {
    if (engine::Node* holder = Seek(root_, group)) {
      // Shows a child only when its name equals the role's colour text, so the node names in the
      // layout must match those values exactly.
      for (engine::Node* child : holder->getChildren()) child->setVisible(child->getName() == colour);
    }
  }
}

void UiRoleOverview::RefreshGrade(float duration) {
  const auto* grade = role_ != nullptr ? role_->FindComponent<ComGrade>() : nullptr;
  // Without a role or a grade component the label still rolls, to 0, instead of keeping a former
  // role's figure.
  RollNumber::StartByDuration(Seek(root_, "txtLevel"), grade != nullptr ? grade->GetGrade() : 0, duration);
}

void UiRoleOverview::RefreshAttack(float duration) {
  const auto* attack = role_ != nullptr ? role_->FindComponent<ComAttack>() : nullptr;
  RollNumber::StartByDuration(Seek(root_, "txtAttackValue"), attack != nullptr ? attack->GetAttackValue() : 0, duration);
}

void UiRoleOverview::RefreshSkill(float duration) {
  RollNumber::StartByDuration(Seek(root_, "txtSkillScope"), SkillScopeSize(role_), duration);
}

