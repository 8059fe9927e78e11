#pragma once
// Device vibration, behind the player's switch.
#include "common/Singleton.h"

class Vibration {
 public:
  // Asks the device to vibrate for `seconds`, only when enabled.
  void Vibrate(float seconds);
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }

 private:
  bool enabled_ = true;
};
