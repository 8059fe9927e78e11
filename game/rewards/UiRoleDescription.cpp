/*
 * Fills a role's card with two localised texts and hides it on a tap. Init must find the card
 * first; the owner then sets a role and calls RefreshUi, which goes from the role's ComGrade to
 * its growth row, looks up the row's text keys and hands the strings to TextTypewrite. The role
 * pointer is borrowed, so it must stay valid for as long as refreshes are made.
 */
#include "rewards/UiRoleDescription.h"
#include "rewards/UiRoleOverview.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "app/TextTypewrite.h"
#include "board/TileForm.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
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
std::string Localised(const std::string& key) { return Singleton<Multilanguage>::GetInstance()->GetString(key, ""); }
}  // namespace

bool UiRoleDescription::Init(engine::Node* node) {
  root_ = node != nullptr && node->getName() == "RoleDescription" ? node : Seek(node, "RoleDescription");
  if (root_ == nullptr) return false;
  language_.Init(root_);
  if (auto* mask = dynamic_cast<engine::ui::Widget*>(Seek(root_, "Mask"))) {
    mask->setTouchEnabled(true);
    mask->addClickEventListener([this](engine::Ref*) { OnClicked(); });
  }
  return true;
}

std::string UiRoleDescription::SkillText(const std::string& text, int scope) {
  std::string out = text;
  const std::string placeholder = "{-SkillScope-}";
  // Each pass removes one 14-character placeholder and resumes where the number was put, so
  // repeated placeholders are replaced too: with scope 12, "a {-SkillScope-} b" becomes "a 12 b".
  for (size_t at = out.find(placeholder); at != std::string::npos; at = out.find(placeholder, at)) {
    out.replace(at, placeholder.size(), std::to_string(scope));
  }
  return out;
}

void UiRoleDescription::RefreshUi() {
  language_.Refresh();
  if (root_ == nullptr || role_ == nullptr) return;
  const auto* grade = role_->FindComponent<ComGrade>();
  const CiPlayerRoleGrowth* row = grade != nullptr ? grade->GetConfigItem() : nullptr;
  // Without a grade component or a row, both texts stay as they were.
  if (row == nullptr) return;
  const std::string skill = SkillText(Localised(row->SkillDescription), UiRoleOverview::SkillScopeSize(role_));
  const std::string about = Localised(row->RoleDescription);
  // The typing time grows with the length in bytes, a hundredth of a second each: 250 bytes take
  // 2.5 seconds. A UTF-8 character of several bytes counts once per byte.
  TextTypewrite::StartByDuration(Seek(root_, "txtSkillDescription"), skill, static_cast<float>(skill.size()) / 100.f);
  TextTypewrite::StartByDuration(Seek(root_, "txtRoleDescription"), about, static_cast<float>(about.size()) / 100.f);
}

void UiRoleDescription::OnClicked() {
  if (root_ == nullptr) return;
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  engine::Node* root = root_;
  // The lambda captures the node rather than this object. The card is hidden, not removed, so it
  // can be shown again without another Init.
  PopupHelper::Popdown(root, root, [root] { root->setVisible(false); });
}

