#pragma once
// The role information panel, opened by touching a role on the stage: one
// item per role (grade, attack, skill charge, head and skill icons),
// stacked 150 points apart in colour order.
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class EventListenerCustom;
class Node;
}
class Entity;

class UiPlayerRoleInfo {
 public:
  static constexpr const char* kItemLayout = "studio/scenes/game/layers/ui/player_role_info/role_info_item.csb";
  static constexpr float kRowHeight = 150.f;

  struct InfoItem {
    engine::Node* node = nullptr;
    engine::Node* txtLevel = nullptr;
    engine::Node* txtAttackValue = nullptr;
    engine::Node* txtSkill = nullptr;
    engine::Node* playerRoleIcon = nullptr;
    engine::Node* skillIcon = nullptr;
  };

  ~UiPlayerRoleInfo();
  void Init(engine::Node* node);
  // Shows the panel for the stage's roles (the "ShowPlayerRoleInfo" event).
  void Show();
  void Hide();
  engine::Node* GetRoot() const { return root_; }
  // The items of a colour, in use order.
  const std::vector<InfoItem>& GetItems(const std::string& colour) const;
  // The stage's roles in panel order (colour order, then the stage's order).
  static std::vector<Entity*> RolesInOrder();

 private:
  InfoItem& ItemFor(const std::string& colour, size_t index);
  static InfoItem Collect(engine::Node* node);
  void Fill(InfoItem& item, Entity* role);

  engine::Node* root_ = nullptr;
  engine::Node* items_ = nullptr;
  std::map<std::string, std::vector<InfoItem>> byColour_;
  engine::EventListenerCustom* listener_ = nullptr;
};
