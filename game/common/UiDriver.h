#pragma once
// Drives the interface the way a finger would: finds a node by name in the
// running scene (breadth first, as the layouts' lookups do) and touches its
// world centre with synthetic touches. Tests and the headless runner use it,
// so every flow a player can take is one they can take too.
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Node;
}

class UiDriver {
 public:
  // The shallowest node of that name that is shown (itself and every
  // ancestor visible); null when there is none or no running scene.
  static engine::Node* Find(const std::string& name);
  // Find for several names in one walk of the scene: each name's node as
  // Find would give it, null where none is shown.
  static std::vector<engine::Node*> FindEach(const std::vector<std::string>& names);
  // The node's centre in world (design) coordinates.
  static engine::Vec2 CentreOf(const engine::Node* node);
  // A touch down and up at the named node's centre; false when not found.
  static bool Tap(const std::string& name);
  static void TapNode(const engine::Node* node);
  static void TapAt(const engine::Vec2& point);
  // One touch through the points: down at the first, up at the last.
  static void Drag(const std::vector<engine::Vec2>& points);
  // The back key, as the host's Escape sends it.
  static void Back();
};
