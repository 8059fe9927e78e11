#pragma once
// The target prompt: the level's targets on a banner. The level's own
// prompt slides across the screen once at the start (or leaves at a tap)
// and then tells the guide it is done.
#include "data/LanguageSwitcher.h"
#include "hud/UiTarget.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
}

class UiTargetPrompt {
 public:
  void Init(engine::Node* node);
  void RefreshUi();
  engine::Node* GetRoot() const { return root_; }
  UiTarget& GetTarget() { return target_; }

 private:
  engine::Node* root_ = nullptr;
  UiTarget target_;
  LanguageSwitcher language_;
};

class UiTargetPromptGame {
 public:
  ~UiTargetPromptGame();
  void Init(engine::Node* node);
  void Show();
  void OnFinished();
  void DispatchEvent();
  void OnTouchEnded();
  UiTargetPrompt& GetPrompt() { return prompt_; }
  bool IsFinished() const { return finished_; }

 private:
  void Leave();

  UiTargetPrompt prompt_;
  engine::EventListenerTouchOneByOne* listener_ = nullptr;
  bool finished_ = false;
};
