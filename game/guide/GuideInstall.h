#pragma once
// Plugs the tutorials into the scenes they teach in: the in-level guide into
// the level scene, the lessons of the map and of the growth scene into theirs.
// Each lesson runs only while GuideSwitch is on.
class GuideInstall {
 public:
  static void Install();
};
