#pragma once
// The role card: the role's figure ("Location"), its grade, attack value,
// skill scope, name, skill icon and colour. The owner sets the role and asks
// for the numbers to roll up (the role-obtained window, the growth scene).
#include <string>

namespace engine {
class Node;
}
class Entity;

class UiRoleOverview {
 public:
  // The card is the node "RoleOverview" (the given node or under it).
  bool Init(engine::Node* node);
  void SetRole(Entity* role) { role_ = role; }
  void RefreshNonnumerical();
  void RefreshGrade(float duration);
  void RefreshAttack(float duration);
  void RefreshSkill(float duration);
  engine::Node* GetRoot() const { return root_; }
  engine::Node* GetLocation() const { return location_; }
  // Any node of the card by name (breadth first).
  engine::Node* Find(const std::string& name) const;
  // The number of cells of the role's skill shape.
  static int SkillScopeSize(Entity* role);

 private:
  engine::Node* root_ = nullptr;
  engine::Node* location_ = nullptr;
  Entity* role_ = nullptr;
};

