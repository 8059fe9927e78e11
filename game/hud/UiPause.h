#pragma once
// The pause window. While it is open the level stands still: the board
// and the stage take no touch and every schedule and action of the level
// scene is paused until "continue".
#include <functional>
#include <vector>

#include "data/LanguageSwitcher.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}

class UiPause {
 public:
  static constexpr const char* kLayout = "studio/scenes/game/layers/ui/pause/pause.csb";

  ~UiPause();
  bool Create();
  void Show();
  void SetCloseCallback(std::function<void()> fn) { close_ = std::move(fn); }
  void OnClickContinue();
  void OnClickBack();
  void OnClickRestart();
  engine::Node* GetRoot() const { return root_.get(); }
  bool IsLevelPaused() const { return !paused_.empty(); }

 private:
  void PauseLevel();
  void ResumeLevel();

  engine::RefPtr<engine::Node> root_;
  std::vector<engine::RefPtr<engine::Node>> paused_;
  std::function<void()> close_;
  LanguageSwitcher language_;
  bool leaving_ = false;
};
