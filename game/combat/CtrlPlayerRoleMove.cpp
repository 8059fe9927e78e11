/*
 * Sends each role to the stand point of its colour for the current wave and reports when the
 * camera has settled. Move starts the walks as actions on the roles and lets the viewport follow
 * them. Arrivals are counted in OnPlayerRoleMoveFinished, and the last one stops the following and
 * starts the viewport's show of the fight, whose end calls Finish. With no viewport Finish follows
 * the last arrival directly.
 */
#include "combat/CtrlPlayerRoleMove.h"

#include <string>

#include "board/GameState.h"
#include "board/LyrStage.h"
#include "board/Viewport.h"
#include "combat/AttackClip.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/PieceRules.h"
#include "data/TablePlayerRole.h"
#include "engine/Action.h"
#include "entity/ComAdditionalData.h"
#include "entity/Entity.h"

namespace {
constexpr int kWalkTag = 0x3A7D;
}

CtrlPlayerRoleMove* CtrlPlayerRoleMove::create() { return engine::create<CtrlPlayerRoleMove>(); }

bool CtrlPlayerRoleMove::init() {
  if (!Node::init()) return false;
  alive_ = std::make_shared<int>(0);
  return true;
}

// 300 points at 150 per second take 2 seconds. The negated test also catches a speed that is not a
// number, so the division never sees one.
float CtrlPlayerRoleMove::WalkTime(float distance, float speed) {
  if (!(speed > 0.f)) return 0.f;
  return distance / speed;
}

void CtrlPlayerRoleMove::Finish() {
  if (OnFinished) OnFinished(this, nullptr);
}

void CtrlPlayerRoleMove::Move() {
  // Each walk remembers this number; raising it makes arrivals from an earlier move count for
  // nothing.
  ++moveId_;
  LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
  int wave = GameState::GetInstance()->WaveIndex;
  size_t waves = stage != nullptr ? stage->enemyWaves.size() : 0;
  // A wave past the last one ends the move at once, without the camera: wave 3 of 3, for example.
  // Wave 0 is let through even when the stage has no waves.
  if (stage == nullptr || (wave >= static_cast<int>(waves) && wave != 0) || stage->roles.empty()) {
    firstMove_ = false;
    m_Total = 0;
    m_Count = 0;
    Finish();
    return;
  }
  // Counts all entries, null ones included, so each of them has to be reported as arrived or the
  // move would never end.
  m_Total = static_cast<int>(stage->roles.size());
  m_Count = 0;
  float delay = firstMove_ ? 0.f : Singleton<CfgGeneral>::GetInstance()->PlayerRoleMoveDelay;
  firstMove_ = false;
  const int id = moveId_;
  // Reported after the loop and after StartFollowRoles. If all roles were stuck and reported right
  // here, the camera would be told to stop following before it had started.
  std::vector<Entity*> stuck;
  for (auto& entry : stage->roles) {
    Entity* role = entry.second;  // a plain variable: lambdas below capture it
    if (role == nullptr) {
      stuck.push_back(nullptr);
      continue;
    }
    std::string color;
    if (auto* data = role->FindComponent<ComAdditionalData>()) color = data->GetText(PieceRules::kColor);
    auto spots = stage->roleLocations.find(color);
    if (spots == stage->roleLocations.end() || wave < 0 || static_cast<size_t>(wave) >= spots->second.size()) {
      // No stand point for this wave: the role stays, and counts as arrived.
      stuck.push_back(role);
      continue;
    }
    engine::Vec2 target = spots->second[static_cast<size_t>(wave)];
    const CiPlayerRole* row = TablePlayerRole::GetInstance()->Find(role->GetConfigId());
    // A role with no table row gets speed 0, so it is put at its stand point as soon as the delay
    // is over.
    float speed = row != nullptr ? row->MoveSpeed : 0.f;
    float duration = WalkTime(role->getPosition().distance(target), speed);
    // An earlier walk still under way would pull the role towards its old target at the same time.
    role->stopAllActionsByTag(kWalkTag);
    auto* walk = engine::Sequence::create(
        engine::DelayTime::create(delay), engine::CallFunc::create([role] { AttackClip::Play(role, "Run", true); }),
        engine::MoveTo::create(duration, target), engine::CallFunc::create([this, alive = std::weak_ptr<int>(alive_), id, role] {
          if (!alive.expired() && id == moveId_) OnPlayerRoleMoveFinished(role);
        }));
    walk->setTag(kWalkTag);
    // Walks run on the role, which may outlive this controller; arrivals of
    // a dead controller or of an abandoned move are ignored.
    role->runAction(walk);
  }
  Viewport* viewport = InstanceGlobalAccess<Viewport>::GetInstance();
  if (viewport != nullptr) viewport->StartFollowRoles();
  for (Entity* role : stuck) OnPlayerRoleMoveFinished(role);
}

// Takes null for an empty entry, which is counted but has no clip to play. With four roles the
// first three calls return here and the fourth goes on to the camera.
void CtrlPlayerRoleMove::OnPlayerRoleMoveFinished(Entity* role) {
  if (role != nullptr) AttackClip::Play(role, "Idle", true);
  if (++m_Count < m_Total) return;
  Viewport* viewport = InstanceGlobalAccess<Viewport>::GetInstance();
  if (viewport == nullptr) {
    Finish();
    return;
  }
  // The hook is in place before StartShowFight, so the end of the show is caught however soon it
  // comes.
  viewport->OnFinished = [this, viewport](void*, void*) {
    CtrlPlayerRoleMove* self = this;  // the closure dies with the next line
    viewport->OnFinished = nullptr;
    self->Finish();
  };
  viewport->StopFollowRoles();
  viewport->StartShowFight();
}
