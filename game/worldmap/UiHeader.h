#pragma once
// The currency header of the map (and of every scene that shows the
// player's gold, diamonds, growth materials and energy). Every live header
// is registered, so RefreshAll reaches them after any change; a header
// leaves the registry, and drops its listeners, when it is destroyed.
//
// For rewards that fly to the header: GetIcon*() is the counter's icon (the
// flight's target) and IconHint() bounces it on arrival.
#include <memory>
#include <vector>

namespace engine {
class Node;
}

class UiHeader {
 public:
  enum class ComType { GrowthMaterial1 = 0, GrowthMaterial2 = 1, Diamond = 2, Gold = 3 };

  UiHeader();
  ~UiHeader();
  UiHeader(const UiHeader&) = delete;
  UiHeader& operator=(const UiHeader&) = delete;

  // Finds "HeaderLayout" under the root, stretches it to the visible width
  // and binds the counters and the energy display.
  void InitByRoot(engine::Node* root);
  // The profile's values (ignored until initialised).
  void RefreshUi();
  // The same, each counter rolling to its value over a second.
  void RefreshUiByRolling();
  void StartRefreshEnergy();
  void IconHint(ComType type);

  engine::Node* GetIconGold() const;
  engine::Node* GetIconDiamond() const;
  engine::Node* GetIconGrowthMaterial1() const;
  engine::Node* GetIconGrowthMaterial2() const;
  engine::Node* GetRootGold() const;
  engine::Node* GetRootDiamond() const;
  engine::Node* GetRootGrowthMaterial1() const;
  engine::Node* GetRootGrowthMaterial2() const;
  // The counter's label ("txt").
  engine::Node* GetLabel(ComType type) const;

  static void RefreshAll();
  static void RefreshAllByRolling();
  // Every live header, oldest first.
  static std::vector<UiHeader*> GetAll();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
