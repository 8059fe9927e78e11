#pragma once
// Closes a decided level. A win records the level as passed, moves the
// current level on, settles what is left into rewards and opens the win
// window; a loss offers extra steps. Either way the board and the stage
// stop taking touches and the hint stops.
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/Node.h"

class GameEndPresenter;
class SettlementWin;
struct CfgGeneral;

class CtrlGameEnd : public engine::Node {
 public:
  struct Outcome {
    int result = 2;  // the judge's verdict handed over
    std::string levelId;
    bool firstWin = false;
    bool settled = false;        // the settlement ran (won levels only)
    bool windowShown = false;    // ShowWin / ShowFail was called
    int endings = 0;             // OnGameEnded / OnDeadlockFailed calls this level
    int losses = 0;              // losses reported this level
  };

  static CtrlGameEnd* create();
  bool init() override;
  ~CtrlGameEnd() override;

  // The judge's verdict is not 2 (GameState::JudgeResult).
  void OnGameEnded();
  void OnSettlementWinFinished();
  // The board could not be unlocked and the player confirmed it: the level
  // ends lost like any other loss (touch off, demo roles back, the loss
  // reported), then the fail window opens without the extra-steps offer.
  void OnDeadlockFailed();

  const Outcome& GetOutcome() const;
  SettlementWin& GetSettlement();
  void SetPresenter(std::shared_ptr<GameEndPresenter> presenter);
  GameEndPresenter& GetPresenter();
  // Switches the board's and the stage's touch (the round's own switch).
  void SetTouchSwitch(std::function<void(bool enabled)> fn);
  // A new game end takes its presenter from OutcomeSlots::makePresenter.

  // Rules, apart for tests.
  // The level after `levelId` becomes the current level unless it was
  // passed before. Ids that are not plain decimal numbers ("Demo") change
  // nothing, and so does a next level the loaded Level table does not
  // have (the last level). True when the current level changed.
  static bool IncreaseCurrentLevel(const std::string& levelId);
  // The settlement runs (and the current level moves on) unless the
  // setting skips it for levels won before.
  static bool ShouldSettle(bool notSettleOnPassedLevel, bool firstWin);
  // The number after a decimal level id; false for anything else.
  static bool NextLevelId(const std::string& levelId, std::string& next);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
