/*
 * Runs the role-detail window: it borrows a role's node from the scene, shows its values and lets
 * the player raise its grade. SetRole passes the role to the parts, Show moves the node into the
 * window and starts the animations, and closing hands the node back to its home. Upgrade either
 * starts the upgrade sequence or, when materials are lacking, opens the diamond exchange, whose OK
 * event calls Upgrade again. Changes of grade or materials end in Refresh, which reads everything
 * anew from the role and the profile.
 */
#include "growth/UiRoleDetal.h"

#include "app/PopupHelper.h"
#include "data/PieceRules.h"
#include "entity/ComGrade.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/LanguageSwitcher.h"
#include "engine/Action.h"
#include "entity/ComAdditionalData.h"
#include "entity/Entity.h"
#include "growth/LabelRoll.h"
#include "growth/RoleGrowthProfile.h"
#include "growth/RoleLoc.h"
#include "player/UserData.h"
#include "services/StatisticalUmeng.h"

namespace {
// Null covers a missing role, grade component or row. CanGrowup and Upgrade then refuse, and the
// material labels stay as they are.
const CiPlayerRoleGrowth* CurrentRow(Entity* role) {
  auto* grade = role ? role->FindComponent<ComGrade>() : nullptr;
  return grade ? grade->GetConfigItem() : nullptr;
}
}  // namespace

UiRoleDetal::UiRoleDetal() : language_(std::make_unique<LanguageSwitcher>()) {}

UiRoleDetal::~UiRoleDetal() = default;

bool UiRoleDetal::Init(engine::Node* sceneRoot) {
  // The exchange window is looked up from the scene root, not inside this window, and its result
  // does not affect what Init returns.
  exchange_.Init(sceneRoot);
  root_ = GrowthUiHelper::Find(sceneRoot, "RoleDetal");
  if (!root_) return false;
  root_->setVisible(false);
  btnUpgrade_ = Find("btnUpgrade");
  // The hint and caption are searched under the button, so that a name as general as "txt" is not
  // looked up across the whole window.
  hintCantUpgrade_ = GrowthUiHelper::Find(btnUpgrade_.get(), "HintCantUpgrade");
  txtUpgrade_ = GrowthUiHelper::Find(btnUpgrade_.get(), "txt");
  btnClose_ = Find("btnClose");
  btnDescription_ = Find("btnRoleDescription");
  btnDegrade_ = Find("btnDegrade");
  txtHighest_ = Find("txtHighestGradePrompt");
  txtMaterial1_ = Find("txtMaterial1");
  txtMaterial2_ = Find("txtMaterial2");

  listeners_.Listen("RefreshUi", [this] { Refresh(); });
  GrowthUiHelper::BindClick(btnClose_.get(), [this] { OnClickClose(); });
  GrowthUiHelper::BindClick(btnUpgrade_.get(), [this] {
    GrowthUiHelper::PlaySound("ClickButton");
    Upgrade();
  });
  GrowthUiHelper::BindClick(btnDegrade_.get(), [this] { Degrade(); });
  if (btnDegrade_) btnDegrade_->setVisible(Singleton<CfgGeneral>::GetInstance()->ShowDegrade);
  GrowthUiHelper::BindClick(btnDescription_.get(), [this] { OnClickRoleDescription(); });

  overview_.Init(root_.get());
  gradeBar_.Init(root_.get());
  if (description_.Init(root_.get())) {
    description_.GetRoot()->setVisible(false);
    description_.GetRoot()->setLocalZOrder(1);
  }
  forms_.Init(root_.get());
  // After a purchase, Upgrade runs again from the top, so ownership, grade and materials are all
  // checked anew before anything is spent.
  listeners_.Listen("DiamondExchangeIntoMaterial_OK", [this] { Upgrade(); });

  upgrade_.Init(root_.get(), &overview_, Find("LocationUpgradeChangePrompt"));
  // Upgrade locks the buttons before the sequence starts; this callback unlocks them once it has
  // finished and then shows the new grade.
  upgrade_.finishedCallback = [this] {
    SetOperationEnabled(true);
    Refresh();
    GrowthUiHelper::Dispatch("RefreshUi_RoleGrowup");
  };
  language_->Init(root_.get());
  language_->Refresh();
  return btnUpgrade_ && btnClose_;
}

// Every part that keeps its own role pointer must be changed here together, or the window would
// mix two roles. The grade bar and the exchange keep none; they are given a colour, a grade or an
// offer instead.
void UiRoleDetal::SetRole(Entity* role) {
  role_ = role;
  overview_.SetRole(role);
  description_.SetRole(role);
  forms_.SetRole(role);
  upgrade_.SetRole(role);
}

// Ownership is looked up in the profile by config id, so a role that is not owned can still be
// shown in the window.
bool UiRoleDetal::HasOwnedRole() const {
  return role_ != nullptr && Singleton<UserData>::GetInstance()->GetOwnedRoles().count(role_->GetConfigId()) != 0;
}

// Compares materials only; ownership and the highest grade are checked elsewhere. Holding exactly
// the cost is enough: with a Material1 cost of 30, 30 passes and 29 fails.
bool UiRoleDetal::CanGrowup() const {
  const CiPlayerRoleGrowth* row = CurrentRow(role_);
  if (row == nullptr) return false;
  const UserData* profile = Singleton<UserData>::GetInstance();
  return profile->GetGrowthMaterial1() >= row->Material1 && profile->GetGrowthMaterial2() >= row->Material2;
}

void UiRoleDetal::Show() {
  if (role_ == nullptr || !root_) return;
  if (engine::Node* location = overview_.GetLocation()) {
    // A node can have only one parent, so the role must leave its place in the scene before it is
    // added here. GiveRoleBack makes the reverse move.
    if (role_->getParent() != nullptr) role_->removeFromParentAndCleanup(false);
    location->addChild(role_);
    role_->setPosition(0.f, 0.f);
  }
  for (const char* name : {"txtLevel", "txtAttackValue", "txtSkillScope"})
    GrowthUiHelper::SetText(overview_.Find(name), "0");
  // Starting from 0 lets the rolls begun by Refresh count up to the real cost.
  GrowthUiHelper::SetText(txtMaterial1_.get(), "0");
  GrowthUiHelper::SetText(txtMaterial2_.get(), "0");

  // The grade bar computes its width from world positions, so the window must be at full scale
  // while SetGrade and Refresh run. The smaller scale for the popup is set only after that.
  root_->setScale(1.f);
  auto* data = role_->FindComponent<ComAdditionalData>();
  gradeBar_.SetColor(data ? data->GetText(PieceRules::kColor) : std::string());
  // The bar starts at grade 1 so that Refresh has something to animate: for a role at grade 5 it
  // grows from 3 units to 7.
  gradeBar_.SetGrade(1);
  forms_.Layout();
  forms_.Refresh();
  Refresh();
  root_->setScale(0.6f);
  PopupHelper::Popup(nullptr, root_.get());
  UiTrace::OpenOf(*this);
}

void UiRoleDetal::RefreshWithoutOverview() {
  if (role_ == nullptr) return;
  const CiPlayerRoleGrowth* row = CurrentRow(role_);
  if (row != nullptr) {
    LabelRoll::StartByDuration(txtMaterial1_.get(), row->Material1, 0.5f, nullptr);
    LabelRoll::StartByDuration(txtMaterial2_.get(), row->Material2, 0.5f, nullptr);
  }
  if (hintCantUpgrade_) hintCantUpgrade_->setVisible(!CanGrowup());
  forms_.RefreshChange();
  auto* grade = role_->FindComponent<ComGrade>();
  // A role without a grade component is drawn as grade 1.
  const int g = grade ? grade->GetGrade() : 1;
  gradeBar_.SetGradeAnimately(g);
  // Grades 4 and 9 get the second caption, one step before the stations at 5 and 10; the steps
  // before 15 and 20 keep the first.
  GrowthUiHelper::SetText(txtUpgrade_.get(), GrowthUiHelper::Localised(g == 4 || g == 9 ? "ui_role_detal_upgrade_btn_2"
                                                                                       : "ui_role_detal_upgrade_btn_1"));
  description_.RefreshUi();
}

void UiRoleDetal::Refresh() {
  if (role_ == nullptr) return;
  RefreshWithoutOverview();
  overview_.RefreshGrade(0.5f);
  overview_.RefreshAttack(0.5f);
  overview_.RefreshSkill(0.5f);
  overview_.RefreshNonnumerical();
  auto* grade = role_->FindComponent<ComGrade>();
  // Ownership is tested first, so a role that is not owned shows neither the button nor the
  // highest-grade prompt, whatever its grade.
  if (!HasOwnedRole()) {
    if (btnUpgrade_) btnUpgrade_->setVisible(false);
    if (txtHighest_) txtHighest_->setVisible(false);
  } else if (grade != nullptr && grade->IsHighestGrade()) {
    if (btnUpgrade_) btnUpgrade_->setVisible(false);
    if (txtHighest_) {
      // Refresh can run again during the two-second fade; stopping the old action keeps two fades
      // from working on the same opacity.
      txtHighest_->stopAllActions();
      txtHighest_->setVisible(true);
      txtHighest_->setOpacity(0);
      txtHighest_->runAction(engine::FadeTo::create(2.f, 255));
    }
  } else {
    if (btnUpgrade_) btnUpgrade_->setVisible(true);
    if (txtHighest_) txtHighest_->setVisible(false);
  }
}

void UiRoleDetal::GiveRoleBack() {
  if (role_ == nullptr || !home_) return;
  // A role already at home is left alone, so a repeated call does no harm. Otherwise it is
  // detached first, as in Show.
  if (role_->getParent() == home_.get()) return;
  if (role_->getParent() != nullptr) role_->removeFromParentAndCleanup(false);
  home_->addChild(role_, 0);
  role_->setPosition(0.f, 0.f);
}

void UiRoleDetal::OnClickClose() {
  if (!root_) return;
  GrowthUiHelper::PlaySound("ClosePage");
  engine::Node* root = root_.get();
  PopupHelper::Popdown(nullptr, root, [root] { root->setVisible(false); });
  // The role goes home at once, without waiting for the closing animation to end.
  GiveRoleBack();
}

void UiRoleDetal::OnClickRoleDescription() {
  GrowthUiHelper::PlaySound("ClickButton");
  // The card is refilled just before it opens, so it matches the current grade.
  description_.RefreshUi();
  if (engine::Node* root = description_.GetRoot()) PopupHelper::Popup(nullptr, root);
}

void UiRoleDetal::SetOperationEnabled(bool enabled) {
  GrowthUiHelper::SetEnabled(btnDescription_.get(), enabled);
  GrowthUiHelper::SetEnabled(btnClose_.get(), enabled);
  GrowthUiHelper::SetEnabled(btnUpgrade_.get(), enabled);
}

void UiRoleDetal::Upgrade() {
  // The running check keeps a second call, from a tap or an event, from starting another upgrade
  // on top of the first.
  if (role_ == nullptr || !HasOwnedRole() || upgrade_.IsRunning()) return;
  auto* grade = role_->FindComponent<ComGrade>();
  const CiPlayerRoleGrowth* row = CurrentRow(role_);
  // No row, no cost; at the highest grade there is nothing to buy for.
  if (grade == nullptr || row == nullptr || !grade->CanUpgrade(1)) return;
  const UserData* profile = Singleton<UserData>::GetInstance();
  const MaterialOffer offer =
      exchange_.GetCalc().Offer(*row, profile->GetGrowthMaterial1(), profile->GetGrowthMaterial2());
  // Nothing is spent on this path. The upgrade goes on only if the exchange reports a purchase;
  // closing that window drops it.
  if (offer.Needed()) {
    exchange_.SetOffer(offer);
    exchange_.Refresh();
    exchange_.Show();
    return;
  }
  auto* analytics = Singleton<StatisticalUmeng>::GetInstance();
  analytics->use("GrowthMaterial1", row->Material1, 0.0);
  analytics->use("GrowthMaterial2", row->Material2, 0.0);
  SetOperationEnabled(false);
  upgrade_.SetCost(row->Material1, row->Material2);
  // When Exc returns false the buttons are released here; otherwise they stay locked until
  // finishedCallback.
  if (!upgrade_.Exc(1)) SetOperationEnabled(true);
}

void UiRoleDetal::Degrade() {
  if (role_ == nullptr) return;
  auto* grade = role_->FindComponent<ComGrade>();
  if (grade == nullptr) return;
  // The grade is read back from the component for saving, so the profile stores what the component
  // holds after the change. Saving comes before Refresh and the event, so that whatever redraws on
  // them finds the new grade in the profile.
  grade->SetGrade(grade->GetGrade() - 1);
  // Materials are not given back.
  RoleGrowthProfile::CommitGrade(role_->GetConfigId(), grade->GetGrade());
  Refresh();
  GrowthUiHelper::Dispatch("RefreshUi_RoleGrowup");
}
