/*
 * Fires a bullet from a role at an enemy and deals the damage a set delay after it arrives. Remote
 * starts the clip, builds the bullet hidden in the stage's middle node and schedules its launch on
 * the host; the bullet's arrival callback then leads to Hurt, and Hurt to Finish, which reports
 * the end. When no flying bullet can be made, Remote goes straight to Hurt, so both paths end the
 * same way. Delayed steps that use the object test a weak copy of alive_ first.
 */
#include "combat/CtrlAttackRemote.h"

#include <cstdlib>

#include "board/LyrStage.h"
#include "combat/AttackClip.h"
#include "entity/ComBulletFly.h"
#include "combat/CtrlPlayerRoleAttack.h"
#include "combat/ShakeStage.h"
#include "common/GameRandom.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Action.h"
#include "engine/ParticleSystem.h"
#include "entity/BulletFactory.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"

namespace {
// Walks the whole subtree, because particle systems can sit at any depth below the bullet.
void GroupParticles(engine::Node* node) {
  for (engine::Node* child : node->getChildren()) {
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(child)) {
      particles->setPositionType(engine::ParticleSystem::PositionType::GROUPED);
    }
    GroupParticles(child);
  }
}
}  // namespace

CtrlAttackRemote::CtrlAttackRemote() : alive_(std::make_shared<int>(0)) {}
CtrlAttackRemote::~CtrlAttackRemote() = default;

// The range is cut to whole units and its sign dropped: 10 gives -5 to 4, 5 gives -2 to 2. A range
// such as 0.9 becomes 0 and returns early, which also avoids a modulo by zero.
int CtrlAttackRemote::Scatter(float range) {
  int r = std::abs(static_cast<int>(range));
  if (r == 0) return 0;
  return static_cast<int>(CosmeticRandom::Next() % r) - r / 2;
}

// With bulletTarget 0 the aim starts from the centre of the enemy's bounding rect, otherwise from
// its position; the fixed offset and the scatter are added in both cases. Each call draws new
// scatter, so two calls can give different points.
engine::Vec2 CtrlAttackRemote::AimPoint(Entity* enemy, const ComAttack::Param& param) {
  engine::Vec2 aim = enemy->getPosition();
  if (param.bulletTarget == 0) {
    if (auto* rect = enemy->FindComponent<ComBoundingRect>()) aim += rect->centerPosition;
  }
  aim += param.targetOffset;
  aim.x += static_cast<float>(Scatter(param.randomOffset.x));
  aim.y += static_cast<float>(Scatter(param.randomOffset.y));
  return aim;
}

// Emptying done_ before the call makes a second Finish do nothing. The callback may end in this
// object's destruction, so no member is used after it.
void CtrlAttackRemote::Finish() {
  if (!done_) return;
  Callback done = std::move(done_);
  done_ = nullptr;
  done();
}

// Damage and level are read from the record now and travel by value. A role without a record entry
// deals 0 and shakes as level 1, but the attack still finishes.
void CtrlAttackRemote::Hurt(engine::Node* host, Entity* role, Entity* enemy, float delay) {
  const PlayerRoleItem* item = record_.FindRole(role);
  int value = item != nullptr ? item->attackValue : 0;
  int level = item != nullptr ? item->attackLevel : 1;
  std::weak_ptr<int> alive = alive_;
  host->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                           engine::CallFunc::create([this, alive, role, enemy, value, level] {
                                             if (alive.expired()) return;
                                             CtrlPlayerRoleAttack::Attack(role, enemy, value);
                                             ShakeStage(level);
                                             Finish();
                                           })));
}

void CtrlAttackRemote::Remote(engine::Node* host, Entity* role, Entity* enemy, const AttackIndicationRet& record,
                              const ComAttack::Param& param, Callback done) {
  record_ = record;
  done_ = std::move(done);
  const PlayerRoleItem* item = record_.FindRole(role);
  int level = item != nullptr ? item->attackLevel : 1;
  AttackClip::Play(role, item != nullptr ? item->Clip("Attack") : std::string("Attack"), false);
  // Queued behind the attack clip, so the role falls back to idle without a timed step of its own.
  AttackClip::Queue(role, "Idle", true);

  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  engine::Node* middle = stage != nullptr ? stage->middleNode : nullptr;
  Entity* bullet = (middle != nullptr && !param.bulletId.empty()) ? BulletFactory::Create(param.bulletId) : nullptr;
  auto* fly = bullet != nullptr ? bullet->FindComponent<ComBulletFly>() : nullptr;
  // The two delays are added to keep the timing close to that of a real shot, with no flight time:
  // 0.2 and 0.1 give a hit after 0.3 seconds.
  if (bullet == nullptr || fly == nullptr) {
    // Nothing to fire: the hit still lands, as predicted.
    Hurt(host, role, enemy, param.bulletDelay + param.hurtDelay);
    return;
  }
  // Role and enemy may hang under different parents, so both points go through world space into
  // the middle node, where the bullet flies.
  auto toMiddle = [middle](engine::Node* n, const engine::Vec2& local) {
    engine::Node* parent = n->getParent();
    engine::Vec2 world = parent != nullptr ? parent->convertToWorldSpace(local) : local;
    return middle->convertToNodeSpace(world);
  };
  // Fixed before the launch delay, scatter included; an enemy that moves afterwards does not
  // change where the bullet goes.
  engine::Vec2 aim = toMiddle(enemy, AimPoint(enemy, param));
  bullet->setPosition(toMiddle(role, role->getPosition()) + param.launchPoint);
  // The bullet is in the scene from now on but stays hidden until bulletDelay has passed.
  bullet->setVisible(false);
  middle->addChild(bullet);
  if (level == 2) fly->rotateToTarget = false;
  int type = param.kind == ComAttack::KindRemoteStraightLine ? ComBulletFly::kStraight : ComBulletFly::kCurve;
  std::weak_ptr<int> alive = alive_;
  // Copied out because param is a reference and the arrival comes later.
  float hurtDelay = param.hurtDelay;
  // Set before the launch is scheduled, so that no arrival can come before there is a callback to
  // take it.
  fly->arrivalCallback = [this, alive, host, role, bullet, enemy, hurtDelay](void*, void*) {
    if (alive.expired()) return;
    GroupParticles(bullet);
    // A bullet with a ComLife leaves through its dying step; one without is taken out of the scene
    // directly.
    if (auto* life = bullet->FindComponent<ComLife>()) life->OnDying();
    else bullet->removeFromParent();
    Hurt(host, role, enemy, hurtDelay);
  };
  host->runAction(engine::Sequence::create(engine::DelayTime::create(param.bulletDelay),
                                           engine::TargetedAction::create(bullet, engine::Show::create()),
                                           engine::CallFunc::create([bullet, aim, type] {
                                             if (auto* f = bullet->FindComponent<ComBulletFly>()) {
                                               f->Start();
                                               f->FlyTo(aim, type);
                                             }
                                           })));
}
