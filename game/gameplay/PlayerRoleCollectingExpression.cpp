#include "gameplay/PlayerRoleCollectingExpression.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/EnemyInfoHelper.h"
#include "combat/AttackIndication.h"
#include "entity/AnimationPlayers.h"
#include "entity/ComCollecting.h"
#include "entity/ComConnect.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"

Entity* PlayerRoleCollectingExpression::FindRole(Entity* piece) {
  if (piece == nullptr) return nullptr;
  const std::string& id = piece->GetConfigId();
  std::vector<std::string> connects;
  if (auto* connect = piece->FindComponent<ComConnect>()) {
    for (auto& [c, text] : connect->GetConnectableTo()) connects.push_back(c);
  }
  // A stable order, whatever the hashing.
  std::sort(connects.begin(), connects.end());
  for (Entity* role : EnemyInfoHelper::StageRoles()) {
    auto* collecting = role->FindComponent<ComCollecting>();
    if (collecting == nullptr) continue;
    if (collecting->Collects(id)) return role;
    for (const std::string& c : connects) {
      if (collecting->Collects(c)) return role;
    }
  }
  return nullptr;
}

void PlayerRoleCollectingExpression::Activate(Entity* piece) {
  Entity* role = FindRole(piece);
  if (role == nullptr) return;
  if (auto* skeleton = role->FindComponent<ComSkeletonAnimation>()) {
    if (engine::SkeletonAnimation* node = skeleton->GetSkeletonAnimation()) node->clearTracks();
    skeleton->Play("Activate", true);
  }
  role_ = role;
}

void PlayerRoleCollectingExpression::Deactivate() {
  if (role_ == nullptr) return;
  if (auto* skeleton = role_->FindComponent<ComSkeletonAnimation>()) skeleton->Play("Idle", true);
  role_ = nullptr;
}
