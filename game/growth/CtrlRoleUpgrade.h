#pragma once
// Raises a role's grade on the role-detail window and plays what follows:
// the role grows and an effect flares, then the grade, the attack and the
// skill of the card flare in turn, each half a second apart. The new grade
// and the materials it costs reach the profile in one save, at the first
// step.
#include <functional>

#include "engine/Node.h"
#include "engine/Ref.h"

class Entity;
class UiRoleOverview;

class CtrlRoleUpgrade {
 public:
  static constexpr int kSequenceTag = 7788;
  static constexpr const char* kEffectArmature = "juese_shengji_donghua";
  static constexpr const char* kPromptLayout = "studio/scenes/player_role_growth/role_detal/role_upgrade_change_prompt.csb";

  CtrlRoleUpgrade() = default;
  ~CtrlRoleUpgrade();
  CtrlRoleUpgrade(const CtrlRoleUpgrade&) = delete;
  CtrlRoleUpgrade& operator=(const CtrlRoleUpgrade&) = delete;

  std::function<void()> finishedCallback;

  void Init(engine::Node* effectsLayer, UiRoleOverview* overview, engine::Node* promptLocation);
  void SetRole(Entity* role) { role_ = role; }
  // What the upgrade spends; committed together with the grade.
  void SetCost(int material1, int material2) {
    cost1_ = material1;
    cost2_ = material2;
  }

  // Starts the sequence for k grades; false (nothing runs) when the role
  // cannot go up that far.
  bool Exc(int gradeCount);
  void UpgradeRole();
  void PlayGrade();
  void PlayAttack();
  void PlaySkill();
  void LaunchEffectText(const std::string& text);
  static void SetZOrder(engine::Node* node);

  bool IsRunning() const;
  bool SkinChanges() const { return skinChanges_; }
  int GetPreviousGrade() const { return previousGrade_; }
  // Whether the last UpgradeRole stored its grade.
  bool Committed() const { return committed_; }

 private:
  void Flare(const char* overviewNode, const char* section, const char* layout, const char* sound);

  engine::RefPtr<engine::Node> effects_;
  UiRoleOverview* overview_ = nullptr;
  engine::RefPtr<engine::Node> promptLocation_;
  Entity* role_ = nullptr;
  bool skinChanges_ = false;
  int gradeCount_ = 1;
  int previousGrade_ = 0;
  int cost1_ = 0, cost2_ = 0;
  bool committed_ = false;
};
