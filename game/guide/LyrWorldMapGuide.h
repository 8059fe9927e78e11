#pragma once
// The world map's lessons: the menu's role and lottery buttons appear as
// the player advances, and the first time the player stands at level 7 a
// narration introduces the heroes and a spotlight leads to the role button;
// only that button can be pressed until it takes the player to the heroes.
// A window opened above the map (the slot machine, the bulletin, the exit
// question) gets its touches: the lesson waits behind it.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"
#include "guide/GuideSpotlight.h"
#include "guide/UiNarration.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class LyrWorldMapGuide : public engine::Node {
 public:
  static constexpr int kZOrder = 20;
  static constexpr const char* kFlag = "GuideWorldMapRole";

  static LyrWorldMapGuide* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  ~LyrWorldMapGuide() override;

  // Role button hidden on levels "1" to "6", lottery button on "1" to "7".
  static void ShowButtons(engine::Node* roleButton, engine::Node* lotteryButton, const std::string& level);
  void ShowButtons();
  void ShowGuideRole();
  void OnNarrationClicked();

  // Whether a touch at the world point passes on to the map.
  bool PassesTouch(const engine::Vec2& worldPoint) const;
  // A window stands above the map: the lesson lets it have every touch.
  // Null: the game's own check.
  static void SetPopupCheck(std::function<bool()> check);

  bool IsSpotlightShown() const;
  UiNarration& GetNarration() { return narration_; }
  GuideSpotlight& GetSpotlight() { return spotlight_; }
  const std::vector<engine::Rect>& GetAllowedRects() const { return allowed_; }

 private:
  bool OnTouch(engine::Touch* touch);
  void update(float dt) override;

  engine::Node* roleButton_ = nullptr;
  engine::Node* lotteryButton_ = nullptr;
  GuideSpotlight spotlight_;
  std::vector<engine::Rect> allowed_;
  UiNarration narration_;
  bool guiding_ = false;  // the spotlight is up, waiting for the role button
};
