/*
 * Carries a decided level through to its closing window. OnGameEnded copies the verdict and level
 * id from the game state into the shared outcome, quiets the board and, on a win, saves the
 * profile before the settlement starts. The settlement's callback then reaches
 * OnSettlementWinFinished, which opens the win window; a skipped settlement calls it directly. A
 * loss goes straight to the presenter. init has to succeed before the other instance methods are
 * used, as it makes the state they share.
 */
#include "outcome/CtrlGameEnd.h"

#include <climits>

#include "app/Audio.h"
#include "board/CtrlDemoLevel.h"
#include "board/GameState.h"
#include "board/LyrStage.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/TableLevel.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "entity/ComArmature.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"
#include "gameplay/EliminatingHint.h"
#include "outcome/GameEndPresenter.h"
#include "outcome/OutcomeSlots.h"
#include "outcome/SettlementWin.h"
#include "player/UserData.h"
#include "services/StatisticalUmeng.h"

// presenter is never null: it starts as the do-nothing base, and init and SetPresenter both end up
// with a base object when handed null. The calls below rely on that and do not check.
struct CtrlGameEnd::Impl {
  std::shared_ptr<GameEndPresenter> presenter = std::make_shared<GameEndPresenter>();
  SettlementWin settlement;
  Outcome outcome;
  std::function<void(bool)> touch;

  void TouchOff() {
    if (touch) touch(false);
  }
};

CtrlGameEnd* CtrlGameEnd::create() { return engine::create<CtrlGameEnd>(); }

bool CtrlGameEnd::init() {
  if (!engine::Node::init()) return false;
  impl_ = std::make_unique<Impl>();
  if (const auto& make = OutcomeSlots::Get().makePresenter) {
    if (auto p = make()) impl_->presenter = std::move(p);
  }
  impl_->settlement.SetCallback([this](void*, void*) { OnSettlementWinFinished(); });
  // Registered last, so whoever looks the instance up finds impl_ already made.
  InstanceGlobalAccess<CtrlGameEnd>::SetInstance(this);
  return true;
}

CtrlGameEnd::~CtrlGameEnd() { InstanceGlobalAccess<CtrlGameEnd>::ClearInstance(this); }

void CtrlGameEnd::SetTouchSwitch(std::function<void(bool)> fn) { impl_->touch = std::move(fn); }

void CtrlGameEnd::SetPresenter(std::shared_ptr<GameEndPresenter> presenter) {
  impl_->presenter = presenter ? std::move(presenter) : std::make_shared<GameEndPresenter>();
}
GameEndPresenter& CtrlGameEnd::GetPresenter() { return *impl_->presenter; }
const CtrlGameEnd::Outcome& CtrlGameEnd::GetOutcome() const { return impl_->outcome; }
SettlementWin& CtrlGameEnd::GetSettlement() { return impl_->settlement; }

// Nine digits at most, so the sum fits even a 32-bit long: "999999999" gives "1000000000". Leading
// zeros are dropped ("009" gives "10"), and next stays untouched on failure.
bool CtrlGameEnd::NextLevelId(const std::string& levelId, std::string& next) {
  if (levelId.empty() || levelId.size() > 9) return false;
  long value = 0;
  for (char c : levelId) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  next = std::to_string(value + 1);
  return true;
}

bool CtrlGameEnd::IncreaseCurrentLevel(const std::string& levelId) {
  std::string next;
  if (!NextLevelId(levelId, next)) return false;
  // After the last level there is nothing to make current.
  const TableLevel* levels = TableLevel::GetInstance();
  // An empty table switches this check off; the id then advances without proof that the next level
  // exists.
  if (!levels->empty() && levels->Find(next) == nullptr) return false;
  UserData* profile = Singleton<UserData>::GetInstance();
  // Keeps a replay from moving the player back: with levels 1 to 7 passed and 8 current, winning 3
  // again finds 4 passed and leaves 8.
  if (profile->GetPassedLevels().count(next) != 0) return false;
  if (profile->GetCurrentLevel() == next) return false;
  profile->SetCurrentLevel(next);
  return true;
}

bool CtrlGameEnd::ShouldSettle(bool notSettleOnPassedLevel, bool firstWin) {
  return !(notSettleOnPassedLevel && !firstWin);
}

void CtrlGameEnd::OnGameEnded() {
  Impl& i = *impl_;
  GameState* level = GameState::GetInstance();
  ++i.outcome.endings;
  i.outcome.result = level->JudgeResult;
  i.outcome.levelId = level->Id;
  i.outcome.windowShown = false;

  i.presenter->RefreshHud();
  engine::NotificationCenter::getInstance()->postNotification("OnGameHudUpdated");
  // The round restarted the hint before judging; it must not run over the
  // settlement or the windows.
  if (auto* hint = InstanceGlobalAccess<EliminatingHint>::GetInstance()) hint->Stop();
  i.presenter->RestoreDemoRoles();
  CtrlDemoLevel::RestoreRoles();

  if (level->JudgeResult == GameState::kWon) {
    Singleton<Audio>::GetInstance()->PlayBackground("GameWin", false);
    UserData* profile = Singleton<UserData>::GetInstance();
    // Has to be read before the id joins the passed set below; afterwards it would be false for
    // every win.
    const bool firstWin = profile->GetPassedLevels().count(level->Id) == 0;
    level->SetFirstWin(firstWin);
    i.outcome.firstWin = firstWin;
    const bool settle = ShouldSettle(Singleton<CfgGeneral>::GetInstance()->NotSettleOnPassedLevel, firstWin);
    i.outcome.settled = settle;
    // Runs ahead of Save, so that write covers the new current level along with the passed set.
    if (settle) IncreaseCurrentLevel(level->Id);
    level->SetLotteryChancesObtained(level->ObtainedLotteryChance);
    StatisticalUmeng* analytics = Singleton<StatisticalUmeng>::GetInstance();
    analytics->bonus("LotteryWin", level->LotteryChancesObtained, 0.0, 1);
    analytics->finishLevel(level->Id);
    UserData::IdSet passed = profile->GetPassedLevels();
    passed.insert(level->Id);
    profile->SetPassedLevels(passed);
    // A failed save is only logged; the win carries on to its settlement and window.
    if (!profile->Save()) engine::logError("outcome", "the profile could not be saved after the win");
    if (const LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance()) {
      for (const auto& [id, role] : stage->roles) {
        if (role == nullptr) continue;
        if (auto* skeleton = role->FindComponent<ComSkeletonAnimation>()) skeleton->Play("Victory", true);
        else if (auto* armature = role->FindComponent<ComArmature>()) armature->Play("Victory", ComArmature::kLoopForever, true);
      }
    }
    // Touch goes off before the settlement starts: a settlement with nothing
    // left to do opens the win window at once.
    i.TouchOff();
    if (settle) {
      SettlementWin::Env& env = i.settlement.GetEnv();
      if (env.actionParent == nullptr) env.actionParent = this;
      if (!env.flyOrigin) {
        // Held weakly, so the settlement does not keep a replaced presenter alive; once that is
        // gone, the origin is a default Vec2.
        std::weak_ptr<GameEndPresenter> p = i.presenter;
        env.flyOrigin = [p] {
          auto presenter = p.lock();
          return presenter ? presenter->GetStepsPosition() : engine::Vec2();
        };
      }
      i.settlement.Start();
    } else {
      OnSettlementWinFinished();
    }
    return;
  }
  i.TouchOff();
  if (level->JudgeResult == GameState::kLost) {
    ++i.outcome.losses;
    i.outcome.windowShown = true;
    i.presenter->ShowFail();
  }
}

void CtrlGameEnd::OnDeadlockFailed() {
  Impl& i = *impl_;
  GameState* level = GameState::GetInstance();
  // Goes into the game state as well as the outcome, because GameOutcome::IsLevelClosed reads the
  // verdict from there.
  level->SetJudgeResult(GameState::kLost);
  ++i.outcome.endings;
  ++i.outcome.losses;
  i.outcome.result = GameState::kLost;
  i.outcome.levelId = level->Id;
  if (auto* hint = InstanceGlobalAccess<EliminatingHint>::GetInstance()) hint->Stop();
  i.TouchOff();
  i.presenter->RestoreDemoRoles();
  CtrlDemoLevel::RestoreRoles();
  i.presenter->RefreshHud();
  Singleton<StatisticalUmeng>::GetInstance()->failLevel(level->Id);
  i.outcome.windowShown = true;
  i.presenter->ShowFailWindow();
}

// The flag goes up before ShowWin, so a presenter that asks GameOutcome::IsLevelClosed during the
// call already sees the window as shown.
void CtrlGameEnd::OnSettlementWinFinished() {
  impl_->outcome.windowShown = true;
  impl_->presenter->ShowWin();
}
