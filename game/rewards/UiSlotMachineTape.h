#pragma once
// The slot machine's tape: a column of prize items 210 apart that rolls
// down on a push and stops with one item exactly on the win line (y 0).
// Items that fall below -420 go back on top, so the column never ends.
#include <deque>
#include <functional>

#include "engine/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// One child of "Tape": its prize from the node's user data (Type, Num), the
// node that moves ("item": the child itself, or its child of that name) and
// its "icon" sprite.
struct SlotMachineTapeItem {
  int type = -1;  // RewardClaim::PrizeType, -1 for an unknown "Type"
  int count = 0;
  engine::RefPtr<engine::Node> itemNode;
  engine::RefPtr<engine::Sprite> icon;

  bool Init(engine::Node* child);
};

class UiSlotMachineTape {
 public:
  static constexpr float kSpacing = 210.f;
  static constexpr float kLowerBound = -420.f;
  static constexpr int kActionTag = 1234;
  static constexpr const char* kUpdateKey = "UiSlotMachineTape::update";

  ~UiSlotMachineTape();

  // Receives the item the roll stopped on.
  std::function<void(const SlotMachineTapeItem& winner)> finished;

  // Takes the children of the root's "Tape" as items, bottom first, and
  // lines them up from y -420. False without a tape or items.
  bool Init(engine::Node* root);
  // Starts a roll from three draws of the game's generator (the first is
  // dropped, as it always was) and returns the item it will stop on (null
  // without items).
  const SlotMachineTapeItem* Rotate1();
  // The roll's distance, 2100 to 8190 and a whole number of spacings, and
  // its duration in seconds.
  static float Distance(long draw);
  static float Duration(float distance, long draw);
  // Puts every item that fell below the lower bound back on top. All of
  // them: a long frame can move the tape several spacings at once.
  void CheckLoop();
  // Stops the per-frame check and reports the item nearest the win line.
  void OnFinish();
  // Stops a running roll without reporting it.
  void Stop();

  bool IsRolling() const { return rolling_; }
  const std::deque<SlotMachineTapeItem>& GetItems() const { return items_; }
  engine::Node* GetTapeNode() const { return tape_.get(); }
  // The item nearest the win line now (first in queue order on ties).
  const SlotMachineTapeItem* Nearest() const;
  // Where the column will stand after moving down by `distance`: the item
  // that will be nearest the win line.
  const SlotMachineTapeItem* WinnerAfter(float distance) const;

 private:
  engine::RefPtr<engine::Node> tape_;
  std::deque<SlotMachineTapeItem> items_;
  bool rolling_ = false;
};
