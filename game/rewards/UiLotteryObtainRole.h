#pragma once
// The window that presents a newly won role, with its two cards: the
// overview (name, grade, attack, skill shape size, colour) and the
// description (skill and role texts, typed in).
#include <memory>
#include <string>

#include "data/LanguageSwitcher.h"
#include "rewards/UiRoleDescription.h"
#include "rewards/UiRoleOverview.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}
class Entity;

class UiLotteryObtainRole {
 public:
  UiLotteryObtainRole();
  ~UiLotteryObtainRole();
  void Init(engine::Node* node);
  // Takes the role from the role cache at grade 1 and shows it.
  void ShowRole(const std::string& roleId);
  void Show();
  void OnOkClicked();
  engine::Node* GetRoot() const { return root_; }
  Entity* GetRole() const { return role_; }

 private:
  engine::Node* root_ = nullptr;
  engine::Node* ok_ = nullptr;
  Entity* role_ = nullptr;
  engine::RefPtr<engine::Node> held_;
  UiRoleOverview overview_;
  UiRoleDescription description_;
  LanguageSwitcher language_;
};
