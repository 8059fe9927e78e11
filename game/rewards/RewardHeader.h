#pragma once
// The currency header a window shows and rewards fly to. The map menu's
// header plugs its maker in at start-up; until then a plain one fills the
// labels "txtGold", "txtDiamond", "txtGrowthMaterial1" and
// "txtGrowthMaterial2" under the node it is given, and rewards fly to the
// top of the visible area.
#include <functional>
#include <memory>
#include <string>

#include "engine/Types.h"

namespace engine {
class Node;
}

class RewardHeader {
 public:
  virtual ~RewardHeader() = default;
  // The node the header lives on ("HeaderLayout"); may be null.
  virtual void Init(engine::Node* node);
  virtual void Refresh();
  virtual void RefreshUiByRolling() { Refresh(); }
  // 0 growth material 1, 1 growth material 2, 2 diamonds, 3 gold.
  virtual void IconHint(int) {}
  // World position of the icon of a currency name.
  virtual engine::Vec2 IconWorldPosition(const std::string& name) const;

  using Maker = std::function<std::unique_ptr<RewardHeader>()>;
  static void SetMaker(Maker maker);
  static std::unique_ptr<RewardHeader> Make();
  // Where the plain header sends a currency: the top centre of the visible
  // area, unless set.
  static void SetFlyTarget(std::function<engine::Vec2(const std::string& name)> target);
  // The IconHint index of a currency name (-1 for others).
  static int HintIndex(const std::string& name);

 protected:
  engine::Node* node_ = nullptr;
};
