/*
 * Runs a repeating timer that searches the board for a possible chain and plays a clip along it.
 * Start sets the timer, each tick calls Hint, and Stop ends both the timer and a hint still in
 * progress. The timer belongs to this node, while the hint sequence runs on the child impl_ and is
 * found by its tag.
 */
#include "gameplay/EliminatingHint.h"

#include <vector>
#include "board/BoardModelLive.h"

#include "common/InstanceGlobalAccess.h"
#include "engine/Action.h"
#include "entity/ComArmature.h"
#include "entity/Entity.h"
#include "gameplay/EliminatingSearch.h"

namespace {
const char* const kTimeoutKey = "OnTimeout";
}

EliminatingHint* EliminatingHint::create() {
  auto* h = new (std::nothrow) EliminatingHint();
  if (h != nullptr && h->init()) {
    h->autorelease();
    return h;
  }
  delete h;
  return nullptr;
}

bool EliminatingHint::init() {
  if (!engine::Node::init()) return false;
  impl_ = engine::create<engine::Node>();
  if (impl_ == nullptr) return false;
  addChild(impl_);
  InstanceGlobalAccess<EliminatingHint>::SetInstance(this);
  return true;
}

EliminatingHint::~EliminatingHint() {
  InstanceGlobalAccess<EliminatingHint>::ClearInstance(this);
}

void EliminatingHint::Start() {
  Stop();
  schedule(
      [this](float) {
        // A long chain can outlast the period: 20 pieces at 0.2 seconds take 4 seconds against an
        // interval of 3, so the old sequence is stopped before a new one begins.
        impl_->stopActionByTag(kHintActionTag);
        Hint();
      },
      interval_, kTimeoutKey);
}

void EliminatingHint::Stop() {
  impl_->stopActionByTag(kHintActionTag);
  unschedule(kTimeoutKey);
}

bool EliminatingHint::IsRunning() const { return isScheduled(kTimeoutKey); }
// A running timer keeps its old period; the new value counts from the next Start.
void EliminatingHint::SetInterval(float seconds) { interval_ = seconds; }
void EliminatingHint::SetIntervalAnimation(float seconds) { intervalAnimation_ = seconds; }

bool EliminatingHint::CanEliminate() const {
  return EliminatingSearch::CanEliminate(BoardModelLive::Current(nullptr, BoardModelLive::kConnectOnly), BoardModelLive::MinimumLength());
}

bool EliminatingHint::Hint() {
  BoardEntities side;
  const BoardModel board = BoardModelLive::Current(&side, BoardModelLive::kConnectOnly);
  std::vector<int> found = EliminatingSearch::SearchRandomly(board, BoardModelLive::MinimumLength());
  // Only when the ordinary search finds nothing is a chain through transformers tried.
  if (found.empty()) found = EliminatingSearch::GetConnected_Transform(board);
  std::vector<Entity*> chain = side.Of(found);
  if (chain.empty()) return false;
  std::vector<engine::FiniteTimeAction*> actions;
  for (Entity* piece : chain) {
    // Pieces are looked up again when the clip is due: one may have left
    // the board in between.
    engine::RefPtr<Entity> held(piece);
    // The captured reference keeps the piece alive until the sequence is gone, even if it leaves
    // the board.
    actions.push_back(engine::CallFunc::create([held] {
      if (held->getParent() == nullptr) return;
      if (auto* armature = held->FindComponent<ComArmature>()) {
        armature->Play("Hint", ComArmature::kLoopDefault, false);
        armature->AddAnimation("Idle", ComArmature::kLoopOnce);
      }
    }));
    // Spaces out the clips: with 0.2 seconds, the third piece starts 0.4 seconds after the first.
    actions.push_back(engine::DelayTime::create(intervalAnimation_));
  }
  auto* sequence = engine::Sequence::create(actions);
  sequence->setTag(kHintActionTag);
  impl_->runAction(sequence);
  return true;
}
