#pragma once
// The rewards a level yielded, shown by the win and fail windows: diamonds,
// lottery chances and the two growth materials. It is also what moves the
// level's rewards (gold too) into the profile.
#include <functional>
#include <string>

#include "engine/Types.h"

namespace engine {
class Node;
}

class UiCollected {
 public:
  static constexpr const char* kEntries[4] = {"Diamond", "LotteryChance", "GrowthMaterial1", "GrowthMaterial2"};

  void Init(engine::Node* root);
  void Refresh();
  void RefreshByRolling();
  // Rolls each count that is not 0 in turn (0.5 s, its icon pulsing, then
  // 0.7 s), then calls back.
  void RefreshBySequence(std::function<void()> callback);
  void SetNumericalColor(const engine::Color4B& color);
  void SetNumericalColorIfHasNumerical(const engine::Color4B& color);
  // Adds the level's obtained diamonds, gold, chances and materials to the
  // profile and saves it; once per level. False when already done.
  static bool AddToUserData();
  // The level state's count for an entry.
  static int ValueOf(const std::string& entry);

  engine::Node* GetCount(int i) const { return counts_[i]; }
  engine::Node* GetNode() const { return node_; }

 private:
  engine::Node* node_ = nullptr;
  engine::Node* counts_[4] = {};
  engine::Node* icons_[4] = {};
};
