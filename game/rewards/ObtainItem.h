#pragma once
// Gives a prize to the player and shows it: the item appears where it was
// won, shows its count, then flies to its icon in the currency header with
// a trail. Currencies are credited at once (Credit), so the profile never
// waits on an animation; a role opens the role-obtained window.
#include <memory>
#include <string>

#include "engine/Types.h"

namespace engine {
class Node;
}
class RewardHeader;
class UiLotteryObtainRole;

class ObtainItem {
 public:
  static constexpr const char* kLayout = "studio/scenes/lottery/obtain/obtain.csb";
  static constexpr const char* kTrailParticle = "LotteryItemFly";

  ObtainItem(RewardHeader* header = nullptr, UiLotteryObtainRole* roleWindow = nullptr);
  void SetHeader(RewardHeader* header) { header_ = header; }
  void SetRoleWindow(UiLotteryObtainRole* window) { roleWindow_ = window; }

  // Adds a currency to the profile, or a role not yet owned at grade 1
  // (an owned role keeps its grade). Does not save. False when the name
  // gives nothing ("None", "Empty", a role without a role window's reach
  // is still credited here: the caller decides).
  static bool Credit(const std::string& name, int count);
  // The sprite id of a currency prize ("" for a role or nothing).
  static std::string SpriteId(const std::string& name, const std::string& icon);

  // The animation (and, unless `credited`, the credit) of a prize.
  void Obtain(const std::string& name, const std::string& icon, int count, engine::Node* parent,
              const engine::Vec2& position, bool credited = false);
  void ObtainPlayerRole(const std::string& roleId, engine::Node* parent, const engine::Vec2& position,
                        bool credited = false);
  static void ShowString(const std::string& text, engine::Node* parent, const engine::Vec2& position, int z);

 private:
  void Fly(const std::string& name, int count, engine::Node* sprite, engine::Node* parent);
  void OnArrived(const std::string& name, int count, engine::Node* carrier);

  RewardHeader* header_ = nullptr;
  UiLotteryObtainRole* roleWindow_ = nullptr;
  // Flights outlive their window; they reach back only while this lives.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
