#pragma once
// Whether the tutorials run. On in the game; the headless runner and tests
// switch them off unless they ask for them, so a bot that does not follow a
// lesson is not locked out of the board by one.
class GuideSwitch {
 public:
  static bool IsOn() { return Flag(); }
  static void SetOn(bool on) { Flag() = on; }

 private:
  static bool& Flag() {
    static bool on = true;
    return on;
  }
};
