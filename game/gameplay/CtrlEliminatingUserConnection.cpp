/*
 * Takes the connected pieces off the board through timed steps on this node, while flights run as
 * actions on the pieces themselves. Eliminate copies the attack record, fixes the damage shares
 * and queues one Step per piece, then OnFinished. Step applies the impact around a piece, then
 * kills it on the spot, damages it as a locker, or hands it to Fly, which ends in ArrivedAtRole or
 * ArrivedAtEnemy. These paths all count down outstanding, which decides when RunCollected may
 * report. Guard ties the callbacks that touch this state to the current Eliminate call, so flights
 * of an earlier connection cannot disturb a later one.
 */
#include "gameplay/CtrlEliminatingUserConnection.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "combat/AttackIndication.h"
#include "combat/AttackValueCalculator.h"
#include "entity/ComSkillPrompt.h"
#include "combat/CtrlPlayerRoleAttack.h"
#include "common/GameRandom.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/ComAudioEvent.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComCollecting.h"
#include "entity/ComEffectArmature.h"
#include "entity/ComLife.h"
#include "entity/ComLockable.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/EffectHelper.h"
#include "entity/Entity.h"
#include "entity/LevelSceneNodes.h"
#include "gameplay/EliminatingImpact.h"
#include "gameplay/GameplaySlots.h"

namespace {
RoundLink& Round() { return GameplaySlots::Get().Round(); }

// Still null when no scene is running; Fly then lands the piece at once.
engine::Node* Sky() {
  if (engine::Node* sky = Round().GetSkyNode()) return sky;
  return engine::Director::getInstance()->getRunningScene();
}

// A position is relative to the parent, so the parent converts it; without a parent the raw
// position is taken as it is.
engine::Vec2 WorldOf(engine::Node* n) {
  engine::Node* parent = n->getParent();
  return parent != nullptr ? parent->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

// The target's bounding-box centre in world space.
engine::Vec2 AimOf(Entity* target) {
  engine::Vec2 centre;
  if (auto* rect = target->FindComponent<ComBoundingRect>()) centre = rect->centerPosition;
  engine::Node* parent = target->getParent();
  engine::Vec2 local = target->getPosition() + centre;
  return parent != nullptr ? parent->convertToWorldSpace(local) : local;
}

// Moves a node under a new parent where it stands on screen, keeping it in use.
void Reparent(Entity* e, engine::Node* parent, int z) {
  // The world position has to be read before the node loses its parent. The RefPtr holds the
  // entity while no parent does, and passing false lets its actions carry on under the new parent.
  engine::Vec2 world = WorldOf(e);
  engine::RefPtr<Entity> keep(e);
  e->removeFromParentAndCleanup(false);
  parent->addChild(e, z);
  e->setPosition(parent->convertToNodeSpace(world));
}

// A piece without ComLife counts as gone only once it has left the scene tree.
bool Gone(Entity* e) {
  if (e->getParent() == nullptr) return true;
  auto* life = e->FindComponent<ComLife>();
  return life != nullptr && (life->GetHp() < 1 || life->IsDying());
}

// Seconds to cover the distance: 600 units at speed 1200 take 0.5. The negated test also catches a
// NaN speed, and a time of 0 avoids dividing by zero.
float FlyTime(const engine::Vec2& a, const engine::Vec2& b) {
  float speed = Singleton<CfgGeneral>::GetInstance()->EliminationCollectingFlySpeed;
  if (!(speed > 0.f)) return 0.f;
  return a.distance(b) / speed;
}
}  // namespace

// record, shares and middle hold raw pointers to pieces; the references in pieces keep those valid
// until both reports have run.
struct CtrlEliminatingUserConnection::Impl {
  CtrlEliminatingUserConnection* self = nullptr;
  float interval = 1.f;
  std::vector<engine::RefPtr<Entity>> pieces;
  int eliminated = 0;
  EliminatingImpact impact;
  int lockers = 0;
  // Pieces not yet settled. Each one is counted down exactly once, whether it dies, opens as a
  // locker, lands or was gone before its turn.
  int outstanding = 0;
  AttackIndicationRet record;
  std::map<Entity*, int> shares;
  // Shares of pieces that never flew (gone before their turn), and damage
  // no flying piece could carry: dealt before the collected report.
  int orphanDamage = 0;
  // Each piece's turning point, in the pieces' order: a connection is a
  // handful of pieces, so a list beats a map's node per piece.
  std::vector<std::pair<Entity*, engine::Vec2>> middle;
  bool middleComputed = false;
  bool finishedRun = false;
  bool collectedRun = false;
  // Set when the last landing was at a role: the collected report then waits for a delay, and
  // OnFinished must not send it early.
  bool collectedScheduled = false;
  // Raised by each Eliminate. Flights are actions on the pieces, so stopping this node's own
  // actions does not stop them; the changed number does.
  int generation = 0;
  // Dies with this Impl, so a callback holding a weak reference can tell that its raw Impl pointer
  // is no longer usable.
  std::shared_ptr<int> alive = std::make_shared<int>(0);

  // A callback that only runs while this connection is the current one.
  template <class Fn>
  std::function<void()> Guard(Fn fn) {
    std::weak_ptr<int> token = alive;
    int gen = generation;
    Impl* impl = this;
    return [token = std::move(token), gen, impl, fn = std::move(fn)]() mutable {
      // The token is tested first because reading generation through impl is valid only while the
      // Impl exists.
      if (token.expired() || impl->generation != gen) return;
      fn();
    };
  }

  // Splits the unassigned attack over the pieces that will fly to the enemy. A piece the target
  // resists still gets an entry, but of 0: with three such pieces and one resisted, the whole
  // amount is divided between the other two. Needs pieces and record to be filled in already.
  void AssignShares() {
    shares.clear();
    orphanDamage = 0;
    Entity* target = record.target;
    if (target == nullptr) return;
    std::vector<Entity*> carriers;
    for (auto& piece : pieces) {
      Entity* p = piece.get();
      if (record.collectorOfPiece.count(p) != 0 || record.uncollectedPiece.count(p) == 0) continue;
      // A locker with something inside stays on the board instead of flying, so a share given to
      // it would never land.
      if (p->FindComponent<ComLockable>() != nullptr && p->FindComponent<ComLockable>()->GetContainedEntity()) continue;
      shares[p] = 0;
      if (!AttackIndication::IsResistance(p, target)) carriers.push_back(p);
    }
    // With nobody to carry it, the whole amount is dealt by RunCollected instead, which also
    // avoids splitting by zero.
    if (carriers.empty()) {
      orphanDamage = record.unassignedAttack;
      return;
    }
    std::vector<int> split = AttackValueCalculator::SplitShares(record.unassignedAttack, static_cast<int>(carriers.size()));
    for (size_t i = 0; i < carriers.size(); ++i) shares[carriers[i]] = split[i];
  }

  void PieceDone() {
    --outstanding;
    if (outstanding <= 0) RunCollected();
  }

  // The flag is set before the attack and the callback run, so a nested call returns at once and
  // the report cannot go out twice.
  void RunCollected() {
    if (collectedRun) return;
    collectedRun = true;
    if (orphanDamage != 0 && record.target != nullptr) {
      int damage = orphanDamage;
      orphanDamage = 0;
      CtrlPlayerRoleAttack::Attack(nullptr, record.target, damage);
    }
    if (self->collectedCallback) self->collectedCallback(self, nullptr);
    ReleaseIfDone();
  }

  void OnFinished() {
    if (finishedRun) return;
    finishedRun = true;
    if (self->finishedCallback) self->finishedCallback(self, nullptr);
    // Covers a sequence whose count reached zero without a report, such as one ending in a locker,
    // and an empty connection. Flights still in the air report later by themselves.
    if (outstanding <= 0 && !collectedScheduled) RunCollected();
    ReleaseIfDone();
  }

  // Either report can come last, so both call this; releasing earlier would leave running flights
  // with dangling pointers.
  void ReleaseIfDone() {
    if (finishedRun && collectedRun) pieces.clear();
  }

  void Step(Entity* p) {
    if (Gone(p)) {
      // Killed by an earlier piece's impact: it no longer flies or hits.
      auto it = shares.find(p);
      // The lost piece's share moves to orphanDamage, so the total dealt stays the same. This must
      // precede PieceDone, which may run RunCollected and pay out the orphan damage immediately.
      if (it != shares.end()) {
        orphanDamage += it->second;
        shares.erase(it);
      }
      PieceDone();
      return;
    }
    auto* association = p->FindComponent<ComCellAssociation>();
    engine::Vec2 cell = association != nullptr ? association->coord : engine::Vec2(-1.f, -1.f);
    if (engine::Node* surface = LevelSceneNodes::GetSurfaceNode()) {
      for (engine::Node* child : surface->getChildren()) {
        auto* cushion = dynamic_cast<Entity*>(child);
        if (cushion == nullptr) continue;
        auto* where = cushion->FindComponent<ComCellAssociation>();
        if (where == nullptr || !(where->coord == cell)) continue;
        // A cushion is only ever destroyed here, so this is where it counts
        // (toward a "Cushion" target).
        engine::RefPtr<Entity> keepCushion(cushion);
        if (auto* life = cushion->FindComponent<ComLife>()) {
          if (!life->IsDying() && life->GetHp() > 0) GameplaySlots::Get().Collect(cushion);
          life->OnDying();
        }
        break;
      }
    }
    // Runs while the piece still holds its cell; the association is dropped only further down.
    impact.OnEntityEilimated(p);

    auto* locker = p->FindComponent<ComLockable>();
    if (locker != nullptr && locker->GetContainedEntity() != nullptr) {
      engine::RefPtr<Entity> keep(p);
      // Read before the damage, which may detach the locker; the released piece needs this parent.
      engine::Node* parent = p->getParent();
      auto* life = p->FindComponent<ComLife>();
      // Broken by the connection: it counts like a locker an impact breaks
      // (counted while it still stands, so what it carries rises from its cell).
      if (life == nullptr || life->GetHp() <= 1) GameplaySlots::Get().Collect(p);
      if (life != nullptr) life->TakeDamage(1);
      if (life == nullptr || life->GetHp() < 1) {
        // The locker gives up its cell before the piece inside is let out.
        if (association != nullptr) association->DisassociateCoord();
        locker->ReleaseEntity(parent);
      }
      ++lockers;
      // A locker never reports collected itself: the end of the sequence does.
      --outstanding;
      return;
    }

    // From here the cell no longer belongs to the piece, even though it may still be flying.
    if (association != nullptr) association->DisassociateCoord();
    auto collector = record.collectorOfPiece.find(p);
    if (collector != record.collectorOfPiece.end() && collector->second != nullptr) {
      Round().ShowMask();
      Fly(p, collector->second, true, engine::Vec2());
      return;
    }
    if (record.uncollectedPiece.count(p) != 0 && record.target != nullptr) {
      Round().ShowMask();
      Fly(p, record.target, false, Offset(record.target));
      return;
    }
    // Neither a collector nor an enemy takes this piece, so it is counted and dies where it
    // stands.
    GameplaySlots::Get().Collect(p);
    if (auto* life = p->FindComponent<ComLife>()) life->OnDying();
    else p->removeFromParent();
    PieceDone();
  }

  // Random landing offset, with both axes drawn from 70% of the box width. A width of 100 gives u
  // = 70, so a non-negative draw lands between -35 and 34. The early return also keeps u = 0 out
  // of the modulo.
  static engine::Vec2 Offset(Entity* target) {
    float w = 0.f;
    if (auto* rect = target->FindComponent<ComBoundingRect>()) w = rect->size.width;
    long u = static_cast<long>(static_cast<double>(w) * 0.7);
    // A box too narrow to scatter over: every piece aims at its centre.
    if (u < 1) return engine::Vec2();
    long x = CosmeticRandom::Next() % u - u / 2;
    long y = CosmeticRandom::Next() % u - u / 2;
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
  }

  // Each turning point lies 30% of the way to the target and is then pulled halfway to the average
  // of all such points, which bunches the flights. Pieces at x 0 and 200 with a target at 100 get
  // 30 and 170, then 65 and 135.
  void CalcMiddlePoints(Entity* target, engine::Node* sky) {
    middle.clear();
    engine::Vec2 t = sky->convertToNodeSpace(AimOf(target));
    engine::Vec2 sum;
    for (auto& piece : pieces) {
      engine::Vec2 s = sky->convertToNodeSpace(WorldOf(piece.get()));
      engine::Vec2 m = s + (t - s) * 0.3f;
      middle.emplace_back(piece.get(), m);
      sum += m;
    }
    if (pieces.empty()) return;
    engine::Vec2 c = sum / static_cast<float>(pieces.size());
    for (auto& [p, m] : middle) m = m + (c - m) * 0.5f;
  }

  // Two legs: out to the turning point while growing to 1.4, slowing down, then on to the target
  // while shrinking to 0.6, speeding up. Positions are in the sky node's space, which is why the
  // piece is moved there before its actions start.
  void Fly(Entity* p, Entity* target, bool toRole, const engine::Vec2& offset) {
    engine::Node* sky = Sky();
    if (sky == nullptr) {
      // No scene to fly through: land at once.
      if (toRole) ArrivedAtRole(p, target);
      else ArrivedAtEnemy(p, target);
      return;
    }
    if (engine::Node* top = LevelSceneNodes::GetTopContainer()) {
      // Made once: every flying piece launches the same effect.
      static const std::vector<std::pair<std::string, std::string>> kGo{{kSkillGoArmature, kSkillGoMovement}};
      EffectHelper::LaunchArmatures(kGo, top->convertToNodeSpace(WorldOf(p)), top, nullptr);
    }
    // Worked out once per connection, towards the target of the first piece to fly; later flights
    // look up their own point in the same list.
    if (!middleComputed) {
      CalcMiddlePoints(target, sky);
      middleComputed = true;
    }
    if (auto* armature = p->FindComponent<ComArmature>()) armature->Play("FlyUp", ComArmature::kLoopDefault, true);
    Reparent(p, sky, 0);
    auto m = std::find_if(middle.begin(), middle.end(), [p](const auto& entry) { return entry.first == p; });
    engine::Vec2 mid = m != middle.end() ? m->second : p->getPosition();
    float d1 = FlyTime(p->getPosition(), mid);
    auto secondLeg = Guard([this, p, target, toRole, offset, sky] {
      // The aim is taken again here, so a target that moved during the first leg is still met.
      engine::Vec2 q = sky->convertToNodeSpace(AimOf(target)) + offset;
      float d2 = FlyTime(p->getPosition(), q);
      auto arrive = Guard([this, p, target, toRole] {
        if (toRole) ArrivedAtRole(p, target);
        else ArrivedAtEnemy(p, target);
      });
      p->runAction(engine::Sequence::create(engine::EaseExponentialIn::create(engine::MoveTo::create(d2, q)),
                                            engine::CallFunc::create(std::move(arrive))));
      p->runAction(engine::EaseExponentialIn::create(engine::ScaleTo::create(d2, 0.6f)));
    });
    p->runAction(engine::Sequence::create(engine::EaseExponentialOut::create(engine::MoveTo::create(d1, mid)),
                                          engine::CallFunc::create(std::move(secondLeg))));
    p->runAction(engine::EaseExponentialOut::create(engine::ScaleTo::create(d1, 1.4f)));
  }

  // The piece is counted, then shrinks away as a child of the role. The last landing does not
  // report directly but schedules it, leaving the role time to finish its collecting.
  void ArrivedAtRole(Entity* p, Entity* role) {
    GameplaySlots::Get().Collect(p);
    if (auto* audio = role->FindComponent<ComAudioEvent>()) audio->Play("Collect");
    Reparent(p, role, 1000);
    p->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.f), engine::RemoveSelf::create()));
    if (auto* armature = p->FindComponent<ComArmature>()) {
      if (engine::Node* body = armature->GetArmatureMainNode()) body->runAction(engine::FadeTo::create(0.2f, 100));
    }
    auto* collecting = role->FindComponent<ComCollecting>();
    if (auto* effects = role->FindComponent<ComEffectArmature>()) {
      effects->SetTargetNode(role);
      engine::Vec2 at = collecting != nullptr ? collecting->collectEffectPosition : engine::Vec2();
      effects->placement = [at](engine::Node* n) {
        // Above the piece, which sits at 1000 in the same role.
        n->setLocalZOrder(1100);
        n->setPosition(at);
      };
      effects->Emit("Collect");
    }
    --outstanding;
    if (outstanding > 0) return;
    collectedScheduled = true;
    float delay = collecting != nullptr ? collecting->collectFinishDelay : 0.f;
    self->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                             engine::CallFunc::create([] { ComSkillPrompt::HideAll(); })));
    // Guarded, so a new connection started during the delay gets no report from this one. The role
    // returns to Idle before the callback runs.
    self->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                             engine::CallFunc::create(Guard([this, role] {
                                               if (auto* skeleton = role->FindComponent<ComSkeletonAnimation>()) {
                                                 skeleton->Play("Idle", true);
                                               }
                                               RunCollected();
                                             }))));
  }

  void ArrivedAtEnemy(Entity* p, Entity* target) {
    GameplaySlots::Get().Collect(p);
    // The piece is still handed to Attack after dying, so it needs a reference of its own here.
    engine::RefPtr<Entity> keep(p);
    if (auto* life = p->FindComponent<ComLife>()) life->OnDying();
    else p->removeFromParent();
    int value = 0;
    // The entry is erased as it is dealt, leaving in shares only damage still to land. A piece
    // without an entry hits for 0.
    auto it = shares.find(p);
    if (it != shares.end()) {
      value = it->second;
      shares.erase(it);
    }
    CtrlPlayerRoleAttack::Attack(p, target, value);
    PieceDone();
  }
};

CtrlEliminatingUserConnection* CtrlEliminatingUserConnection::create() {
  return engine::create<CtrlEliminatingUserConnection>();
}

bool CtrlEliminatingUserConnection::init() {
  if (!Node::init()) return false;
  impl_ = std::make_unique<Impl>();
  impl_->self = this;
  return true;
}

// Defined here because the unique_ptr can only destroy Impl where the type is complete.
CtrlEliminatingUserConnection::~CtrlEliminatingUserConnection() = default;

void CtrlEliminatingUserConnection::Eliminate(const std::vector<Entity*>& pieces) {
  AttackIndication* indication = InstanceGlobalAccess<AttackIndication>::GetInstance();
  // Not through one conditional expression: that would copy the record once more.
  if (indication != nullptr) Eliminate(pieces, indication->GetRet());
  else Eliminate(pieces, AttackIndicationRet());
}

// Starts over even if a connection is still running. With three pieces and an interval of 1, steps
// run at 0, 1 and 2 and finished comes at 3. An empty list goes straight to both reports.
void CtrlEliminatingUserConnection::Eliminate(const std::vector<Entity*>& pieces, const AttackIndicationRet& record) {
  Impl& s = *impl_;
  ++s.generation;
  stopAllActions();
  s.pieces.clear();
  for (Entity* p : pieces) {
    // Null entries are dropped before counting; a counted null would keep outstanding from
    // reaching zero.
    if (p != nullptr) s.pieces.emplace_back(p);
  }
  s.eliminated = static_cast<int>(s.pieces.size());
  s.impact.StartTurn();
  s.lockers = 0;
  s.outstanding = s.eliminated;
  s.middleComputed = false;
  s.middle.clear();
  s.finishedRun = s.collectedRun = s.collectedScheduled = false;
  s.record = record;
  s.AssignShares();

  std::vector<engine::FiniteTimeAction*> steps;
  for (auto& piece : s.pieces) {
    Entity* p = piece.get();
    steps.push_back(engine::CallFunc::create(s.Guard([&s, p] { s.Step(p); })));
    steps.push_back(engine::DelayTime::create(s.interval));
  }
  steps.push_back(engine::CallFunc::create(s.Guard([&s] { s.OnFinished(); })));
  runAction(engine::Sequence::create(steps));
}

int CtrlEliminatingUserConnection::GetNumOfEntitiesEliminated() const { return impl_->eliminated; }
// Negative and NaN values become 0. The delays are built inside Eliminate, so a change applies
// from the next connection.
void CtrlEliminatingUserConnection::SetSerialEliminationInterval(float seconds) {
  impl_->interval = seconds > 0.f ? seconds : 0.f;
}
float CtrlEliminatingUserConnection::GetSerialEliminationInterval() const { return impl_->interval; }
EliminatingImpact& CtrlEliminatingUserConnection::GetImpact() { return impl_->impact; }
// Counts lockers hit while holding something, including those that survive the hit.
int CtrlEliminatingUserConnection::GetLockerCount() const { return impl_->lockers; }
int CtrlEliminatingUserConnection::GetOutstanding() const { return impl_->outstanding; }
const std::map<Entity*, int>& CtrlEliminatingUserConnection::GetShares() const { return impl_->shares; }
