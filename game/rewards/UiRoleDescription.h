#pragma once
// The role's written card: its skill (with the number of cells it clears)
// and its story, typed in from the current grade's row. A tap on "Mask"
// closes it.
#include <string>

#include "data/LanguageSwitcher.h"

namespace engine {
class Node;
}
class Entity;

class UiRoleDescription {
 public:
  // The card is the node "RoleDescription" (the given node or under it).
  bool Init(engine::Node* node);
  engine::Node* GetRoot() const { return root_; }
  void SetRole(Entity* role) { role_ = role; }
  void RefreshUi();
  void OnClicked();
  // The skill text with "{-SkillScope-}" replaced.
  static std::string SkillText(const std::string& text, int scope);

 private:
  engine::Node* root_ = nullptr;
  Entity* role_ = nullptr;
  LanguageSwitcher language_;
};

