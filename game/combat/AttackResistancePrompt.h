#pragma once
// The shield that follows the finger when the enemy resists the colour
// being connected.
#include <string>

namespace engine {
class Node;
}
class Entity;

class AttackResistancePrompt {
 public:
  AttackResistancePrompt();
  ~AttackResistancePrompt();
  AttackResistancePrompt(const AttackResistancePrompt&) = delete;
  AttackResistancePrompt& operator=(const AttackResistancePrompt&) = delete;

  // Takes the colour of the first piece (its own "Color", or the first
  // colour named by the ids it connects with) and shows the shield when the
  // enemy resists it.
  void SetColorFromEntity(Entity* piece);
  // Where the shield is added on first use (default: the board's top container).
  void SetParent(engine::Node* parent) { parent_ = parent; }
  const std::string& GetColor() const { return color_; }
  Entity* GetShield() const { return shield_; }

  // The colour an entity stands for, as described above ("" when none).
  static std::string ColorOf(Entity* piece);

 private:
  void Refresh();
  std::string color_;
  Entity* shield_ = nullptr;  // retained
  engine::Node* parent_ = nullptr;
};
