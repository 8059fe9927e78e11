#pragma once
// The role-detail window of the growth scene: the role card with its figure,
// the grade bar and stations, the three forms, the cost of the next grade
// and the upgrade (and, for developers, degrade) button. Lives on the node
// "RoleDetal" of the scene layout.
#include <memory>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "growth/CtrlRoleUpgrade.h"
#include "growth/GrowthUiHelper.h"
#include "growth/UiDiamondExchangeIntoMaterial.h"
#include "growth/UiGradeProgressBar.h"
#include "rewards/UiRoleDescription.h"
#include "growth/UiRoleFormOverview.h"
#include "rewards/UiRoleOverview.h"

class Entity;
class LanguageSwitcher;
class RoleLoc;

class UiRoleDetal {
 public:
  UiRoleDetal();
  ~UiRoleDetal();
  UiRoleDetal(const UiRoleDetal&) = delete;
  UiRoleDetal& operator=(const UiRoleDetal&) = delete;

  bool Init(engine::Node* sceneRoot);
  void SetRole(Entity* role);
  void SetRoleLoc(std::shared_ptr<RoleLoc> location) { location_ = std::move(location); }
  // Where the role goes back to when the window closes.
  void SetRoleHome(engine::Node* home) { home_ = home; }
  void Show();
  void Refresh();
  void RefreshWithoutOverview();
  void OnClickClose();
  void OnClickRoleDescription();
  void SetOperationEnabled(bool enabled);
  bool HasOwnedRole() const;

  // The profile holds the current grade row's materials.
  bool CanGrowup() const;
  // The cost rule of the upgrade button: buy what is missing first, else
  // spend and go up one grade.
  void Upgrade();
  void Degrade();

  bool IsShown() const { return root_ && root_->isVisible(); }
  Entity* GetRole() const { return role_; }
  engine::Node* GetRoot() const { return root_.get(); }
  engine::Node* Find(const std::string& name) const { return GrowthUiHelper::Find(root_.get(), name); }
  UiDiamondExchangeIntoMaterial& GetExchange() { return exchange_; }
  UiGradeProgressBar& GetGradeBar() { return gradeBar_; }
  UiRoleFormOverview& GetForms() { return forms_; }
  UiRoleOverview& GetOverview() { return overview_; }
  CtrlRoleUpgrade& GetUpgradeController() { return upgrade_; }

 private:
  void GiveRoleBack();

  engine::RefPtr<engine::Node> root_, btnUpgrade_, hintCantUpgrade_, txtUpgrade_, btnClose_, btnDescription_,
      btnDegrade_, txtHighest_, txtMaterial1_, txtMaterial2_;
  engine::RefPtr<engine::Node> home_;
  Entity* role_ = nullptr;
  std::shared_ptr<RoleLoc> location_;
  UiDiamondExchangeIntoMaterial exchange_;
  UiRoleOverview overview_;
  UiGradeProgressBar gradeBar_;
  UiRoleDescription description_;
  UiRoleFormOverview forms_;
  CtrlRoleUpgrade upgrade_;
  std::unique_ptr<LanguageSwitcher> language_;
  GrowthListeners listeners_;
};
