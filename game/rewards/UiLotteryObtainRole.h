#pragma once
// The window that presents a newly won role, with its two cards: the
// overview (name, grade, attack, skill shape size, colour) and the
// description (skill and role texts, typed in).
#include <memory>
#include <string>

#include "data/LanguageSwitcher.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}
class Entity;

class UiRoleOverview {
 public:
  void Init(engine::Node* node);
  void SetRole(Entity* role) { role_ = role; }
  void RefreshNonnumerical();
  void RefreshGrade(float duration);
  void RefreshAttack(float duration);
  void RefreshSkill(float duration);
  engine::Node* GetRoot() const { return root_; }
  engine::Node* GetLocation() const { return location_; }
  // The number of cells of the role's skill shape.
  static int SkillScopeSize(Entity* role);

 private:
  engine::Node* root_ = nullptr;
  engine::Node* location_ = nullptr;
  Entity* role_ = nullptr;
};

class UiRoleDescription {
 public:
  void Init(engine::Node* node);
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
