#pragma once
// The colours an enemy resists, shown as a row of icons over it. Roles of a
// resisted colour do less harm; the icon pulses when such a role hits.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "entity/Entity.h"

namespace engine {
class Node;
}

class ComAttackResistance : public Component {
 public:
  static constexpr const char* kLayout = "studio/scenes/game/layers/ui/AttackResistance/AttackResistance.csb";
  static constexpr float kIconSpacing = 50.f;

  ComAttackResistance();
  ~ComAttackResistance() override;
  void OnAttached(Entity* owner) override;

  // Unknown colour names and repeats are dropped (unknown ones reported);
  // the list keeps its order, the set follows it.
  void SetColors(const std::vector<std::string>& colors);
  // The list follows the set's order.
  void SetColors(const std::set<std::string>& colors);
  const std::set<std::string>& GetColors() const;
  const std::vector<std::string>& GetColorList() const;
  bool Resists(const std::string& color) const;
  engine::Node* GetNode() const;
  engine::Node* GetIcon(const std::string& color) const;
  void AttackByColor(const std::string& color);

  static bool IsKnownColor(const std::string& color);
  // x of the i-th of n shown icons: the first colour is rightmost.
  static float IconX(int index, int count);

 private:
  void Refresh();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
