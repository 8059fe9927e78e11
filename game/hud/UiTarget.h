#pragma once
// The target panel: one item per level target with the count still to
// collect, a finish flag once it is done. Used by the HUD, the target
// prompt and the windows that show the targets.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Node;
}

class UiTarget {
 public:
  static constexpr const char* kContainer = "Targets_75643311-e782-42cc-957d-a835d3e99124";
  static constexpr int kPulseTag = 111;
  static inline const std::string kCount = "Count", kFinishFlag = "FinishFlag";

  struct Item {
    engine::Node* node = nullptr;
    engine::Node* count = nullptr;
    engine::Node* finishFlag = nullptr;
  };

  void Init(engine::Node* node);
  // Shows the level's targets in order, 80 points apart around the centre,
  // each with its full count. A target without an item is reported and
  // skipped.
  void ArrangeCurrentTargets();
  // Counts from the level state, pulsing what changed and sounding a target
  // that is finished.
  void RefreshChange();
  // The same without pulses or sounds.
  void Refresh();

  // x of item i among n.
  static float ItemX(int i, int n) { return -40.f * static_cast<float>(n - 1) + 80.f * static_cast<float>(i); }
  const Item* GetItem(const std::string& name) const;
  engine::Node* GetContainer() const { return container_; }
  int GetPulseCount() const { return pulses_; }
  int GetFinishSounds() const { return finishSounds_; }

 private:
  void Apply(bool effects);
  // The item for the index-th level target, remembered by name: the level's
  // targets stay the same from one refresh to the next.
  const Item* MatchedItem(size_t index, const std::string& name);
  void Pulse(const Item& item);

  engine::Node* container_ = nullptr;
  std::map<std::string, Item> items_;
  std::vector<std::pair<std::string, const Item*>> matched_;
  int pulses_ = 0;
  int finishSounds_ = 0;
};
