#pragma once
// Rolls a number label from its shown value to a new one over a duration
// (a schedule on the label; a later roll replaces it).
namespace engine {
class Node;
}

class RollNumber {
 public:
  static void StartByDuration(engine::Node* label, int to, float seconds);
  // The value the label shows (0 when it is not a number).
  static int Shown(const engine::Node* label);
  static void Set(engine::Node* label, int value);
};
