#pragma once
// The enemies' idle fidgets: now and then, between 1.0 and 10.9 seconds,
// the first enemy of the current wave, if it is alive and idle, plays its
// "PettyAction" once to three times at the end of its idle loop.
#include "engine/Node.h"

class CtrlEnemyPettyAction : public engine::Node {
 public:
  static CtrlEnemyPettyAction* create();
  static constexpr const char* kScheduleKey = "CtrlEnemyPettyAction::Timeout";

  void Start();
  void Timeout();
  // The wait before the next try: (random mod 100 + 10) tenths of a second.
  static float NextInterval();
};
