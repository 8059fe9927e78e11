#pragma once
// The barrage of the first-run demo level: an animation over the stage,
// shown once when the demo level starts and in no other level.
class CtrlBarrage {
 public:
  static constexpr const char* kLayout = "studio/animations/game/barrage/barrage.csb";
  // True when the barrage was shown.
  static bool Start();
};
