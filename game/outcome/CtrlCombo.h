#pragma once
// The combo display beside the board: it appears once a connection holds
// six pieces and changes its clip at ten and at fifteen; it fades away when
// the connection shrinks to five or fewer (or ends).
#include <string>

#include "engine/Ref.h"
#include "gameplay/GameplaySlots.h"

namespace engine {
class Node;
class ActionTimeline;
}  // namespace engine

class CtrlCombo : public ComboDisplay {
 public:
  static constexpr const char* kLayout = "studio/animations/game/combo/combo.csb";
  static constexpr int kActionTag = 1234;

  CtrlCombo();
  ~CtrlCombo() override;

  // Loads the node and its timeline, transparent; placed at the HUD's
  // combo point on the next frame.
  void Init() override;
  // Sets the connection's piece count and shows it.
  void Show(int count) override;
  void SetCount(int count) { count_ = count; }
  int GetCount() const { return count_; }
  void Show();
  void Popup();

  // The clip for a count; empty: nothing is shown.
  static std::string ClipFor(int count);
  // The clip last started ("" while hidden).
  const std::string& GetPlayingClip() const { return clip_; }
  engine::Node* GetNode() const { return node_.get(); }
  // Where the node goes when it pops up; null: the level's sky node.
  void SetParent(engine::Node* parent) { parent_ = parent; }

 private:
  engine::Node* Parent() const;
  int count_ = 0;
  std::string clip_;
  engine::RefPtr<engine::Node> node_;
  engine::RefPtr<engine::ActionTimeline> timeline_;
  engine::Node* parent_ = nullptr;
};
