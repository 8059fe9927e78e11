/*
 * Sends breakers jumping onto randomly chosen coloured pieces and reports when the last one has
 * landed. Start pairs them up and hands the target's cell to the breaker at take-off; the landing
 * callbacks then count up to Finish. The counters live in Impl, which the jumps hold weakly, so a
 * landing after the controller is gone still finishes its breaker and target but reports nothing.
 */
#include "gameplay/CtrlBreaker.h"

#include <utility>
#include <vector>

#include "common/GameRandom.h"
#include "common/PlayStats.h"
#include "engine/Ref.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComFall.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "entity/EntitySound.h"
#include "entity/GameEntityFind.h"
#include "gameplay/CompletionCallback.h"
#include "gameplay/JumpAction.h"
#include "gameplay/MechanismRules.h"

struct CtrlBreaker::Impl {
  CompletionCallback done;
  CtrlBreaker* owner = nullptr;
  int started = 0;
  int landed = 0;
  std::weak_ptr<Impl> self;

  void Finish() {
    if (done.IsArmed()) done.Fire(owner, nullptr);
  }

  void Start() {
    done.Arm();
    std::vector<Entity*> breakers;
    GameEntityFind::FindEntitiesOnGround("Breaker", breakers);
    // Most boards have no breaker: the coloured pieces are only gathered for one.
    std::vector<Entity*> targets;
    if (!breakers.empty()) targets = MechanismRules::ColouredOnGround();
    if (breakers.empty() || targets.empty()) {
      Finish();
      return;
    }
    GameRandom::Shuffle(targets.begin(), targets.end());
    std::vector<std::pair<Entity*, Entity*>> pairs;
    for (Entity* b : breakers) {
      if (targets.empty()) break;
      pairs.emplace_back(b, targets.back());
      targets.pop_back();
    }
    // Three breakers and two targets give two pairs: the third breaker stays put and the second
    // landing ends the round. Set before any jump, so an early landing can't match a partial
    // count.
    started = static_cast<int>(pairs.size());
    landed = 0;
    for (auto& [b, t] : pairs) {
      const engine::Vec2 position = t->getPosition();
      const engine::Vec2 cell = t->GetComponent<ComCellAssociation>()->coord;
      // The target gives up its cell now but dies at the landing, so the breaker can take the cell
      // at once.
      t->GetComponent<ComCellAssociation>()->DisassociateCoord();
      if (auto* a = b->FindComponent<ComCellAssociation>()) {
        a->DisassociateCoord();
        a->AssociateCoord(cell);
      }
      b->setLocalZOrder(9999);
      ++PlayStats::Get().breaks;
      std::weak_ptr<Impl> weak = self;
      // Strong references keep both pieces valid until the landing.
      engine::RefPtr<Entity> breaker(b), target(t);
      JumpAction::Jump(b, position, [weak, breaker, target] {
        if (auto* fall = breaker->FindComponent<ComFall>()) fall->OnFallFinished();
        if (auto* life = target->FindComponent<ComLife>()) life->OnDying();
        EntitySound::Play("BreakerGround");
        if (auto impl = weak.lock()) {
          if (++impl->landed >= impl->started) impl->Finish();
        }
      });
      EntitySound::Play("BreakerMove");
    }
  }
};

CtrlBreaker::CtrlBreaker() : impl_(std::make_shared<Impl>()) {
  impl_->owner = this;
  impl_->self = impl_;
}
// A landing callback can keep Impl alive past this point through its lock, so the back pointer is
// cleared instead of left dangling.
CtrlBreaker::~CtrlBreaker() { impl_->owner = nullptr; }
void CtrlBreaker::SetCallback(Callback callback) { impl_->done.Set(std::move(callback)); }
void CtrlBreaker::Start() { impl_->Start(); }
