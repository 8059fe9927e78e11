#pragma once
// Hooks the level outcome into a running level: the judge and the game end
// into the round controller's chain, the praise after each connection, the
// combo display of the connection layer, the tracker behind every
// collected entity and the factories' dying and impact callbacks.
class CtrlGameplay;
class SceneGameplay;

class GameOutcome {
 public:
  // Process-wide: InstallOutcome (outcome/OutcomeInstall.h).
  // One level: a game end controller (z 1) and the praise under the round
  // controller, the judge and the game end in its chain, and the tracker
  // behind what the connection and the elimination collect.
  static void Attach(CtrlGameplay* round);
  // A new level scene with the outcome attached (null when it could not be
  // built). The HUD's level launcher starts from it.
  static SceneGameplay* CreateLevelScene();
  // Whether the running level is over for good: no level, a level that
  // goes on is not, a lost level is, a won level once its settlement has
  // opened the win window.
  static bool IsLevelClosed();
};
