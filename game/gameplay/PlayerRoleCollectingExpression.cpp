/*
 * Finds the stage role that will collect a connection's first piece and switches its skeleton
 * between "Activate" and "Idle". Activate stores the role in role_, which Deactivate uses to send
 * the same role back and then clears.
 */
#include "gameplay/PlayerRoleCollectingExpression.h"

#include <string>
#include <vector>

#include "board/EnemyInfoHelper.h"
#include "combat/AttackIndication.h"
#include "entity/AnimationPlayers.h"
#include "entity/ComCollecting.h"
#include "entity/ComConnect.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"

// Roles are tried in stage order, each against the piece's own id and then its connectable ids. An
// earlier role matching a connectable id therefore wins over a later one that collects the piece's
// own id.
Entity* PlayerRoleCollectingExpression::FindRole(Entity* piece) {
  if (piece == nullptr) return nullptr;
  const std::string& id = piece->GetConfigId();
  auto* connect = piece->FindComponent<ComConnect>();
  const ComConnect::IdSet* connects = connect != nullptr ? &connect->GetConnectableTo() : nullptr;
  // A role either collects one of the ids or not, so the order the ids are
  // tried in cannot change which role is found.
  for (Entity* role : EnemyInfoHelper::StageRoles()) {
    auto* collecting = role->FindComponent<ComCollecting>();
    if (collecting == nullptr) continue;
    if (collecting->Collects(id)) return role;
    if (connects == nullptr) continue;
    for (const auto& [c, text] : *connects) {
      if (collecting->Collects(c)) return role;
    }
  }
  return nullptr;
}

void PlayerRoleCollectingExpression::Activate(Entity* piece) {
  Entity* role = FindRole(piece);
  // When no role matches, role_ keeps its value.
  if (role == nullptr) return;
  if (auto* skeleton = role->FindComponent<ComSkeletonAnimation>()) {
    if (engine::SkeletonAnimation* node = skeleton->GetSkeletonAnimation()) node->clearTracks();
    skeleton->Play("Activate", true);
  }
  // Stored even when the role has no skeleton, so GetRole still reports it.
  role_ = role;
}

void PlayerRoleCollectingExpression::Deactivate() {
  if (role_ == nullptr) return;
  if (auto* skeleton = role_->FindComponent<ComSkeletonAnimation>()) skeleton->Play("Idle", true);
  role_ = nullptr;
}
