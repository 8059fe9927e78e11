#pragma once
// Points of the level HUD that feedback effects use, in world space: where
// the praise for a large elimination and the combo display appear. The
// HUD fills them from its location layout; until then they are (0, 0).
#include "common/Singleton.h"
#include "engine/Types.h"

class GameDataPass {
 public:
  static GameDataPass* GetInstance() { return Singleton<GameDataPass>::GetInstance(); }

  static constexpr const char* kLocationLayout = "studio/scenes/game/layers/ui/location/ui_location.csb";
  static constexpr const char* kEvaluateNode = "LocEvaluate";
  static constexpr const char* kComboNode = "LocCombo";

  // Reads both points from the location layout (world positions of its
  // nodes in a tree laid out at the origin); false when the layout or a
  // node is missing, which keeps the points as they were.
  bool LoadFromLayout(const char* path = kLocationLayout);

  engine::Vec2 evaluationPoint;
  engine::Vec2 comboPoint;
};
