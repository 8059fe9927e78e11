#include "outcome/GameOutcome.h"

#include <memory>

#include "app/SceneTransition.h"
#include "board/GameState.h"
#include "board/LevelSceneLauncher.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "engine/Director.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/GameplayStubs.h"
#include "gameplay/SceneGameplay.h"
#include "outcome/CtrlCombo.h"
#include "outcome/CtrlEvaluate.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/GameJudge.h"
#include "outcome/GameTracker.h"

namespace {
// Stands in front of the round controller as the connection's round link:
// everything goes to the round, what is collected to the tracker. It never
// outlives its round's usefulness: a round that is gone is not called.
class TrackedRound : public RoundLink {
 public:
  void SetRound(CtrlGameplay* round) { round_ = round; }
  RoundLink* Live() const {
    return round_ != nullptr && InstanceGlobalAccess<CtrlGameplay>::GetInstance() == round_ ? round_ : nullptr;
  }
  void Eliminate(const std::vector<Entity*>& pieces) override {
    if (RoundLink* r = Live()) r->Eliminate(pieces);
  }
  std::vector<engine::Vec2> ComputeScope(const engine::Vec2& cell) override {
    RoundLink* r = Live();
    return r != nullptr ? r->ComputeScope(cell) : std::vector<engine::Vec2>{};
  }
  std::vector<engine::Vec2> ComputeConnectionScope(const std::vector<engine::Vec2>& cells) override {
    RoundLink* r = Live();
    return r != nullptr ? r->ComputeConnectionScope(cells) : std::vector<engine::Vec2>{};
  }
  engine::Node* GetSkyNode() override {
    RoundLink* r = Live();
    return r != nullptr ? r->GetSkyNode() : nullptr;
  }
  void ShowMask() override {
    if (RoundLink* r = Live()) r->ShowMask();
  }
  void Collect(Entity* entity) override { GameTracker::GetInstance()->Collect(entity); }

 private:
  CtrlGameplay* round_ = nullptr;
};

TrackedRound& Link() {
  static TrackedRound link;
  return link;
}
}  // namespace

void GameOutcome::Install() {
  GameTracker::Install();
  GameplayStubs::Get().makeCombo = [] { return std::make_unique<CtrlCombo>(); };
}

void GameOutcome::Attach(CtrlGameplay* round) {
  if (round == nullptr) return;
  Install();
  Singleton<GameJudge>::GetInstance()->Reset();
  GameTracker::GetInstance()->BeginLevel();
  Link().SetRound(round);
  GameplayStubs::Get().round = &Link();

  CtrlGameEnd* end = CtrlGameEnd::create();
  CtrlEvaluate* evaluate = CtrlEvaluate::create();
  if (end == nullptr || evaluate == nullptr) return;
  round->addChild(evaluate);
  round->addChild(end, 1);
  end->SetTouchSwitch([round](bool on) {
    if (round->GetParts().setTouchEnabled) round->GetParts().setTouchEnabled(on);
  });
  RoundParts& parts = round->GetParts();
  parts.judge = [] { return Singleton<GameJudge>::GetInstance()->Judge(*GameState::GetInstance()); };
  parts.endGame = [end](int) { end->OnGameEnded(); };
  parts.evaluate = [evaluate](int count) {
    evaluate->SetEliminatedTotal(count);
    evaluate->Evaluate();
  };
}

void GameOutcome::InstallLauncher() {
  Install();
  LevelSceneLauncher::SetLauncher([](const std::string&) {
    SceneTransition::TransitTo([]() -> engine::Scene* {
      SceneGameplay* scene = SceneGameplay::create();
      if (scene == nullptr) return nullptr;
      Attach(scene->GetCtrlGameplay());
      return scene;
    });
  });
}

bool GameOutcome::IsLevelClosed() {
  CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
  if (round == nullptr) return true;
  if (round->GetState() != CtrlGameplay::State::Ended) return false;
  if (GameState::GetInstance()->JudgeResult != GameState::kWon) return true;
  CtrlGameEnd* end = InstanceGlobalAccess<CtrlGameEnd>::GetInstance();
  return end == nullptr || end->GetOutcome().windowShown;
}
