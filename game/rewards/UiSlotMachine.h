#pragma once
// The slot machine over the map menu: a push rolls the tape and the item it
// stops on is the prize; then a wall-clock cool-down runs before the next
// paying roll. The window's layout is made anew on every opening and
// removed on closing; the push state lives as long as the menu.
//
// A roll's prize is known when the tape starts (the distance decides it),
// so the cool-down, the use count and the prize are saved together right
// then: closing the window or a kill during the roll loses nothing. With
// "SlotMachineTimeLimit" off the machine may be pushed during the
// cool-down, but such a roll is for show and pays nothing.
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "rewards/UiSlotMachineTape.h"

namespace engine {
class ActionTimeline;
class Node;
}  // namespace engine

class UiSlotMachine {
 public:
  static constexpr const char* kLayout = "studio/scenes/world_map/layers/ui/slot_machine/slot_machine.csb";
  static constexpr const char* kDecorationLayout =
      "studio/scenes/world_map/layers/ui/slot_machine/slot_machine_decoration.csb";
  static constexpr const char* kTimeKey = "updateTimeLimit";

  // parent: the menu root "UiMain".
  explicit UiSlotMachine(engine::Node* parent = nullptr);
  ~UiSlotMachine();
  UiSlotMachine(const UiSlotMachine&) = delete;
  UiSlotMachine& operator=(const UiSlotMachine&) = delete;

  void SetParent(engine::Node* parent) { parent_ = parent; }
  // Runs when the window closes (the rating prompt's check).
  void SetCloseCallback(std::function<void()> fn) { closeCallback_ = std::move(fn); }

  // Builds the window and pops it up; false when its layout is missing.
  bool Popup();
  bool Init();
  // The one automatic opening: at level "9", once per player.
  bool CheckShow();
  // The menu's slot-machine button is not offered.
  static void CheckEntry(engine::Node* menuRoot);
  void updateTimeLimit();
  void OnClickPush();
  void Push(bool paying);
  void OnFinishSlotRoll(const SlotMachineTapeItem& item);
  void OnClickClose();

  bool IsOpen() const { return root_ != nullptr; }
  engine::Node* GetRoot() const { return root_.get(); }
  bool IsPushAllowed() const { return pushAllowed_; }
  UiSlotMachineTape& GetTape() { return tape_; }
  // The prize of the roll under way was paid (and saved) when it started.
  bool IsRollPaying() const { return rollPaying_; }

  // "%02d:%02d:%02d" from an hour on, else "%02d:%02d".
  static std::string FormatLeft(int seconds);

 private:
  engine::Node* Find(const std::string& name) const;
  void Release();

  std::function<void()> closeCallback_;
  engine::Node* parent_ = nullptr;
  engine::RefPtr<engine::Node> root_;
  engine::RefPtr<engine::Node> decoration_;
  engine::RefPtr<engine::ActionTimeline> decorationTimeline_;
  engine::RefPtr<engine::Node> timeLabel_;
  engine::RefPtr<engine::Node> pushButton_;
  bool pushAllowed_ = true;
  bool rollPaying_ = false;
  UiSlotMachineTape tape_;
};
