/*
 * Binds the nodes of the role card by name and writes the role's data into them. Init has to
 * succeed first, then the owner sets a role. RefreshNonnumerical sets name, icon and colour at
 * once, while the three numeric refreshes start a label roll towards the current value. Each reads
 * the role's components afresh, and a missing role or component leaves its label as it was.
 */
#include "growth/UiRoleOverview.h"

#include "board/TileForm.h"
#include "combat/ComAttack.h"
#include "combat/ComGrade.h"
#include "combat/ComSkillable.h"
#include "engine/Sprite.h"
#include "entity/ComAdditionalData.h"
#include "entity/Entity.h"
#include "entity/SpriteFactory.h"
#include "growth/GrowthUiHelper.h"
#include "growth/LabelRoll.h"

bool UiRoleOverview::Init(engine::Node* node) {
  root_ = GrowthUiHelper::Find(node, "RoleOverview");
  if (!root_) return false;
  location_ = Find("Location");
  txtLevel_ = Find("txtLevel");
  txtAttackValue_ = Find("txtAttackValue");
  txtSkillScope_ = Find("txtSkillScope");
  txtName_ = Find("txtName");
  iconSkill_ = Find("IconSkill");
  colorIcons_ = Find("ColorIcons");
  bgLevelColor_ = Find("BgLevelColor");
  // Only the card and its location node are required; the other nodes may be null after a
  // successful Init.
  return location_ != nullptr;
}

engine::Node* UiRoleOverview::Find(const std::string& name) const { return GrowthUiHelper::Find(root_.get(), name); }

int UiRoleOverview::SkillScopeSize(Entity* role) {
  auto* skill = role ? role->FindComponent<ComSkillable>() : nullptr;
  if (skill == nullptr) return 0;
  // Counts the cells of the shape placed at the origin, so the board's edges and the role's
  // position play no part.
  return static_cast<int>(TileForm::GetInstance()->GetForm(skill->skillFormNames, engine::Vec2()).size());
}

void UiRoleOverview::RefreshNonnumerical() {
  if (role_ == nullptr) return;
  auto* data = role_->FindComponent<ComAdditionalData>();
  const std::string colour = data ? data->GetText("Color") : std::string();
  if (data) GrowthUiHelper::SetText(txtName_.get(), GrowthUiHelper::Localised(data->GetText("NameId")));
  if (iconSkill_ && data) {
    // Removed before loading, so repeated refreshes do not pile up icons, and a failed load leaves
    // the place empty rather than showing the previous role's icon.
    iconSkill_->removeAllChildren();
    if (engine::Sprite* icon = SpriteFactory::CreateFromCsb(data->GetText("SkillIconId"))) iconSkill_->addChild(icon);
  }
  for (engine::Node* group : {colorIcons_.get(), bgLevelColor_.get()}) {
    if (group == nullptr) continue;
    // Children are matched by node name, so the layout's names must equal the colour text exactly.
    for (engine::Node* child : group->getChildren()) child->setVisible(child->getName() == colour);
  }
}

void UiRoleOverview::RefreshGrade(float duration) {
  auto* grade = role_ ? role_->FindComponent<ComGrade>() : nullptr;
  if (grade) LabelRoll::StartByDuration(txtLevel_.get(), grade->GetGrade(), duration, nullptr);
}

void UiRoleOverview::RefreshAttack(float duration) {
  auto* attack = role_ ? role_->FindComponent<ComAttack>() : nullptr;
  if (attack) LabelRoll::StartByDuration(txtAttackValue_.get(), attack->attackValue, duration, nullptr);
}

void UiRoleOverview::RefreshSkill(float duration) {
  // The scope is computed from the skill shape at each call, not stored.
  if (role_) LabelRoll::StartByDuration(txtSkillScope_.get(), SkillScopeSize(role_), duration, nullptr);
}
