/*
 * Connects the judge, the game end and the praise to a round controller through callbacks.
 * CreateLevelScene builds a scene and passes its controller to Attach, which installs the
 * process-wide hooks, clears what the last level left and then fills the controller's parts.
 * IsLevelClosed later combines the round's state, the verdict and the game end's outcome.
 */
#include "outcome/GameOutcome.h"

#include <memory>

#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Director.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/SceneGameplay.h"
#include "outcome/CtrlCombo.h"
#include "outcome/CtrlEvaluate.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/GameJudge.h"
#include "outcome/GameTracker.h"
#include "outcome/OutcomeInstall.h"

void InstallOutcome() {
  GameTracker::Install();
  GameplaySlots& slots = GameplaySlots::Get();
  slots.makeCombo = [] { return std::make_unique<CtrlCombo>(); };
  slots.collect = [](Entity* entity) { GameTracker::GetInstance()->Collect(entity); };
}

void GameOutcome::Attach(CtrlGameplay* round) {
  if (round == nullptr) return;
  InstallOutcome();
  // The judge and the tracker outlive a level, so the old verdict and the counted gold boxes have
  // to go before the new round uses them.
  GameJudge::GetInstance()->Reset();
  GameTracker::GetInstance()->BeginLevel();

  CtrlGameEnd* end = CtrlGameEnd::create();
  CtrlEvaluate* evaluate = CtrlEvaluate::create();
  if (end == nullptr || evaluate == nullptr) return;
  // Both nodes hang under the round whose callbacks hold bare pointers to them.
  round->addChild(evaluate);
  round->addChild(end, 1);
  end->SetTouchSwitch([round](bool on) {
    // Looked up at call time, so a switch set after Attach still works.
    if (round->GetParts().setTouchEnabled) round->GetParts().setTouchEnabled(on);
  });
  RoundParts& parts = round->GetParts();
  parts.judge = [] { return GameJudge::GetInstance()->Judge(); };
  // The argument is ignored: OnGameEnded takes the verdict from GameState.
  parts.endGame = [end](int) { end->OnGameEnded(); };
  parts.evaluate = [evaluate](int count) {
    evaluate->SetEliminatedTotal(count);
    evaluate->Evaluate();
  };
}

SceneGameplay* GameOutcome::CreateLevelScene() {
  SceneGameplay* scene = SceneGameplay::create();
  if (scene != nullptr) Attach(scene->GetCtrlGameplay());
  return scene;
}

bool GameOutcome::IsLevelClosed() {
  CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
  if (round == nullptr) return true;
  if (round->GetState() != CtrlGameplay::State::Ended) return false;
  if (GameState::GetInstance()->JudgeResult != GameState::kWon) return true;
  CtrlGameEnd* end = InstanceGlobalAccess<CtrlGameEnd>::GetInstance();
  return end == nullptr || end->GetOutcome().windowShown;
}
