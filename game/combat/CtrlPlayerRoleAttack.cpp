/*
 * Runs one round of attacks from a predicted record. Start picks the stage roles that the record
 * names, and AttackWithRole hands each to a melee or remote attack object, or deals its damage at
 * once when it has no attack data. Each path ends in OnRoleDone, and the last report leads to
 * OnAttackFinish, which lifts the dark mask and calls OnFinished. The attack objects call back
 * into the static Attack to deal their damage.
 */
#include "combat/CtrlPlayerRoleAttack.h"

#include "board/EnemyInfoHelper.h"
#include "board/LyrStage.h"
#include "combat/AttackIndication.h"
#include "entity/ComAttack.h"
#include "combat/CtrlAttackMelee.h"
#include "combat/CtrlAttackRemote.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Action.h"
#include "entity/ComAudioEvent.h"
#include "entity/Entity.h"

namespace {
// Marks the fade-in, so a later strong attack can stop it without touching other actions on the
// mask.
constexpr int kMaskTag = 0x3A7C;

engine::Node* Mask() {
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  return stage != nullptr ? stage->maskLayer : nullptr;
}
}  // namespace

struct CtrlPlayerRoleAttack::Impl {
  AttackIndicationRet record;
  // One attack object per attacking role.
  std::vector<std::unique_ptr<CtrlAttackMelee>> melee;
  // Held by pointer because the objects capture their own address in timed steps, which has to
  // stay the same while the vector grows.
  std::vector<std::unique_ptr<CtrlAttackRemote>> remote;
  int pending = 0;
  bool attacking = false;
};

CtrlPlayerRoleAttack* CtrlPlayerRoleAttack::create() { return engine::create<CtrlPlayerRoleAttack>(); }

bool CtrlPlayerRoleAttack::init() {
  if (!Node::init()) return false;
  impl_ = std::make_unique<Impl>();
  return true;
}

CtrlPlayerRoleAttack::~CtrlPlayerRoleAttack() = default;

bool CtrlPlayerRoleAttack::IsAttacking() const { return impl_->attacking; }
const AttackIndicationRet& CtrlPlayerRoleAttack::GetRecord() const { return impl_->record; }

void CtrlPlayerRoleAttack::Start() {
  AttackIndication* indication = InstanceGlobalAccess<AttackIndication>::GetInstance();
  Start(indication != nullptr ? indication->GetRet() : AttackIndicationRet());
}

void CtrlPlayerRoleAttack::Start(const AttackIndicationRet& record) {
  impl_->record = record;
  // Destroying the old attack objects expires their alive tokens, so steps left over from an
  // earlier attack cannot count down the new one.
  impl_->melee.clear();
  impl_->remote.clear();
  impl_->attacking = true;
  std::vector<Entity*> attackers;
  // Without a target nobody attacks; the count is then 1 and OnFinished is called before Start
  // returns.
  if (impl_->record.target != nullptr) {
    for (Entity* role : EnemyInfoHelper::StageRoles()) {
      if (impl_->record.FindRole(role) != nullptr) attackers.push_back(role);
    }
  }
  // Counted before any starts, so a role that is done at once cannot finish the rest.
  impl_->pending = static_cast<int>(attackers.size()) + 1;
  for (Entity* role : attackers) AttackWithRole(role, impl_->record.target);
  // Gives back the extra one: three attackers make a count of 4, and this call leaves the three to
  // be reported by the roles.
  OnRoleDone();
}

// The role must have an entry in the record, as item is used without a test; Start passes on just
// such roles.
void CtrlPlayerRoleAttack::AttackWithRole(Entity* role, Entity* enemy) {
  const PlayerRoleItem* item = impl_->record.FindRole(role);
  int level = item->attackLevel;
  auto* attack = role->FindComponent<ComAttack>();
  const ComAttack::Param* param = attack != nullptr ? attack->GetParam(level) : nullptr;
  if (level == 2) {
    // Each strong role restarts the darkening from clear, up to 178 of 255 in half a second.
    if (engine::Node* mask = Mask()) {
      mask->stopAllActionsByTag(kMaskTag);
      mask->setVisible(true);
      mask->setOpacity(0);
      engine::Action* fade = engine::FadeTo::create(0.5f, 178);
      fade->setTag(kMaskTag);
      mask->runAction(fade);
    }
  }
  if (auto* audio = role->FindComponent<ComAudioEvent>()) audio->Play(level == 2 ? "AttackLv2" : "AttackLv1");
  if (param == nullptr) {
    // A role without attack data still deals what was predicted.
    Attack(role, enemy, item->attackValue);
    OnRoleDone();
    return;
  }
  if (param->kind == ComAttack::KindMelee) {
    // Stored before it is started, so that the object has its owner by the time its callback can
    // come.
    impl_->melee.push_back(std::make_unique<CtrlAttackMelee>());
    impl_->melee.back()->Melee(this, role, enemy, impl_->record, *param, [this] { OnRoleDone(); });
  } else {
    impl_->remote.push_back(std::make_unique<CtrlAttackRemote>());
    impl_->remote.back()->Remote(this, role, enemy, impl_->record, *param, [this] { OnRoleDone(); });
  }
}

void CtrlPlayerRoleAttack::OnRoleDone() {
  if (impl_->pending <= 0) return;
  if (--impl_->pending == 0) OnAttackFinish();
}

void CtrlPlayerRoleAttack::OnAttackFinish() {
  bool strong = false;
  for (auto& [role, item] : impl_->record.roleResults) strong = strong || item.attackLevel == 2;
  if (strong) {
    if (engine::Node* mask = Mask()) {
      // A fade-in still running would work against the fade-out, so it is stopped first.
      mask->stopAllActions();
      mask->runAction(engine::FadeTo::create(0.5f, 0));
    }
  }
  // Cleared before the callback, so a listener sees IsAttacking as false and may start the next
  // attack from there.
  impl_->attacking = false;
  if (OnFinished) OnFinished(this, nullptr);
}

void CtrlPlayerRoleAttack::Attack(Entity* attacker, Entity* /*enemy*/, int value) { PassAttack(attacker, value); }

std::vector<::PassAttack::Hit> CtrlPlayerRoleAttack::PassAttack(Entity* attacker, int value) {
  // The leading :: is needed because the member function of the same name hides the outer
  // PassAttack here.
  return ::PassAttack::Run(attacker, value);
}
