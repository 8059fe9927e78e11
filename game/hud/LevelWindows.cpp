/*
 * Connects the end of a level to its windows. InstallHud fills the slots through which other
 * modules create the HUD, the presenter and the level scene; Attach then gives each round its
 * deadlock and fail handlers. As presenter, LevelWindows owns the windows it opens and keeps them
 * until it is destroyed itself. A static pointer gives access to the presenter built last.
 */
#include "hud/LevelWindows.h"

#include "app/SceneTransition.h"
#include "board/GameState.h"
#include "app/UiBaseWindow.h"
#include "board/BoardSlots.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Director.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/SceneGameplay.h"
#include "hud/CtrlBarrage.h"
#include "hud/HudInstall.h"
#include "hud/UiAddSteps.h"
#include "hud/UiDeadlockSolveFail.h"
#include "hud/UiFail.h"
#include "hud/UiGame.h"
#include "hud/UiWin.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/GameOutcome.h"
#include "outcome/OutcomeSlots.h"

namespace {
LevelWindows*& Live() {
  static LevelWindows* live = nullptr;
  return live;
}
}  // namespace

LevelWindows::LevelWindows() { Live() = this; }
LevelWindows::~LevelWindows() {
  // A new presenter may be built before the old one is destroyed; the old one must not clear the
  // pointer that now belongs to the new one.
  if (Live() == this) Live() = nullptr;
}

LevelWindows* LevelWindows::Current() { return Live(); }

void LevelWindows::RefreshHud() {
  if (UiGame* hud = InstanceGlobalAccess<UiGame>::GetInstance()) hud->RefreshUi();
}

void LevelWindows::ShowWin() {
  // The win window object is reused, whereas ShowFail and ShowFailWindow build a new one for each
  // call.
  if (!win_) win_ = std::make_unique<UiWin>();
  if (win_->Create()) win_->Show();
}

void LevelWindows::ShowFail() {
  auto window = std::make_unique<UiAddSteps>();
  // If the offer cannot be shown, the player goes straight to the fail window and is not left
  // without a way on.
  if (!window->Create()) {
    ShowFailWindow();
    return;
  }
  window->Show();
  addSteps_.push_back(std::move(window));
}

void LevelWindows::ShowFailWindow() {
  fail_ = std::make_unique<UiFail>();
  if (fail_->Create()) fail_->Show();
}

UiFail* LevelWindows::GetFail() const {
  // A fail window opened here comes first; otherwise it is the one that the latest extra-steps
  // window opened when the player gave up.
  if (fail_) return fail_.get();
  return addSteps_.empty() ? nullptr : addSteps_.back()->GetFail();
}

engine::Vec2 LevelWindows::GetStepsPosition() {
  UiGame* hud = InstanceGlobalAccess<UiGame>::GetInstance();
  return hud != nullptr ? hud->GetStepsWorldPosition() : engine::Vec2();
}

void LevelWindows::Attach(CtrlGameplay* round) {
  if (round == nullptr) return;
  RoundParts& parts = round->GetParts();
  parts.showDeadlockFail = [](RoundParts::Done confirmed) {
    // The callback is moved into shared storage because both the window's handler and the fallback
    // below need it.
    auto shared = std::make_shared<RoundParts::Done>(std::move(confirmed));
    UiDeadlockSolveFail* window = UiBaseWindow::CreateAndShow<UiDeadlockSolveFail>([shared] {
      if (*shared) (*shared)();
    });
    // Without its window the level still ends.
    if (window == nullptr && *shared) (*shared)();
  };
  parts.showFail = [] {
    if (CtrlGameEnd* end = InstanceGlobalAccess<CtrlGameEnd>::GetInstance()) end->OnDeadlockFailed();
  };
  CtrlBarrage::Start();
}

void InstallHud() {
  GameplaySlots::Get().makeUi = []() -> engine::Node* { return UiGame::create(); };
  OutcomeSlots::Get().makePresenter = [] { return std::make_shared<LevelWindows>(); };
  BoardSlots::Get().launchLevel = [](const std::string&) {
    // The scene is built inside the transition's callback, and its round must exist before Attach
    // can fill in the parts.
    SceneTransition::TransitTo([]() -> engine::Scene* {
      SceneGameplay* scene = GameOutcome::CreateLevelScene();
      if (scene == nullptr) return nullptr;
      LevelWindows::Attach(scene->GetCtrlGameplay());
      return scene;
    });
  };
}

bool LevelWindows::ForceEnd(const std::string& how) {
  CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
  CtrlGameEnd* end = InstanceGlobalAccess<CtrlGameEnd>::GetInstance();
  // Only a round that waits for input may be ended; during a move the board is still changing.
  if (round == nullptr || end == nullptr || round->GetState() != CtrlGameplay::State::WaitingForInput) return false;
  GameState* level = GameState::GetInstance();
  if (how == "fail") {
    end->OnDeadlockFailed();
    return true;
  }
  // Any word other than "fail" and "win" is taken as a loss. The verdict is stored before
  // OnGameEnded is called.
  if (how == "win") {
    level->MeetAllTargets();
    level->SetJudgeResult(GameState::kWon);
  } else {
    level->RunOutOfSteps();
    level->SetJudgeResult(GameState::kLost);
  }
  end->OnGameEnded();
  return true;
}
