/*
 * Drives a level's rounds as a chain of asynchronous steps, each called through a replaceable
 * callable in RoundParts. Start opens the level with a fall and a walk, and Eliminate begins a
 * round with a connection; both paths then share the skills, board mechanisms, second fall,
 * deadlock check and judgement. A default part that waits for a controller stores its done
 * callable in a slot, and the controller's finish callback takes it from there. Steps that run
 * side by side meet through pairs of flags, where whichever side ends last starts the next step.
 * The state decides which calls are accepted: Start only when idle, Eliminate only while waiting
 * for input.
 */
#include "gameplay/CtrlGameplay.h"

#include <cassert>
#include <string>
#include <utility>

#include "app/Audio.h"
#include "board/CtrlStageRender.h"
#include "board/GameState.h"
#include "board/LyrStage.h"
#include "entity/MapData.h"
#include "board/Viewport.h"
#include "combat/CtrPlayerRoleReleaseSkill.h"
#include "combat/CtrlPlayerRoleAttack.h"
#include "combat/CtrlPlayerRoleMove.h"
#include "combat/CtrlReleaseSkillEnemy.h"
#include "common/InstanceGlobalAccess.h"
#include "common/PlayStats.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scheduler.h"
#include "engine/TextureCache.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComContainable.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "gameplay/CtrlBreaker.h"
#include "gameplay/CtrlDeadlockSolve.h"
#include "gameplay/CtrlErupt.h"
#include "gameplay/CtrlExpand.h"
#include "gameplay/CtrlEliminationExploding.h"
#include "gameplay/CtrlFall.h"
#include "gameplay/CtrlEliminatingUserConnection.h"
#include "gameplay/EliminatingHint.h"
#include "gameplay/GameTouchStage.h"
#include "gameplay/GameTouchUserConnection.h"
#include "gameplay/LyrElimination.h"
#include "gameplay/SceneGameplay.h"

namespace {
// A done callable that may run once; a second call is a bug (debug builds
// stop, release builds ignore it).
RoundParts::Done Once(RoundParts::Done fn) {
  // The flag is on the heap because std::function copies its target: every copy of one done shares
  // this flag, so two copies cannot both run fn.
  auto called = std::make_shared<bool>(false);
  return [called, fn = std::move(fn)] {
    assert(!*called && "a round part finished twice");
    if (*called) return;
    *called = true;
    if (fn) fn();
  };
}

// A wave counts as beaten when no enemy in it has hit points above 0. Null entries and enemies
// without ComLife do not hold it up, so an empty wave is beaten, while an index outside the list
// is not.
bool WaveBeaten(int wave) {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  if (stage == nullptr || wave < 0 || static_cast<size_t>(wave) >= stage->enemyWaves.size()) return false;
  for (Entity* enemy : stage->enemyWaves[wave]) {
    auto* life = enemy != nullptr ? enemy->FindComponent<ComLife>() : nullptr;
    if (life != nullptr && life->GetHp() > 0) return false;
  }
  return true;
}

int WaveCount() {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  return stage != nullptr ? static_cast<int>(stage->enemyWaves.size()) : 0;
}

}  // namespace

class CtrlGameplay::Impl : public engine::Node {
 public:
  // Pooled entities must not carry the last level's parents, contents,
  // actions or schedules into this one. Done when a level's round
  // controller is made, before its stage and board are built: the last
  // level's scene may still be alive then (a replay), and only what it
  // used is in use.
  static void ReleasePooledEntities() {
    for (Entity* e : EntityCache::GetInstance()->GetAllEntities()) {
      if (!e->IsInUse()) continue;
      if (auto* c = e->FindComponent<ComContainable>()) c->Clear();
      if (auto* c = e->FindComponent<ComLockable>()) c->Clear();
      e->removeFromParent(false);
      e->cleanup();
    }
  }

  bool Setup(CtrlGameplay* ctrl) {
    owner = ctrl;
    ReleasePooledEntities();
    solver = std::make_unique<CtrlDeadlockSolve>();
    stageRender = std::make_unique<CtrlStageRender>();
    eliminator = CtrlEliminatingUserConnection::create();
    fall = CtrlFall::create();
    viewport = Viewport::create();
    walk = CtrlPlayerRoleMove::create();
    attack = CtrlPlayerRoleAttack::create();
    exploding = CtrlEliminationExploding::create();
    // The six are checked together before the first becomes a child. A false from here makes
    // CtrlGameplay::init fail as well.
    if (eliminator == nullptr || fall == nullptr || viewport == nullptr || walk == nullptr || attack == nullptr ||
        exploding == nullptr) {
      return false;
    }
    addChild(exploding);
    addChild(eliminator);
    addChild(fall);
    addChild(viewport);
    addChild(walk);
    addChild(attack);
    // Installed once for the controller's lifetime: the handler reads walkDone when it is called,
    // so each round only has to put a new done into the slot.
    walk->OnFinished = [this](void*, void*) { TakeAndRun(walkDone); };
    attack->OnFinished = [this](void*, void*) { TakeAndRun(attackDone); };
    const CfgGeneral* general = Singleton<CfgGeneral>::GetInstance();
    // A configured value of 0 or less leaves the controller's own default in place; the two
    // settings below follow the same rule.
    if (general->SerialEliminationInterval > 0.f) eliminator->SetSerialEliminationInterval(general->SerialEliminationInterval);
    eliminator->finishedCallback = [this](void*, void*) { TakeAndRun(eliminatorFinished); };
    eliminator->collectedCallback = [this](void*, void*) { TakeAndRun(eliminatorCollected); };
    if (general->ExplodingInterval > 0.f) exploding->SetInterval(general->ExplodingInterval);
    exploding->finished.Set([this](void*, void*) { TakeAndRun(explodeDone); });
    if (general->FallUnitDuration > 0.f) fall->SetFallUnitDuration(general->FallUnitDuration);
    fall->SetRefillRequest([](void* sender, void* slot) { EntityCache::GetInstance()->OnFallRequestEntity(sender, slot); });
    fall->SetCallback([this](void*, void*) {
      // The list is emptied before any waiter runs. CtrlFall is already marked finished at this
      // point, so a waiter may ask for another fall and push onto fallWaiting, which would disturb
      // a loop over the member itself.
      auto waiting = std::move(fallWaiting);
      fallWaiting.clear();
      for (auto& done : waiting) done();
    });
    solver->SetActionNode(this);
    solver->SetCallback([this](void*, void*) {
      auto done = std::move(solverDone);
      solverDone = nullptr;
      if (done) done(solver->IsSolved());
    });
    if (!SetupSkillsAndMechanisms()) return false;
    FillDefaultParts();
    return true;
  }

  // The round's skill phase and board mechanisms.
  bool SetupSkillsAndMechanisms() {
    PlayStats::Get().Reset();
    enemySkill = CtrlReleaseSkillEnemy::create();
    roleSkill = CtrPlayerRoleReleaseSkill::create();
    if (enemySkill == nullptr || roleSkill == nullptr) return false;
    addChild(enemySkill);
    addChild(roleSkill);
    // Passed as a function, not as a node, so the sky is looked up when a skill needs it and a
    // scene registered after Setup is still found.
    auto sky = [this] { return owner != nullptr ? owner->GetSkyNode() : nullptr; };
    enemySkill->skyNode = sky;
    roleSkill->skyNode = sky;
    enemySkill->OnFinished = [this](void*, void*) { TakeAndRun(enemySkillDone); };
    roleSkill->OnFinished = [this](void*, void*) { TakeAndRun(roleSkillDone); };
    expander = std::make_unique<CtrlExpand>();
    eruptor = std::make_unique<CtrlErupt>();
    breaker = std::make_unique<CtrlBreaker>();
    expander->SetCallback([this](void*, void*) { TakeAndRun(expandDone); });
    eruptor->SetCallback([this](void*, void*) { TakeAndRun(eruptDone); });
    breaker->SetCallback([this](void*, void*) { TakeAndRun(breakerDone); });
    return true;
  }

  void FillSkillAndMechanismParts() {
    RoundParts& p = parts;
    // In this and the following parts the done is stored before the controller starts, because a
    // controller may finish inside Start, as CtrlExpand does. Stored afterwards, it would miss
    // that signal and the round would hang.
    p.enemySkills = [this](RoundParts::Done done) {
      enemySkillDone = std::move(done);
      enemySkill->Start();
    };
    p.roleSkills = [this](RoundParts::Done done) {
      roleSkillDone = std::move(done);
      roleSkill->Start();
    };
    p.expand = [this](RoundParts::Done done) {
      expandDone = std::move(done);
      expander->Start();
    };
    p.erupt = [this](RoundParts::Done done) {
      eruptDone = std::move(done);
      eruptor->Start();
    };
    p.breaker = [this](RoundParts::Done done) {
      breakerDone = std::move(done);
      breaker->Start();
    };
  }

  void FillDefaultParts() {
    RoundParts& p = parts;
    p.eliminate = [this](const std::vector<Entity*>& pieces, RoundParts::Done finished, RoundParts::Done collected) {
      eliminatorFinished = std::move(finished);
      eliminatorCollected = std::move(collected);
      eliminator->Eliminate(pieces);
    };
    p.evaluate = [](int) {};
    p.setTouchEnabled = [](bool on) {
      if (auto* touch = InstanceGlobalAccess<GameTouchUserConnection>::GetInstance()) touch->SetTouchEnabled(on);
      if (auto* touch = InstanceGlobalAccess<GameTouchStage>::GetInstance()) touch->SetTouchEnabled(on);
    };
    auto nothing = [](RoundParts::Done done) { done(); };
    p.explode = [this](RoundParts::Done done) {
      explodeDone = std::move(done);
      exploding->StartEliminate();
    };
    p.attack = [this](RoundParts::Done done) {
      attackDone = std::move(done);
      attack->Start();
    };
    p.walk = [this](RoundParts::Done done) {
      walkDone = std::move(done);
      walk->Move();
    };
    FillSkillAndMechanismParts();
    p.fall = [this](RoundParts::Done done) {
      // Queued before Start, since a fall with nothing to move fires its callback within that call
      // and would otherwise find no waiter.
      fallWaiting.push_back(std::move(done));
      // A fall already running takes the new waiter along.
      if (fall->IsFinished()) fall->Start();
    };
    p.solveDeadlock = [this](std::function<void(bool)> done) {
      solverDone = std::move(done);
      solver->Start();
    };
    p.isWinAllEnemies = [] {
      int n = WaveCount();
      for (int i = 0; i < n; ++i) {
        if (!WaveBeaten(i)) return false;
      }
      // Without waves the loop above finds nothing unbeaten, so this keeps a level with no enemies
      // from counting as won.
      return n > 0;
    };
    p.isWinWave = WaveBeaten;
    p.waveCount = WaveCount;
    // Until targets are judged, a level ends when its steps are spent.
    p.judge = [] { return GameState::GetInstance()->StepsLeft <= 0 ? GameState::kLost : GameState::kGoesOn; };
    p.endGame = [](int result) { engine::logInfo("gameplay", "level ended with result " + std::to_string(result)); };
    p.showDeadlockFail = nothing;
    p.showFail = [] { engine::logInfo("gameplay", "level failed"); };
    p.startHint = [] {
      if (auto* hint = InstanceGlobalAccess<EliminatingHint>::GetInstance()) hint->Start();
    };
    p.stopHint = [] {
      if (auto* hint = InstanceGlobalAccess<EliminatingHint>::GetInstance()) hint->Stop();
    };
    p.showMask = [] {
      if (auto* layer = InstanceGlobalAccess<LyrElimination>::GetInstance()) layer->ShowMask();
    };
    p.hideMask = [] {
      if (auto* layer = InstanceGlobalAccess<LyrElimination>::GetInstance()) layer->HideMask();
    };
  }

  // Empties the slot before running its content, so the done may lead to the same part again and
  // refill the slot without the new value being wiped. A second finish signal finds the slot null
  // and does nothing. The explicit nullptr is needed because a moved-from std::function has no
  // specified content.
  static void TakeAndRun(RoundParts::Done& slot) {
    RoundParts::Done done = std::move(slot);
    slot = nullptr;
    if (done) done();
  }

  void PostHud() { engine::NotificationCenter::getInstance()->postNotification("OnGameHudUpdated"); }
  void Dispatch(const std::string& name) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
  }

  void Start() {
    if (state != State::Idle) return;
    state = State::Opening;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    if (InstanceGlobalAccess<LyrStage>::GetInstance() != nullptr) stageRender->Start();
    skipStep = true;
    if (auto* layer = InstanceGlobalAccess<LyrElimination>::GetInstance()) {
      fall->SetRenderNode(layer->GetGroundContainer());
      fall->SetTileMap(layer->GetTileMap());
    }
    // Must be set before the scheduled FirstFall runs: without a grid CtrlFall has no steps and
    // finishes at once, leaving the board as it is.
    fall->SetGrid(MapData::GetInstance());
    // Refills follow this level's weights and targets.
    EntityCache::GetInstance()->SetLevelSource([] { return &GameState::GetInstance()->GetLevel(); });
    parts.setTouchEnabled(false);
    const std::string& bgm = GameState::GetInstance()->BgmId;
    if (!bgm.empty()) Singleton<Audio>::GetInstance()->PlayBackground(bgm, true);
    // Cleared before the walk starts, because the walk may end at once and its done reads this
    // flag. Still true, it would let the skills begin before the opening fall.
    fallFinished = false;
    scheduleOnce([this](float) { FirstFall(); }, 0.f, "FirstFall");
    PostHud();
    GameState::GetInstance()->SetWaveIndex(0);
    // From here the opening runs through the same chain as a round, from the skills to
    // OnRoundFinished, which first enables input. The opening is therefore counted too:
    // GetRoundCount is 1 before the player's first connection.
    parts.walk(Once([this] { OnAllPlayerRolesMoveFinished(); }));
    parts.showMask();
  }

  void Eliminate(const std::vector<Entity*>& pieces) {
    // Only a board that waits for input takes a connection.
    if (state != State::WaitingForInput || pieces.empty()) return;
    state = State::Round;
    Dispatch("OnStartEliminate");
    parts.stopHint();
    parts.setTouchEnabled(false);
    explosionsFinished = false;
    // The explosion is the reach of the connection's end as it stands now,
    // before its pieces leave the board: what the preview showed.
    auto* cell = pieces.back()->FindComponent<ComCellAssociation>();
    // A last piece without a cell clears the scope, so the explosion of an earlier round or
    // preview is not used again.
    if (cell != nullptr) scope.ComputeScope(cell->coord);
    else scope.Clear();
    exploding->SetExplosion(scope.GetResult());
    int count = static_cast<int>(pieces.size());
    // The two callables start separate branches: `finished` leads to the explosions, `collected`
    // to the attack, and they meet again at FirstFall. The count is captured by value because
    // `pieces` is only a reference and may be gone when the elimination ends.
    parts.eliminate(pieces, Once([this, count] { OnEliminationFinished(count); }),
                    Once([this] { parts.attack(Once([this] { OnAttackEnemyFinished(); })); }));
    DecreaseTurn();
  }

  void DecreaseTurn() {
    GameState* level = GameState::GetInstance();
    // A skip covers one connection: requested while the board waits for input, it saves the step
    // of the next Eliminate and is then used up.
    if (!skipStep) level->SpendStep();
    skipStep = false;
    PostHud();
  }

  // The round's steps start on the scheduler's timer pass, as they always
  // have, so a run keeps its timing (and its golden trace) whichever order
  // the parts finish in.
  // A step whose wait is over as it is reached: on the next timer pass
  // (this frame's unless that pass is running).
  void Next(std::function<void()> step) {
    // Every step gets its own key, RoundStep1, RoundStep2 and so on, so two pending steps never
    // share one.
    const std::string key = "RoundStep" + std::to_string(++stepKeys);
    scheduleOnce([step = std::move(step)](float) { step(); }, 0.f, key);
  }
  // A step that was waiting for a part which has now finished: on this
  // frame's timer pass, now if that pass is running.
  void Soon(std::function<void()> step) {
    if (engine::Director::getInstance()->getScheduler()->isRunningTimers()) {
      step();
      return;
    }
    Next(std::move(step));
  }

  void OnEliminationFinished(int count) {
    parts.evaluate(count);
    parts.explode(Once([this] {
      explosionsFinished = true;
      // Set when the attack ended first; the fall then starts here. If the explosions end first,
      // the flag is still false and OnAttackEnemyFinished starts the fall, so it starts once in
      // either order.
      if (fallAfterExplosions) {
        fallAfterExplosions = false;
        Soon([this] { FirstFall(); });
      }
    }));
  }

  // The round's first fall: after the explosions and the roles' attack.
  void FirstFall() {
    parts.fall(Once([this] {
      fallFinished = true;
      // The same join for the skills: true means the roles already stand in place and only this
      // fall was missing.
      if (skillsAfterFall) {
        skillsAfterFall = false;
        Soon([this] { StartSkills(); });
      }
    }));
  }

  void OnAttackEnemyFinished() {
    // Has to come before any call to OnAllPlayerRolesMoveFinished below. That method would
    // otherwise see the value left by the last fall and start the skills before the gaps are
    // filled.
    fallFinished = false;
    if (explosionsFinished) Next([this] { FirstFall(); });
    else fallAfterExplosions = true;
    // With every enemy beaten there is nowhere to walk, and WaveIndex stays as it is. The round
    // still runs on to its judgement.
    if (parts.isWinAllEnemies()) {
      OnAllPlayerRolesMoveFinished();
      return;
    }
    GameState* level = GameState::GetInstance();
    const int start = level->WaveIndex;
    const int waves = parts.waveCount();
    // Passes over every beaten wave in one go: with WaveIndex 0, three waves and the first two
    // beaten, wave ends at 2 and the roles walk once. If the current wave still stands, wave
    // equals start and the walk is left out.
    int wave = start;
    while (wave < waves && parts.isWinWave(wave)) ++wave;
    level->SetWaveIndex(wave);
    if (wave != start) {
      parts.walk(Once([this] { OnAllPlayerRolesMoveFinished(); }));
    } else {
      OnAllPlayerRolesMoveFinished();
    }
  }

  // The roles stand where they fight: the skills wait for the board to rest.
  void OnAllPlayerRolesMoveFinished() {
    // Reached with or without a walk, so the mask put up by Start is taken down on each of these
    // paths.
    parts.hideMask();
    if (fallFinished) Next([this] { StartSkills(); });
    else skillsAfterFall = true;
  }

  void StartSkills() {
    // The nesting sets the order: each part starts only when the one before calls its done, so a
    // part that never does stops the round here. The second fall comes last, to fill what the
    // skills and mechanisms have cleared.
    parts.enemySkills(Once([this] {
      parts.roleSkills(Once([this] {
        parts.expand(Once([this] {
          parts.erupt(Once([this] { parts.breaker(Once([this] { SecondFall(); })); }));
        }));
      }));
    }));
  }

  void SecondFall() {
    // A fall with nothing to move rests before parts.fall returns.
    auto starting = std::make_shared<bool>(true);
    // If the done runs inside parts.fall, `starting` is still true and the step goes through Next;
    // if it runs later, the flag is false and Soon may go on in the current timer pass. The flag
    // is shared because the done can outlive this function.
    parts.fall(Once([this, starting] {
      if (*starting) Next([this] { SolveDeadlock(); });
      else Soon([this] { SolveDeadlock(); });
    }));
    *starting = false;
  }

  void SolveDeadlock() {
    auto once = std::make_shared<bool>(false);
    // Once wraps callables without arguments only, so the same guard is written out here for the
    // solver's bool.
    parts.solveDeadlock([this, once](bool solved) {
      assert(!*once && "the deadlock solver finished twice");
      if (*once) return;
      *once = true;
      OnRoundFinished(solved);
    });
  }

  void OnRoundFinished(bool solved) {
    ++rounds;
    // Drops a skip requested after this round's step was settled, so it does not carry over to the
    // next connection.
    skipStep = false;
    // Sent before the judgement and before the state changes, so listeners still see the running
    // state and the previous JudgeResult.
    Dispatch("OnRoundFinished");
    GameState* level = GameState::GetInstance();
    if (!solved) {
      // A board that cannot be solved is lost without asking parts.judge or calling parts.endGame.
      // The state stays DeadlockFailed until the display calls its done, and only then becomes
      // Ended.
      state = State::DeadlockFailed;
      parts.showDeadlockFail(Once([this] {
        GameState::GetInstance()->SetJudgeResult(GameState::kLost);
        state = State::Ended;
        parts.showFail();
      }));
      return;
    }
    level->SetJudgeResult(parts.judge());
    if (level->JudgeResult == GameState::kGoesOn) {
      // The state changes before touch is enabled, since Eliminate ignores a connection in any
      // other state.
      state = State::WaitingForInput;
      parts.startHint();
      parts.setTouchEnabled(true);
      return;
    }
    state = State::Ended;
    parts.endGame(level->JudgeResult);
  }

  CtrlGameplay* owner = nullptr;
  // Every step looks its part up here when it runs, so a part replaced through GetParts takes
  // effect from its next call.
  RoundParts parts;
  State state = State::Idle;
  int rounds = 0;
  bool skipStep = false;
  bool fallFinished = true;
  bool explosionsFinished = true;
  // Joins waiting for their second half: the first fall for the
  // explosions, the skills for the first fall.
  bool fallAfterExplosions = false;
  bool skillsAfterFall = false;
  int stepKeys = 0;
  // The raw controller pointers in this class are children added in Setup and live as long as the
  // node tree holds them. The controllers in unique_ptr are not children and belong to this
  // object.
  CtrlEliminatingUserConnection* eliminator = nullptr;
  RoundParts::Done eliminatorFinished;
  RoundParts::Done eliminatorCollected;
  CtrlPlayerRoleMove* walk = nullptr;
  CtrlPlayerRoleAttack* attack = nullptr;
  RoundParts::Done walkDone;
  RoundParts::Done attackDone;
  CtrlEliminationExploding* exploding = nullptr;
  RoundParts::Done explodeDone;
  ExplosionScopeCalculater scope;
  CtrlFall* fall = nullptr;
  Viewport* viewport = nullptr;
  std::unique_ptr<CtrlDeadlockSolve> solver;
  std::unique_ptr<CtrlStageRender> stageRender;
  // A list where the other parts have a single slot, because several callers can wait for the same
  // running fall.
  std::vector<RoundParts::Done> fallWaiting;
  std::function<void(bool)> solverDone;
  CtrlReleaseSkillEnemy* enemySkill = nullptr;
  CtrPlayerRoleReleaseSkill* roleSkill = nullptr;
  std::unique_ptr<CtrlExpand> expander;
  std::unique_ptr<CtrlErupt> eruptor;
  std::unique_ptr<CtrlBreaker> breaker;
  RoundParts::Done enemySkillDone, roleSkillDone, expandDone, eruptDone, breakerDone;
};

CtrlGameplay* CtrlGameplay::create() { return engine::create<CtrlGameplay>(); }

bool CtrlGameplay::init() {
  if (!engine::Node::init()) return false;
  impl_ = engine::create<Impl>();
  if (impl_ == nullptr || !impl_->Setup(this)) return false;
  addChild(impl_);
  // Registered only after Setup has succeeded, so a controller that failed to initialise is never
  // handed out as the current one.
  InstanceGlobalAccess<CtrlGameplay>::SetInstance(this);
  GameplaySlots::Get().round = this;
  return true;
}

CtrlGameplay::~CtrlGameplay() {
  InstanceGlobalAccess<CtrlGameplay>::ClearInstance(this);
  // On a replay the next controller may have registered while this one is still alive, so the slot
  // is cleared only if it still points here.
  if (GameplaySlots::Get().round == this) GameplaySlots::Get().round = nullptr;
}

void CtrlGameplay::Start() { impl_->Start(); }
void CtrlGameplay::Eliminate(const std::vector<Entity*>& pieces) { impl_->Eliminate(pieces); }
void CtrlGameplay::SkipThisTurnCountdown() { impl_->skipStep = true; }
bool CtrlGameplay::ResumeAfterExtraSteps() {
  GameState* level = GameState::GetInstance();
  // Resumes only a lost level that has steps again, and never in the middle of a round. Lost at 0
  // steps and then given 5, it goes back to waiting for input; called before the steps are added,
  // it returns false and changes nothing.
  if (impl_->state == State::Round || level->JudgeResult != GameState::kLost || level->StepsLeft <= 0) return false;
  level->SetJudgeResult(GameState::kGoesOn);
  impl_->state = State::WaitingForInput;
  impl_->parts.startHint();
  impl_->parts.setTouchEnabled(true);
  return true;
}
CtrlGameplay::State CtrlGameplay::GetState() const { return impl_->state; }
int CtrlGameplay::GetRoundCount() const { return impl_->rounds; }
RoundParts& CtrlGameplay::GetParts() { return impl_->parts; }
CtrlFall* CtrlGameplay::GetFall() const { return impl_->fall; }
CtrlDeadlockSolve* CtrlGameplay::GetDeadlockSolve() const { return impl_->solver.get(); }

CtrlEliminationExploding* CtrlGameplay::GetExploding() const { return impl_->exploding; }
ExplosionScopeCalculater& CtrlGameplay::GetScopeCalculater() { return impl_->scope; }

std::vector<engine::Vec2> CtrlGameplay::ComputeScope(const engine::Vec2& cell) {
  // Works on the same calculator as Eliminate, which computes or clears it again before use, so a
  // preview does not affect the next explosion. Callers get the cells by value.
  impl_->scope.ComputeScope(cell);
  return impl_->scope.GetScope();
}

// Only the connection's end explodes: a dragged bomb travels there, and the
// bombs it reaches chain from it.
std::vector<engine::Vec2> CtrlGameplay::ComputeConnectionScope(const std::vector<engine::Vec2>& cells) {
  if (cells.empty()) return {};
  // For cells (1,1), (2,1), (3,1) the result is the scope of (3,1) alone.
  return ComputeScope(cells.back());
}

engine::Node* CtrlGameplay::GetSkyNode() {
  SceneGameplay* scene = InstanceGlobalAccess<SceneGameplay>::GetInstance();
  return scene != nullptr ? scene->GetNodeSky() : nullptr;
}
void CtrlGameplay::ShowMask() { impl_->parts.showMask(); }
