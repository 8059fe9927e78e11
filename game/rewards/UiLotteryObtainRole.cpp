#include "rewards/UiLotteryObtainRole.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "app/TextTypewrite.h"
#include "board/TileForm.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "combat/ComAttack.h"
#include "combat/ComGrade.h"
#include "combat/ComSkillable.h"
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
  if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
}
std::string Localised(const std::string& key) { return Singleton<Multilanguage>::GetInstance()->GetString(key, ""); }
}  // namespace

// --- overview ---------------------------------------------------------------
void UiRoleOverview::Init(engine::Node* node) {
  root_ = Seek(node, "RoleOverview");
  location_ = Seek(root_, "Location");
}

int UiRoleOverview::SkillScopeSize(Entity* role) {
  if (role == nullptr) return 0;
  const auto* skill = role->FindComponent<ComSkillable>();
  if (skill == nullptr) return 0;
  return static_cast<int>(TileForm::GetInstance()->GetForm(skill->skillFormNames, {0, 0}).size());
}

void UiRoleOverview::RefreshNonnumerical() {
  if (root_ == nullptr || role_ == nullptr) return;
  const auto* data = role_->FindComponent<ComAdditionalData>();
  const std::string colour = data != nullptr ? data->GetText("Color") : "";
  if (data != nullptr) SetText(Seek(root_, "txtName"), Localised(data->GetText("NameId")));
  if (engine::Node* icon = Seek(root_, "IconSkill")) {
    icon->removeAllChildren();
    const auto* grade = role_->FindComponent<ComGrade>();
    const CiPlayerRoleGrowth* row = grade != nullptr ? grade->GetConfigItem() : nullptr;
    if (row != nullptr && !row->SkillIconId.empty()) {
      if (engine::Sprite* sprite = SpriteFactory::CreateFromCsb(row->SkillIconId)) {
        sprite->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
        icon->addChild(sprite);
      }
    }
  }
  for (const char* group : {"ColorIcons", "BgLevelColor"}) {
    if (engine::Node* holder = Seek(root_, group)) {
      for (engine::Node* child : holder->getChildren()) child->setVisible(child->getName() == colour);
    }
  }
}

void UiRoleOverview::RefreshGrade(float duration) {
  const auto* grade = role_ != nullptr ? role_->FindComponent<ComGrade>() : nullptr;
  RollNumber::StartByDuration(Seek(root_, "txtLevel"), grade != nullptr ? grade->GetGrade() : 0, duration);
}

void UiRoleOverview::RefreshAttack(float duration) {
  const auto* attack = role_ != nullptr ? role_->FindComponent<ComAttack>() : nullptr;
  RollNumber::StartByDuration(Seek(root_, "txtAttackValue"), attack != nullptr ? attack->GetAttackValue() : 0, duration);
}

void UiRoleOverview::RefreshSkill(float duration) {
  RollNumber::StartByDuration(Seek(root_, "txtSkillScope"), SkillScopeSize(role_), duration);
}

// --- description ------------------------------------------------------------
void UiRoleDescription::Init(engine::Node* node) {
  root_ = Seek(node, "RoleDescription");
  language_.Init(root_);
  if (auto* mask = dynamic_cast<engine::ui::Widget*>(Seek(root_, "Mask"))) {
    mask->setTouchEnabled(true);
    mask->addClickEventListener([this](engine::Ref*) { OnClicked(); });
  }
}

std::string UiRoleDescription::SkillText(const std::string& text, int scope) {
  std::string out = text;
  const std::string placeholder = "{-SkillScope-}";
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
  if (row == nullptr) return;
  const std::string skill = SkillText(Localised(row->SkillDescription), UiRoleOverview::SkillScopeSize(role_));
  const std::string about = Localised(row->RoleDescription);
  TextTypewrite::StartByDuration(Seek(root_, "txtSkillDescription"), skill, static_cast<float>(skill.size()) / 100.f);
  TextTypewrite::StartByDuration(Seek(root_, "txtRoleDescription"), about, static_cast<float>(about.size()) / 100.f);
}

void UiRoleDescription::OnClicked() {
  if (root_ == nullptr) return;
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  engine::Node* root = root_;
  PopupHelper::Popdown(root, root, [root] { root->setVisible(false); });
}

// --- window -----------------------------------------------------------------
UiLotteryObtainRole::UiLotteryObtainRole() = default;
UiLotteryObtainRole::~UiLotteryObtainRole() = default;

void UiLotteryObtainRole::Init(engine::Node* node) {
  root_ = Seek(node, "ObtainRole");
  if (root_ == nullptr) return;
  overview_.Init(root_);
  description_.Init(root_);
  ok_ = Seek(root_, "btnOK");
  if (auto* button = dynamic_cast<engine::ui::Widget*>(ok_)) {
    button->addClickEventListener([this](engine::Ref*) { OnOkClicked(); });
  }
  language_.Init(root_);
  language_.Refresh();
}

void UiLotteryObtainRole::ShowRole(const std::string& roleId) {
  if (root_ == nullptr) return;
  Entity* role = RoleCache::GetInstance()->GetRole(roleId);
  if (role == nullptr) return;
  if (auto* grade = role->FindComponent<ComGrade>()) grade->SetGrade(1);
  if (held_ && held_.get() != role) held_->removeFromParent(false);
  held_.reset(role);
  role->removeFromParent(false);
  if (engine::Node* location = overview_.GetLocation()) {
    location->addChild(role, 100);
    role->setPosition(0, 0);
  }
  role_ = role;
  overview_.SetRole(role);
  description_.SetRole(role);
  Show();
}

void UiLotteryObtainRole::Show() {
  if (root_ == nullptr) return;
  root_->setVisible(true);
  UiTrace::OpenOf(*this);
  if (auto* button = dynamic_cast<engine::ui::Widget*>(ok_)) {
    button->setEnabled(false);
    engine::RefPtr<engine::Node> keep(ok_);
    ok_->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::CallFunc::create([keep] {
                                              if (auto* b = dynamic_cast<engine::ui::Widget*>(keep.get())) b->setEnabled(true);
                                            })));
  }
  PopupHelper::Popup(root_, root_);
  for (const char* name : {"txtLevel", "txtAttackValue", "txtSkillScope"}) SetText(Seek(root_, name), "0");
  overview_.RefreshGrade(0.5f);
  overview_.RefreshAttack(0.5f);
  overview_.RefreshSkill(0.5f);
  overview_.RefreshNonnumerical();
  description_.RefreshUi();
}

void UiLotteryObtainRole::OnOkClicked() {
  if (root_ == nullptr) return;
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  engine::Node* root = root_;
  PopupHelper::Popdown(root, root, [root] { root->setVisible(false); });
}
