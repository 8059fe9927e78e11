#pragma once
// The level scene's board layer: the board map, the surface / ground / top
// containers and the dimming mask, which fades in while pieces fly.
#include "board/LyrEliminationBase.h"

class LyrElimination : public LyrEliminationBase {
 public:
  static constexpr int kMaskActionTag = 1234;
  static constexpr float kMaskFadeSeconds = 0.2f;

  LyrElimination();
  ~LyrElimination() override;
  static LyrElimination* create();

  void ShowMask();
  void HideMask();
};
