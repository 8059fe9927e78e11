#pragma once
// The level's head-up display: steps left, the target panel, the pause
// button and window, the role information panel and the target prompt.
// It also places the praise and combo points. It reads the level state and
// never changes it.
#include "engine/Node.h"
#include "engine/Types.h"

class UiSteps;
class UiTarget;
class UiPlayerRoleInfo;
class UiTargetPromptGame;
class UiPause;

class UiGame : public engine::Node {
 public:
  static constexpr const char* kLayout = "studio/scenes/game/layers/ui/main/ui_game.csb";

  UiGame();
  ~UiGame() override;
  static UiGame* create();
  bool init() override;
  void onEnter() override;

  void RefreshUi();
  void ShowUiPause();
  // World position of the step counter.
  engine::Vec2 GetStepsWorldPosition() const;
  // Fades the pause button, the steps and the target panel out (the level
  // has ended).
  void FadeOutPlayControls();

  engine::Node* GetLayout() const;
  UiSteps& GetSteps();
  UiTarget& GetTargetPanel();
  UiPlayerRoleInfo& GetRoleInfo();
  UiTargetPromptGame& GetTargetPrompt();
  UiPause* GetPause();
  bool IsPauseOpen() const;

  class Impl;

 private:
  Impl* impl_ = nullptr;  // child node
};
