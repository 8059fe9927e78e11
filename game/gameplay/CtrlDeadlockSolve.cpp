/*
 * Swaps ordinary pieces for freshly picked ones until the board allows an elimination or the
 * replacement limit is reached. Pass is the head of the loop: it checks the board, collects the
 * pieces row by row and schedules one ReplaceLine per row, and the last PieceDone calls Pass
 * again. The loop runs through engine actions rather than a blocking call, with lines, toReplace
 * and replaced as the state of the current round. It ends in Finish, which sets the result and
 * fires the callback.
 */
#include "gameplay/CtrlDeadlockSolve.h"

#include <deque>
#include <string>
#include <vector>

#include "app/Audio.h"
#include "board/GameState.h"
#include "data/PieceRules.h"
#include "entity/MapData.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "entity/ComCellAssociation.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "gameplay/CompletionCallback.h"
#include "gameplay/EliminatingSearch.h"

namespace {
constexpr float kLineInterval = 0.1f;
constexpr float kFadeSeconds = 0.2f;
}  // namespace

struct CtrlDeadlockSolve::Impl {
  CtrlDeadlockSolve* owner = nullptr;
  CompletionCallback callback;
  engine::Node* actionNode = nullptr;
  bool solved = false;
  int replacements = 0;
  std::deque<std::vector<Entity*>> lines;
  int toReplace = 0;
  int replaced = 0;
  // Pieces handed out and taken back stay alive until their swap is done.
  std::vector<engine::RefPtr<Entity>> pending;

  engine::Node* Runner() const {
    if (actionNode != nullptr) return actionNode;
    return engine::Director::getInstance()->getRunningScene();
  }

  void Finish(bool isSolved) {
    // Stored before the callback fires, so the listener can already read IsSolved.
    solved = isSolved;
    callback.Fire(owner, nullptr);
  }

  void Pass() {
    // Start comes through here too, so a board that already has a move finishes at once with zero
    // replacements.
    if (EliminatingSearch::CanEliminate()) return Finish(true);
    // The board left by the last replacement was just looked at.
    if (replacements >= kMaxReplacements) return Finish(false);
    CollectLines();
    engine::Node* runner = Runner();
    if (lines.empty() || runner == nullptr) return Finish(false);
    ++replacements;
    Singleton<Audio>::GetInstance()->Play("SolvingDeadlock");
    std::vector<engine::FiniteTimeAction*> actions;
    size_t count = lines.size();
    for (size_t i = 0; i < count; ++i) {
      actions.push_back(engine::CallFunc::create([this] { ReplaceLine(); }));
      actions.push_back(engine::DelayTime::create(kLineInterval));
    }
    // Rows start 0.1 s apart while a swap takes 0.2 s, so they overlap: three rows begin at about
    // 0, 0.1 and 0.2 s.
    runner->runAction(engine::Sequence::create(actions));
  }

  void CollectLines() {
    lines.clear();
    toReplace = 0;
    replaced = 0;
    MapData* map = MapData::GetInstance();
    const auto& ordinary = Singleton<CfgGeneral>::GetInstance()->EliminationIds;
    // From the highest y down; rows without ordinary pieces are dropped and so take no time slot.
    for (int y = map->GetHeight() - 1; y >= 0; --y) {
      std::vector<Entity*> line;
      for (int x = 0; x < map->GetWidth(); ++x) {
        Entity* e = map->cells[y][x].occupant;
        if (e != nullptr && ordinary.count(e->GetConfigId()) != 0) line.push_back(e);
      }
      if (line.empty()) continue;
      toReplace += static_cast<int>(line.size());
      lines.push_back(std::move(line));
    }
  }

  void ReplaceLine() {
    if (lines.empty()) return;
    // Moved out of the queue because a row whose pieces all stay can end the round inside this
    // loop, and Pass then refills lines.
    std::vector<Entity*> line = std::move(lines.front());
    lines.pop_front();
    const std::vector<int>& weights = GameState::GetInstance()->EliminationAppearingProbabilities;
    for (Entity* old : line) {
      // Zero or missing weights pick the colour uniformly.
      const std::string& id = PieceRules::PickColouredPieceId(weights);
      auto* cell = old->FindComponent<ComCellAssociation>();
      engine::Vec2 coord = cell != nullptr ? cell->coord : engine::Vec2(-1.f, -1.f);
      engine::Node* parent = old->getParent();
      Entity* fresh = EntityCache::GetInstance()->GetEntity(id);
      if (fresh == nullptr || parent == nullptr || cell == nullptr) {
        // Nothing to put in its place: the old piece stays.
        PieceDone();
        continue;
      }
      // The cell was read into coord above, since the old piece gives it up here for the new one.
      cell->DisassociateCoord();
      if (auto* c = fresh->FindComponent<ComCellAssociation>()) {
        c->AssociateCoord(coord);
      } else if (MapCell* m = MapData::GetInstance()->GetCell(coord.x, coord.y)) {
        m->occupant = fresh;
      }
      fresh->setPosition(old->getPosition());
      int z = old->getLocalZOrder();
      if (fresh->getParent() == nullptr) parent->addChild(fresh, z);
      fresh->setLocalZOrder(z);
      fresh->setOpacity(0);
      fresh->runAction(engine::FadeTo::create(kFadeSeconds, 255));
      EffectHelper::LaunchArmatures({{kReshuffleArmature, kReshuffleMovement}}, old->getPosition(), parent,
                                    [z](engine::Node* n) { n->setLocalZOrder(z + 1); });
      // The swap completes on the solver's clock, so a fade someone stops
      // cannot stall the round.
      pending.emplace_back(old);
      engine::Node* runner = Runner();
      auto done = [this, old, fresh] {
        fresh->setOpacity(255);
        old->removeFromParentAndCleanup(true);
        // Leaving the parent can drop the scene's hold on old, and the entry in pending keeps it
        // valid up to this point. After the erase it must not be used.
        for (auto it = pending.begin(); it != pending.end(); ++it) {
          if (it->get() == old) {
            pending.erase(it);
            break;
          }
        }
        PieceDone();
      };
      runner->runAction(
          engine::Sequence::create(engine::DelayTime::create(kFadeSeconds), engine::CallFunc::create(done)));
    }
  }

  void PieceDone() {
    ++replaced;
    // toReplace was summed over all rows before the first one ran, so rows of 5 and 3 start the
    // next pass at the eighth piece, not when the first row is done.
    if (replaced == toReplace) Pass();
  }
};

CtrlDeadlockSolve::CtrlDeadlockSolve() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }
CtrlDeadlockSolve::~CtrlDeadlockSolve() = default;

void CtrlDeadlockSolve::Start() {
  impl_->solved = false;
  // Reset per start, so the limit counts for one deadlock and not for the solver's lifetime.
  impl_->replacements = 0;
  impl_->callback.Arm();
  impl_->Pass();
}

bool CtrlDeadlockSolve::IsSolved() const { return impl_->solved; }
void CtrlDeadlockSolve::SetCallback(Callback callback) { impl_->callback.Set(std::move(callback)); }
void CtrlDeadlockSolve::SetActionNode(engine::Node* node) { impl_->actionNode = node; }
int CtrlDeadlockSolve::GetReplacementCount() const { return impl_->replacements; }
