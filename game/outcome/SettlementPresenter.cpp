/*
 * Plays back one decided stretch as timed callbacks on the stage's action node. Show stores the
 * entity table and the done callback, then queues one callback per ring, piece or shot through
 * Later, and Finish hands control back to the caller. Bombs and skill pieces end at a time
 * computed in advance; shots end when `pending` reaches zero, because each bullet's flight time
 * differs. SetStage has to supply the action node before Show, since Later schedules nothing
 * without one.
 */
#include "outcome/SettlementPresenter.h"

#include <cmath>
#include <string>

#include "board/GameState.h"
#include "common/GameRandom.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/FileUtils.h"
#include "engine/LayoutData.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "data/PieceRules.h"
#include "entity/ComCellAssociation.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/EntitySound.h"
#include "entity/NodeTraversal.h"
#include "gameplay/CtrlEliminationExploding.h"
#include "gameplay/MovementCollect.h"

namespace {
bool IsDying(const Entity* e) {
  auto* life = e->FindComponent<ComLife>();
  return life != nullptr && life->IsDying();
}

// A node's position is in its parent's space, so the conversion goes through the parent. A node
// without a parent has its own position taken as the world position.
engine::Vec2 WorldOf(const engine::Node* node) {
  const engine::Node* parent = node->getParent();
  return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Headless content may lack the shot's pictures; the shot still flies.
engine::Node* LoadIfPresent(const char* path) {
  // The file is checked first, so a missing layout gives null and the caller can carry on with a
  // plain node or no effect.
  if (!engine::FileUtils::getInstance()->isFileExist(engine::layoutPathFor(path))) return nullptr;
  return engine::CSLoader::createNode(path);
}
}  // namespace

// Held by shared_ptr so that waits and bullets can keep a weak reference and do nothing once the
// presenter is gone.
struct SettlementPresenter::Impl : std::enable_shared_from_this<SettlementPresenter::Impl> {
  Stage stage;
  // Total over the presenter's whole life, not reset by Show; `pending` counts the bullets of the
  // current batch that have not landed.
  int shots = 0;
  int pending = 0;
  std::vector<engine::RefPtr<Entity>> pieces;
  Done done;

  engine::Node* Sky() const { return stage.sky ? stage.sky() : nullptr; }

  Entity* PieceAt(int i) const {
    return i >= 0 && static_cast<size_t>(i) < pieces.size() ? pieces[static_cast<size_t>(i)].get() : nullptr;
  }

  void Later(float delay, std::function<void()> fn) {
    if (stage.actions == nullptr) return;
    std::weak_ptr<Impl> w = weak_from_this();
    stage.actions->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                      // Moved in: a bomb ring's callback carries its cell lists.
                                                      engine::CallFunc::create([w, fn = std::move(fn)] {
                                                        // The lock keeps Impl alive while fn runs, which is
                                                        // why the callbacks passed to Later may capture a
                                                        // raw `this`.
                                                        if (auto self = w.lock()) fn();
                                                      })));
  }

  void Finish() {
    // The callback is moved out and cleared before it is called, because it may start the next
    // Show, which stores a new one. Clearing afterwards would wipe that new callback and stall the
    // settlement.
    Done d = std::move(done);
    done = nullptr;
    if (d) d();
  }

  void ShowOne(const SettlementPlan::Settled& s) {
    Entity* e = PieceAt(s.piece);
    if (e == nullptr || IsDying(e)) return;
    ShowSettled(e, s.reward, Sky());
  }

  // Three rings play at 0, 0.2 and 0.4 s; the leftovers and Finish follow at 0.6 s, one interval
  // after the last ring.
  void ShowBomb(const SettlementPlan& plan) {
    float t = 0.f;
    for (const SettlementPlan::Ring& ring : plan.rings) {
      // The ring is copied into the callback, since the plan is the caller's and may be gone or
      // moved when the wait ends.
      Later(t, [this, ring] {
        for (const auto& s : ring.settled) ShowOne(s);
        if (ring.cells.empty()) return;
        EntitySound::Play("BombExplosion");
        CtrlEliminationExploding::PlayAnimExplode(ring.cells);
      });
      t += kRingInterval;
    }
    Later(t, [this, after = plan.afterRings] {
      for (const auto& s : after) ShowOne(s);
      Finish();
    });
  }

  // Three pieces show at 0, 0.4 and 0.8 s and Finish runs at 1.2 s. With no pieces, Finish is
  // queued with no delay.
  void ShowSkillPieces(const SettlementPlan& plan) {
    float t = 0.f;
    for (const auto& s : plan.pieces) {
      Later(t, [this, s] { ShowOne(s); });
      t += kPieceInterval;
    }
    Later(t, [this] { Finish(); });
  }

  void ShowShots(const SettlementPlan& plan) {
    // Set to the full batch before any shot is queued, so an early landing can't reach zero while
    // later shots still wait.
    pending = static_cast<int>(plan.pieces.size());
    if (pending == 0) {
      Finish();
      return;
    }
    for (size_t i = 0; i < plan.pieces.size(); ++i) {
      SettlementPlan::Settled s = plan.pieces[i];
      Later(static_cast<float>(i) * kPieceInterval, [this, s] {
        Shoot(s);
        // The step was taken when the batch was decided; the counter shows
        // it spent as its shot flies.
        GameState::GetInstance()->ShowSettledStep();
        engine::NotificationCenter::getInstance()->postNotification("OnGameHudUpdated");
      });
    }
  }

  // Both ways out lead to one OnBulletReach per shot; a path that skipped it would leave `pending`
  // above zero and the batch would not finish.
  void Shoot(const SettlementPlan::Settled& s) {
    ++shots;
    EntitySound::Play("GameWinStepFly");
    // The reference travels with the bullet's callback, so the piece stays valid during the flight
    // even if it leaves the board.
    engine::RefPtr<Entity> piece(PieceAt(s.piece));
    engine::Node* sky = Sky();
    engine::Node* bullet = LoadIfPresent(kBulletLayout);
    const bool drawn = bullet != nullptr;
    if (bullet == nullptr) bullet = engine::create<engine::Node>();
    const long speed = 1000 + CosmeticRandom::NextBelow(1000);
    // With nowhere to fly or nothing to hit, the shot counts as landed at once.
    if (sky == nullptr || bullet == nullptr || !piece) {
      OnBulletReach(nullptr, piece, s.reward);
      return;
    }
    if (engine::ActionTimeline* timeline = drawn ? engine::CSLoader::createTimeline(kBulletLayout) : nullptr) {
      bullet->runAction(timeline);
      timeline->play("Fly", true);
    }
    // Free particles stay where they were emitted, so the moving bullet leaves a trail behind it.
    NodeTraversal::TraverseAll(bullet, [](engine::Node* n) {
      if (auto* ps = dynamic_cast<engine::ParticleSystem*>(n)) ps->setPositionType(engine::ParticleSystem::PositionType::FREE);
    });
    // Both ends are in the sky's space because the bullet is its child. The target is fixed at
    // launch and does not follow the piece.
    const engine::Vec2 from = sky->convertToNodeSpace(stage.flyOrigin);
    const engine::Vec2 to = sky->convertToNodeSpace(WorldOf(piece.get()));
    bullet->setPosition(from);
    sky->addChild(bullet);
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (engine::Node* rotated = bullet->getChildByName("Rotated")) {
      // Node rotation runs clockwise in degrees and atan2 counter-clockwise in radians, hence the
      // minus sign: a shot straight up is 90 degrees and becomes -90.
      rotated->setRotation(-std::atan2(dy, dx) * 180.f / 3.14159265f);
    }
    // The random speed makes flight times vary: 600 units at 1500 per second take 0.4 s.
    const float seconds = std::sqrt(dx * dx + dy * dy) / static_cast<float>(speed);
    std::weak_ptr<Impl> w = weak_from_this();
    const SettlementPlan::Reward reward = s.reward;
    bullet->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, to),
                                               engine::CallFunc::create([w, bullet, piece, reward] {
                                                 if (auto self = w.lock()) self->OnBulletReach(bullet, piece, reward);
                                               })));
  }

  void OnBulletReach(engine::Node* bullet, const engine::RefPtr<Entity>& piece, SettlementPlan::Reward reward) {
    EntitySound::Play("GameWinStepFlyHit");
    static const engine::Color3B kColours[] = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}};
    const engine::Color3B colour = kColours[CosmeticRandom::NextBelow(5)];
    if (bullet != nullptr) {
      NodeTraversal::TraverseAll(bullet, [](engine::Node* n) {
        // Emission stops but the node stays for one more second, so particles already in the air
        // can fade while the sprites vanish at once.
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(n)) ps->stopSystem();
        else if (n->isType<engine::Sprite>()) n->setVisible(false);
      });
      bullet->runAction(engine::Sequence::create(engine::DelayTime::create(1.f), engine::RemoveSelf::create()));
      engine::Node* parent = bullet->getParent();
      engine::Node* blast = parent != nullptr ? LoadIfPresent(kBulletExplosionLayout) : nullptr;
      if (blast != nullptr) {
        // The blast shares the bullet's parent, so the position carries over without conversion.
        blast->setPosition(bullet->getPosition());
        parent->addChild(blast);
        if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kBulletExplosionLayout)) {
          blast->runAction(timeline);
          timeline->play("Explode", false);
        }
        if (auto* halo = dynamic_cast<engine::ParticleSystem*>(blast->getChildByName("Halo"))) {
          halo->setStartColor(engine::Color4F(colour.r / 255.f, colour.g / 255.f, colour.b / 255.f, 1.f));
          halo->resetSystem();
          halo->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                   engine::CallFunc::create([halo] { halo->stopSystem(); })));
        }
        blast->runAction(engine::Sequence::create(engine::DelayTime::create(10.f), engine::RemoveSelf::create()));
      }
    }
    // Checked again on landing, because the piece may have begun dying during the flight.
    if (piece && !IsDying(piece.get())) ShowSettled(piece.get(), reward, Sky());
    // Counted down whether or not the piece was shown. Bullets can overtake one another, so the
    // last to land need not be the last fired.
    if (--pending <= 0) {
      pending = 0;
      Finish();
    }
  }
};

SettlementPresenter::SettlementPresenter() : impl_(std::make_shared<Impl>()) {}

SettlementPresenter::~SettlementPresenter() {
  // Stops the waits still queued. The stage's action node must therefore outlive the presenter.
  if (impl_->stage.actions != nullptr) impl_->stage.actions->stopAllActions();
}

void SettlementPresenter::SetStage(Stage stage) { impl_->stage = std::move(stage); }
int SettlementPresenter::GetShotsFired() const { return impl_->shots; }

// Handles one stretch at a time: the table and `done` are replaced here, so the next call belongs
// after the previous `done` has run.
void SettlementPresenter::Show(const SettlementPlan& plan, std::vector<engine::RefPtr<Entity>> pieces, Done done) {
  Impl& i = *impl_;
  i.pieces = std::move(pieces);
  i.done = std::move(done);
  switch (plan.kind) {
    case SettlementPlan::Kind::Bomb: i.ShowBomb(plan); break;
    case SettlementPlan::Kind::SkillPieces: i.ShowSkillPieces(plan); break;
    case SettlementPlan::Kind::Shots: i.ShowShots(plan); break;
    case SettlementPlan::Kind::Nothing: i.Finish(); break;
  }
}

void SettlementPresenter::ShowSettled(Entity* entity, SettlementPlan::Reward reward, engine::Node* sky) {
  if (entity == nullptr) return;
  // Holds the entity to the end of the function, since dying or leaving the parent may release the
  // last other reference.
  engine::RefPtr<Entity> keep(entity);
  const engine::Vec2 world = WorldOf(entity);
  if (reward == SettlementPlan::Reward::GrowthMaterial1) {
    if (sky != nullptr) MovementCollect::Rise(sky, "GrowthMaterial1", sky->convertToNodeSpace(world), 1);
  } else {
    // The diamond joins the same parent at the same position. Without a parent or a diamond entity
    // only the picture is skipped; the sound and the death still follow.
    if (engine::Node* parent = entity->getParent()) {
      if (Entity* diamond = EntityCache::GetInstance()->GetEntity(PieceRules::kDiamond)) {
        diamond->setPosition(entity->getPosition());
        parent->addChild(diamond);
        MovementCollect::RiseEntity(diamond, 1);
      }
    }
    EntitySound::Play("SettlementExchange");
  }
  if (auto* life = entity->FindComponent<ComLife>()) {
    life->OnDying();
  } else {
    if (auto* cell = entity->FindComponent<ComCellAssociation>()) cell->DisassociateCoord();
    entity->removeFromParent();
  }
}
