#pragma once
// The role card: the role's figure ("Location"), its grade, attack value,
// skill scope, name, skill icon and colour. The owner sets the role and asks
// for the numbers to roll up.
#include <string>

#include "engine/Node.h"
#include "engine/Ref.h"

class Entity;

class UiRoleOverview {
 public:
  // The card is the node "RoleOverview" (the given node or under it).
  bool Init(engine::Node* node);
  void SetRole(Entity* role) { role_ = role; }
  Entity* GetRole() const { return role_; }

  void RefreshNonnumerical();
  void RefreshGrade(float duration);
  void RefreshAttack(float duration);
  void RefreshSkill(float duration);

  // The number of cells of the role's skill shape at the origin.
  static int SkillScopeSize(Entity* role);

  engine::Node* GetRoot() const { return root_.get(); }
  engine::Node* GetLocation() const { return location_.get(); }
  // Any node of the card by name (breadth first).
  engine::Node* Find(const std::string& name) const;

 private:
  engine::RefPtr<engine::Node> root_, location_, txtLevel_, txtAttackValue_, txtSkillScope_, txtName_, iconSkill_,
      colorIcons_, bgLevelColor_;
  Entity* role_ = nullptr;
};
