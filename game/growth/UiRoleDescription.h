#pragma once
// The role's written card: its skill (with the number of cells it clears)
// and its story, from the current grade's row. A tap on "Mask" closes it.
#include "engine/Node.h"
#include "engine/Ref.h"

class Entity;

class UiRoleDescription {
 public:
  // The card is the node "RoleDescription" (the given node or under it).
  bool Init(engine::Node* node);
  void SetRole(Entity* role) { role_ = role; }
  void RefreshUi();
  void OnClicked();

  engine::Node* GetRoot() const { return root_.get(); }

 private:
  engine::RefPtr<engine::Node> root_, txtSkill_, txtRole_, mask_;
  Entity* role_ = nullptr;
};
