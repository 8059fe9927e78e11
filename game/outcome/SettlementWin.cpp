/*
 * Drives the settlement as a loop: read the board, decide a plan, apply it, show it, then decide
 * again or let the board fall. `state` selects the phase that OnFallFinished enters, and Start
 * uses that same entry without a fall first. Bombs follow one another with no fall between them;
 * once none is left the board falls, the skill pieces are settled, it falls again, and shot
 * batches alternate with falls until nothing can be shot. Asynchronous callbacks hold Impl weakly,
 * so destroying the settlement ends the loop.
 */
#include "outcome/SettlementWin.h"

#include <algorithm>
#include "board/BoardModelLive.h"
#include <cmath>
#include <string>

#include "board/ExplosionScope.h"
#include "board/GameState.h"
#include "board/LyrEliminationBase.h"
#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "board/MapInfoHelper.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/LevelSceneNodes.h"
#include "gameplay/CtrlFall.h"
#include "gameplay/GameplaySlots.h"
#include "outcome/SettlementPresenter.h"

namespace {
// The board is read after every fall of the settlement: the keys are made
// once and the value is compared where it stands, not copied.
bool IsTrue(const ComAdditionalData* data, const std::string& key) {
  // Missing data, a missing key and a value that is not true all read as false.
  if (data == nullptr) return false;
  auto it = data->texts.find(key);
  return it != data->texts.end() && PieceRules::IsTrue(it->second);
}

bool IsTrue(const Entity* e, const std::string& key) { return IsTrue(e->FindComponent<ComAdditionalData>(), key); }

const std::string& SkillKey() {
  static const std::string key = PieceRules::kSkill;
  return key;
}

const std::string& BombKey() {
  static const std::string key = PieceRules::kIsBomb;
  return key;
}

bool IsDying(const Entity* e) {
  auto* life = e->FindComponent<ComLife>();
  return life != nullptr && life->IsDying();
}

// A piece without a cell gets (-1, -1), which lies off the board because cells count from 0.
engine::Vec2 CellOf(const Entity* e) {
  auto* cell = e->FindComponent<ComCellAssociation>();
  return cell != nullptr ? cell->coord : engine::Vec2(-1.f, -1.f);
}
}  // namespace

struct SettlementWin::Impl : std::enable_shared_from_this<SettlementWin::Impl> {
  std::function<void(void*, void*)> callback;
  SettlementWin* owner = nullptr;
  Env env;
  State state = kSettleSkillBombs;
  bool started = false;
  bool finished = false;
  int falls = 0;
  std::vector<int> batches;
  // Kept for the whole settlement, unlike `settled`, which is emptied after each fall.
  std::vector<SettlementPlan> plans;
  // Entities settled since the last fall: a death that is vetoed or takes
  // its time must not be settled (or picked as the next bomb) again.
  std::vector<Entity*> settled;
  engine::RefPtr<engine::Node> actions;  // runs the waits
  engine::RefPtr<CtrlFall> fall;
  Done fallDone;
  // Declared after `actions` and so destroyed before it: the presenter's destructor still stops
  // actions on that node.
  SettlementPresenter presenter;

  ~Impl() {
    if (fall) {
      // The callback goes first, so that stopping the fall can't report a finish into an object
      // being destroyed.
      fall->SetCallback(nullptr);
      fall->stopAllActions();
    }
    if (actions) {
      actions->stopAllActions();
      // Not from a parent that is itself being torn down (the level scene
      // going away): it lets go of its children on its own.
      engine::Node* parent = actions->getParent();
      if (parent != nullptr && parent->isRunning()) actions->removeFromParent();
    }
  }

  std::weak_ptr<Impl> Weak() { return weak_from_this(); }

  // Looked up at each use, in this order: the environment's node, the round's sky, the running
  // scene.
  engine::Node* Sky() const {
    if (env.sky != nullptr) return env.sky;
    if (engine::Node* sky = GameplaySlots::Get().Round().GetSkyNode()) return sky;
    return engine::Director::getInstance()->getRunningScene();
  }

  // The controller is created and configured on the first fall and reused afterwards; only
  // `fallDone` changes from fall to fall.
  void DefaultFall(Done done) {
    if (!fall) {
      fall = CtrlFall::create();
      if (!fall) {
        // Without a controller the fall counts as finished, so the settlement still goes on to its
        // next phase.
        done();
        return;
      }
      // Under the settlement's own node, so it goes with the settlement.
      actions->addChild(fall.get());
      const float unit = Singleton<CfgGeneral>::GetInstance()->FallUnitDuration;
      // A configured duration of zero or less leaves the controller's own value in place.
      if (unit > 0.f) fall->SetFallUnitDuration(unit);
      fall->SetRefillRequest([](void* s, void* slot) { EntityCache::GetInstance()->OnFallRequestEntity(s, slot); });
      fall->SetGrid(MapData::GetInstance());
      if (auto* layer = dynamic_cast<LyrEliminationBase*>(LevelSceneNodes::GetLayer())) {
        fall->SetRenderNode(layer->GetGroundContainer());
      }
      fall->SetTileMap(LevelSceneNodes::GetTileMap());
      // Impl owns the controller, so a strong reference in its callback would form a cycle and
      // neither would be freed.
      std::weak_ptr<Impl> w = Weak();
      fall->SetCallback([w](void*, void*) {
        auto self = w.lock();
        if (!self || !self->fallDone) return;
        // Moved out before the call, because continuing the settlement may start another fall and
        // store a new `fallDone`.
        Done d = std::move(self->fallDone);
        self->fallDone = nullptr;
        d();
      });
    }
    // Stored before Start, so that a fall which ends inside Start still finds it.
    fallDone = std::move(done);
    fall->Start();
  }

  void StartFall() {
    ++falls;
    std::weak_ptr<Impl> w = Weak();
    Done done = [w] {
      if (auto self = w.lock()) self->OnFallFinished();
    };
    if (env.fall) env.fall(done);
    else DefaultFall(done);
  }

  void OnFallFinished() {
    // A fall reported after completion must not restart the loop or run the callback twice.
    if (finished) return;
    settled.clear();
    switch (state) {
      case kSettleSkillBombs: SettleSkillBombs(); break;
      case kSettleSkillPieces: SettleSkillPieces(); break;
      case kSettleSteps: SettleSteps(); break;
    }
  }

  // Decide, apply, show; `then` runs once the stretch has been shown.
  void Run(SettlementPlan plan, std::vector<Entity*> entities, std::function<void()> then) {
    // Rewards and steps are booked before anything is shown, so a display cut short does not
    // change what the level yields.
    Apply(plan);
    std::vector<engine::RefPtr<Entity>> pieces;
    pieces.reserve(entities.size());
    for (Entity* e : entities) pieces.emplace_back(e);
    // Plan indexes point into `entities`, so that list has to come from the same ReadBoard call as
    // the board the plan was decided on.
    for (int piece : plan.SettledPieces()) settled.push_back(entities[static_cast<size_t>(piece)]);
    if (plan.kind == SettlementPlan::Kind::Shots) batches.push_back(plan.stepsSpent);
    plans.push_back(plan);
    std::weak_ptr<Impl> w = Weak();
    presenter.Show(plans.back(), std::move(pieces), [w, then] {
      // `then` captures a raw `this`, so it runs only if Impl still exists.
      if (w.lock()) then();
    });
  }

  // Repeats itself after each bomb. `settled` grows across these passes, so a bomb already
  // exploded, or hit by another's ring, is left out of the next read even while its death is still
  // playing. That is what brings the loop to an end.
  void SettleSkillBombs() {
    std::vector<Entity*> entities;
    const SettlementBoard board = ReadBoard(entities, settled);
    const int bomb = SettlementPlan::PickBomb(board);
    if (bomb < 0) {
      // The state changes before the fall starts, because a fall may finish before StartFall
      // returns and would otherwise enter the bomb phase again.
      state = kSettleSkillPieces;
      StartFall();
      return;
    }
    const engine::Vec2 cell = CellOf(entities[static_cast<size_t>(bomb)]);
    // The bomb's explosion levels, as a bomb at the connection's end plays them.
    std::vector<std::vector<engine::Vec2>> rings =
        env.scope ? SplitRings(cell, env.scope(cell)) : BoardModelLive::ExplosionAt(cell).levels;
    Run(SettlementPlan::DecideBomb(board, bomb, rings), std::move(entities), [this] { SettleSkillBombs(); });
  }

  // Runs through Run and a fall even when the board holds no skill piece, so the phases keep the
  // same order.
  void SettleSkillPieces() {
    std::vector<Entity*> entities;
    const SettlementBoard board = ReadBoard(entities, settled);
    Run(SettlementPlan::DecideSkillPieces(board), std::move(entities), [this] {
      state = kSettleSteps;
      StartFall();
    });
  }

  // Each pass sees the steps already lowered by Apply. With 12 steps and enough ordinary pieces
  // the batches are 5, 5 and 2, and the next pass finds nothing to shoot.
  void SettleSteps() {
    std::vector<Entity*> entities;
    const SettlementBoard board = ReadBoard(entities, settled);
    const auto& ids = Singleton<CfgGeneral>::GetInstance()->EliminationIds;
    SettlementPlan plan = SettlementPlan::DecideShots(board, GameState::GetInstance()->StepsLeft, ids,
                                                      [](std::vector<int>& v) { GameRandom::Shuffle(v.begin(), v.end()); });
    // This closing plan is neither applied nor recorded in `plans`.
    if (plan.kind == SettlementPlan::Kind::Nothing) {
      Complete();
      return;
    }
    // The state stays at kSettleSteps, so the fall leads back here for the next batch.
    Run(std::move(plan), std::move(entities), [this] { StartFall(); });
  }

  void Complete() {
    if (finished) return;
    finished = true;
    if (callback) {
      // Called through a copy, since the callback may replace the stored one or destroy the
      // settlement while it runs.
      auto cb = callback;
      cb(owner, nullptr);
    }
  }
};

SettlementWin::SettlementWin() : impl_(std::make_shared<Impl>()) {
  impl_->owner = this;
  impl_->actions = engine::create<engine::Node>();
}

SettlementWin::~SettlementWin() = default;

void SettlementWin::SetCallback(std::function<void(void*, void*)> callback) { impl_->callback = std::move(callback); }
// Belongs before Start, which reads `actionParent` and `flyOrigin` once; `fall`, `scope` and `sky`
// are read each time they are needed.
void SettlementWin::SetEnv(Env env) { impl_->env = std::move(env); }
SettlementWin::Env& SettlementWin::GetEnv() { return impl_->env; }
// Selects the phase that Start or the next finished fall enters.
void SettlementWin::SetState(State state) { impl_->state = state; }
SettlementWin::State SettlementWin::GetState() const { return impl_->state; }
bool SettlementWin::IsFinished() const { return impl_->finished; }
int SettlementWin::GetShotsFired() const { return impl_->presenter.GetShotsFired(); }
int SettlementWin::GetFallsStarted() const { return impl_->falls; }
const std::vector<int>& SettlementWin::GetBatches() const { return impl_->batches; }
const std::vector<SettlementPlan>& SettlementWin::GetPlans() const { return impl_->plans; }

void SettlementWin::Start() {
  Impl& i = *impl_;
  if (i.started) return;  // once per level
  i.started = true;
  engine::Node* parent = i.env.actionParent;
  if (parent == nullptr) parent = engine::Director::getInstance()->getRunningScene();
  if (parent != nullptr && i.actions) parent->addChild(i.actions.get());
  SettlementPresenter::Stage stage;
  stage.actions = i.actions.get();
  // The presenter belongs to Impl, so a strong capture here would keep Impl alive for ever.
  std::weak_ptr<Impl> w = i.Weak();
  stage.sky = [w]() -> engine::Node* {
    auto self = w.lock();
    return self ? self->Sky() : nullptr;
  };
  stage.flyOrigin = i.env.flyOrigin ? i.env.flyOrigin() : engine::Vec2();
  i.presenter.SetStage(std::move(stage));
  OnFallFinished();
}

void SettlementWin::OnFallFinished() { impl_->OnFallFinished(); }

// Settles a single piece outside the loop. The one-piece plan spends no steps, and its index 0 is
// a placeholder, as the entity is passed to ShowSettled directly.
void SettlementWin::Settle(Entity* entity, engine::Node* sky) {
  if (entity == nullptr) return;
  SettlementBoard::Piece piece;
  piece.skill = IsTrue(entity, SkillKey());
  SettlementPlan plan;
  const SettlementPlan::Settled settled{0, SettlementPlan::RewardOf(piece)};
  plan.Add(settled);
  Apply(plan);
  SettlementPresenter::ShowSettled(entity, settled.reward, sky);
}

// Fills the pieces and `entities` in step, so one index serves both.
SettlementBoard SettlementWin::ReadBoard(std::vector<Entity*>& entities, const std::vector<Entity*>& except) {
  SettlementBoard board;
  entities.clear();
  const MapData* map = MapData::GetInstance();
  size_t cells = 0;
  for (const auto& row : map->cells) cells += row.size();
  board.pieces.reserve(cells);
  entities.reserve(cells);
  // Row by row, as the board lists its pieces everywhere else.
  for (size_t y = 0; y < map->cells.size(); ++y) {
    for (size_t x = 0; x < map->cells[y].size(); ++x) {
      Entity* e = map->cells[y][x].occupant;
      // Skipped cells use up no index: a row holding a piece, a gap and a piece gives indexes 0
      // and 1.
      if (e == nullptr || IsDying(e) || std::find(except.begin(), except.end(), e) != except.end()) continue;
      SettlementBoard::Piece& p = board.pieces.emplace_back();
      p.id = e->GetConfigId();
      const auto* data = e->FindComponent<ComAdditionalData>();
      p.skill = IsTrue(data, SkillKey());
      p.bomb = IsTrue(data, BombKey());
      p.cell = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
      entities.push_back(e);
    }
  }
  return board;
}

void SettlementWin::Apply(const SettlementPlan& plan) {
  GameState* level = GameState::GetInstance();
  // Zero counts add no item entry, while the steps are passed on even when they are 0.
  if (plan.growthMaterial1 > 0) level->AddObtained(GameState::Item::GrowthMaterial1, plan.growthMaterial1);
  if (plan.diamonds > 0) level->AddObtained(GameState::Item::Diamond, plan.diamonds);
  level->SettleSteps(plan.stepsSpent);
}

std::vector<std::vector<engine::Vec2>> SettlementWin::SplitRings(const engine::Vec2& centre,
                                                                  const std::vector<engine::Vec2>& scope) {
  std::vector<std::vector<engine::Vec2>> rings(1, std::vector<engine::Vec2>{centre});
  for (const engine::Vec2& c : scope) {
    // For centre (4, 4) the cell (6, 5) is 2 columns and 1 row away, so it belongs to ring 2.
    // Rings are therefore square, not round.
    const int d = static_cast<int>(std::max(std::fabs(c.x - centre.x), std::fabs(c.y - centre.y)));
    // The centre already fills ring 0; adding it again would list it twice.
    if (d == 0) continue;
    if (rings.size() <= static_cast<size_t>(d)) rings.resize(static_cast<size_t>(d) + 1);
    auto& ring = rings[static_cast<size_t>(d)];
    if (std::find(ring.begin(), ring.end(), c) == ring.end()) ring.push_back(c);
  }
  // Distances the scope does not contain leave empty rings, and each would show as a 0.2 s pause.
  // Once they are dropped, a ring's index may be smaller than its distance: with cells at 1 and 3
  // only, distance 3 becomes index 2.
  rings.erase(std::remove_if(rings.begin(), rings.end(), [](const auto& r) { return r.empty(); }), rings.end());
  return rings;
}
