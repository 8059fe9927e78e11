#pragma once
// The role's three forms on the role-detail window: the forms its grade has
// reached in full, the later ones as sketches. Slots are the children of
// "RoleForms" from left to right; slot 0 stays empty.
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ref.h"

class Entity;

class UiRoleFormOverview {
 public:
  UiRoleFormOverview();

  bool Init(engine::Node* detailRoot);
  void SetRole(Entity* role) { role_ = role; }
  // Fills slots 1..3 with "<role>_lv<i>" and, from 2 on, "<role>_lv<i>_sketch".
  void Layout();
  void Refresh();
  // As Refresh, fading.
  void RefreshChange();

  // The form the current grade's skin shows (1..3; 0 for an unknown skin).
  int GetCurrentForm() const;
  const std::map<std::string, int>& GetSkinMap() const { return skinMap_; }
  const std::vector<engine::RefPtr<engine::Node>>& GetSlots() const { return slots_; }

 private:
  void Apply(bool animated);

  std::vector<engine::RefPtr<engine::Node>> slots_;  // index 0 stays empty
  std::map<std::string, int> skinMap_;
  Entity* role_ = nullptr;
};
