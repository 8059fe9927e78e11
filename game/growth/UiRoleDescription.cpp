/*
 * Fills the role's written card from the growth row of its current grade and closes it on a tap.
 * SetRole only stores the pointer, so RefreshUi must run after a change of role or grade for the
 * card to follow.
 */
#include "growth/UiRoleDescription.h"

#include <string>

#include "app/PopupHelper.h"
#include "combat/ComGrade.h"
#include "data/CiPlayerRoleGrowth.h"
#include "entity/Entity.h"
#include "growth/GrowthUiHelper.h"
#include "growth/UiRoleOverview.h"

bool UiRoleDescription::Init(engine::Node* node) {
  root_ = GrowthUiHelper::Find(node, "RoleDescription");
  if (!root_) return false;
  txtSkill_ = GrowthUiHelper::Find(root_.get(), "txtSkillDescription");
  txtRole_ = GrowthUiHelper::Find(root_.get(), "txtRoleDescription");
  mask_ = GrowthUiHelper::Find(root_.get(), "Mask");
  if (mask_) GrowthUiHelper::BindClick(mask_.get(), [this] { OnClicked(); });
  return true;
}

void UiRoleDescription::RefreshUi() {
  auto* grade = role_ ? role_->FindComponent<ComGrade>() : nullptr;
  const CiPlayerRoleGrowth* row = grade ? grade->GetConfigItem() : nullptr;
  // Without a role, a grade component or a row, both labels keep their previous text.
  if (row == nullptr) return;
  std::string skill = GrowthUiHelper::Localised(row->SkillDescription);
  const std::string marker = "{-SkillScope-}";
  // Replaces each marker in the text: with a scope of 9, "clears {-SkillScope-} cells" becomes
  // "clears 9 cells". The search resumes at the inserted number, which cannot contain the marker,
  // so the loop ends.
  for (size_t at = skill.find(marker); at != std::string::npos; at = skill.find(marker, at))
    skill.replace(at, marker.size(), std::to_string(UiRoleOverview::SkillScopeSize(role_)));
  GrowthUiHelper::SetText(txtSkill_.get(), skill);
  GrowthUiHelper::SetText(txtRole_.get(), GrowthUiHelper::Localised(row->RoleDescription));
}

void UiRoleDescription::OnClicked() {
  if (!root_) return;
  GrowthUiHelper::PlaySound("ClosePage");
  engine::Node* root = root_.get();
  PopupHelper::Popdown(nullptr, root, [root] { root->setVisible(false); });
}
