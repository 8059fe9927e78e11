#pragma once
// The runner's pupil: follows the in-level guide as a player would. It taps
// each narration away, draws each step's connection along the step's cells,
// and leaves the board to the runner's bot whenever the guide lets the
// player play freely.
class GuideBot {
 public:
  // Hands the runner this frame's input (GameplaySlots::inputDriver).
  static void Install();
  // One frame: true while the guide holds the input (the bot waits).
  static bool Drive();
};
