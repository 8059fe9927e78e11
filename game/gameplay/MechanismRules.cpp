/*
 * Answers the questions board mechanisms ask: is an id or entity coloured, is it time to act, and
 * where do new entities go. The class keeps no state; both countdowns live in the entity's
 * ComAdditionalData. CountDown and EruptorEnabled change their count while answering, so a second
 * call in one round takes an extra step.
 */
#include "gameplay/MechanismRules.h"

#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/PieceRules.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComArmature.h"
#include "entity/Entity.h"
#include "entity/GameEntityFind.h"
#include "gameplay/LyrElimination.h"

bool MechanismRules::IsFiveColourId(const std::string& id) {
  return PieceRules::IsColouredPieceId(id);
}

bool MechanismRules::IsColouredId(const std::string& id) {
  const auto& ids = Singleton<CfgGeneral>::GetInstance()->EliminationIds;
  return ids.empty() ? IsFiveColourId(id) : ids.count(id) != 0;
}

bool MechanismRules::IsColoured(const Entity* entity) {
  return entity != nullptr && IsColouredId(entity->GetConfigId());
}

// With a current value and maximum of 3, the calls give 3 to 2 false, 2 to 1 false, then 1
// restarts at 3 and returns true: one act in every three calls.
bool MechanismRules::CountDown(ComAdditionalData* data) {
  if (data == nullptr) return false;
  auto current = data->numbers.find("ActionRoundCurrent");
  if (current == data->numbers.end()) return false;
  const int c = current->second;
  current->second = c - 1;
  if (c >= 2) return false;
  auto max = data->numbers.find("ActionRoundMax");
  if (max == data->numbers.end()) {
    // Erasing the key makes later calls stop at the first lookup.
    data->numbers.erase(current);
  } else {
    current->second = max->second;
  }
  return true;
}

// A count of 3 blocks two checks (3 to 2, 2 to 1) and the third, 1 to 0, returns true. Without
// additional data there is no pause.
bool MechanismRules::EruptorEnabled(Entity* eruptor) {
  auto* data = eruptor != nullptr ? eruptor->FindComponent<ComAdditionalData>() : nullptr;
  if (data == nullptr) return true;
  const int c = data->GetNumber("EruptorEnabledCount");
  data->numbers["EruptorEnabledCount"] = c - 1;
  auto* armature = eruptor->FindComponent<ComArmature>();
  if (c == 2 && armature != nullptr) armature->Play("Idle", ComArmature::kLoopForever, false);
  if (c - 1 <= 0) return true;
  if (armature != nullptr) armature->AddAnimation("Idle", ComArmature::kLoopForever);
  return false;
}

std::vector<Entity*> MechanismRules::ColouredOnGround() {
  std::vector<Entity*> all, out;
  GameEntityFind::FindEntitiesOnGround(all);
  for (Entity* e : all) {
    if (IsColoured(e)) out.push_back(e);
  }
  return out;
}

engine::Node* MechanismRules::GroundNode(Entity* near) {
  if (auto* layer = InstanceGlobalAccess<LyrElimination>::GetInstance()) {
    if (engine::Node* ground = layer->GetGroundContainer()) return ground;
  }
  return near != nullptr ? near->getParent() : nullptr;
}
