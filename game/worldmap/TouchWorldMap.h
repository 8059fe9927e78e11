#pragma once
// The map's logic: the scroll view and its panel, the level nodes and the
// two level windows, the avatar, the gradients, the parallax and the
// decorations, and the taps that open levels.
#include <string>

#include "engine/Node.h"

class UiLevelNode;
class UiLevelStart;
class UiLevelEnterCondition;
class PlayerMapAvatar;

class TouchWorldMap : public engine::Node {
 public:
  static constexpr float kScrollOvershoot = 400.f;
  static constexpr float kTapDistanceSquared = 2500.f;

  // mapRoot: the map layout's root (holding "ScrollView"); sceneRoot: the
  // scene the windows live in.
  static TouchWorldMap* create(engine::Node* mapRoot, engine::Node* sceneRoot);
  using engine::Node::init;
  bool init(engine::Node* mapRoot, engine::Node* sceneRoot);
  ~TouchWorldMap() override;
  void onEnter() override;
  void onExit() override;

  void SetTouchEnabled(bool enabled);

  UiLevelNode& GetLevelNodes();
  UiLevelStart& GetLevelStart();
  UiLevelEnterCondition& GetLevelEnterCondition();
  PlayerMapAvatar& GetAvatar();
  engine::Node* GetScrollView() const;
  engine::Node* GetPanel() const;
  // Scrolls so the level's node stands in the middle of the screen.
  void ScrollToLevel(const std::string& levelId);

  // Rules, apart for tests.
  // The container's y after a scroll: at most 400 above the top, at least
  // 400 below the bottom.
  static float ClampScrollY(float y, float innerHeight, float visibleHeight);
  // A touch that moved more than 50 points was a scroll, not a tap.
  static bool IsTap(const engine::Vec2& began, const engine::Vec2& ended);

  // The current level when the player last started a level from the map.
  static std::string& LevelIdBefore();

  class Impl;

 private:
  Impl* impl_ = nullptr;  // a child node
};
