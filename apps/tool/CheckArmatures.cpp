// Content check of the armature names: every armature the tables or the code
// play must be held by a registered description, with the movement played,
// or the effect silently never shows.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ToolCommand.h"
#include "board/LevelCheck.h"
#include "data/TableAnimation.h"
#include "data/TableBullet.h"
#include "data/TableDecoration.h"
#include "data/TableEffect.h"
#include "data/TableIdOrder.h"
#include "data/TablePlayerRoleAttack.h"
#include "engine/Armature.h"
#include "gameplay/CtrlDeadlockSolve.h"
#include "gameplay/CtrlEliminatingUserConnection.h"
#include "outcome/GameTracker.h"

namespace {

// Builds one flat list of uses, first from names fixed in the code and then from the rows of five
// tables, and looks each one up in the armature manager. A use carries both the pair to look up
// and the file and wording for the error, so the lookup loop needs no knowledge of where a name
// came from. The descriptions have to be registered before that loop runs, which is why
// preparation comes first.
struct Use {
  std::string file;      // who names it
  std::string who;       // "Id X: Column" or what the code does with it
  std::string armature;
  std::string movement;  // "" when only the name matters
};

using EffectLists = std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>>;

void AddEffects(std::vector<Use>& uses, const char* file, const std::string& id, const EffectLists& lists) {
  // The incoming map has no defined order, so events are sorted by name to keep the errors in a
  // stable order. Only pointers to the lists are held, which is enough because the caller's map
  // outlives this call.
  std::map<std::string, const std::vector<std::pair<std::string, std::string>>*> sorted;
  for (auto& [event, list] : lists) sorted[event] = &list;
  for (auto& [event, list] : sorted)
    for (auto& [armature, movement] : *list)
      uses.push_back({file, "Id " + id + ": EffectAnimation " + event, armature, movement});
}

void CheckArmatures(CheckReport& report) {
  LevelCheck::Prepare();  // registers the ArmatureLoadInfo files
  std::vector<Use> uses = {
      {"code", "the deadlock reshuffle", CtrlDeadlockSolve::kReshuffleArmature, CtrlDeadlockSolve::kReshuffleMovement},
      {"code", "the skill piece's flash", CtrlEliminatingUserConnection::kSkillGoArmature,
       CtrlEliminatingUserConnection::kSkillGoMovement},
      {"code", "the tombstone of a beaten enemy", GameTracker::kTombstoneArmature, "ShowTombstone"},
  };
  // Rows with an empty name are skipped here, and the empty movement limits the check to the name.
  // Effect lists get no such filter: their pairs are added as they stand.
  for (auto* a : TableIdOrder::Sorted(*TableAnimation::GetInstance()))
    if (!a->ArmatureDataName.empty())
      uses.push_back({"config/animation.csv", "Id " + a->Id + ": ArmatureDataName", a->ArmatureDataName, ""});
  for (auto* d : TableIdOrder::Sorted(*TableDecoration::GetInstance()))
    if (!d->ArmatureDataName.empty())
      uses.push_back({"config/decoration.csv", "Id " + d->Id + ": ArmatureDataName", d->ArmatureDataName, ""});
  for (auto* e : TableIdOrder::Sorted(*TableEffect::GetInstance()))
    AddEffects(uses, "config/effect.csv", e->Id, e->EffectAnimation);
  for (auto* b : TableIdOrder::Sorted(*TableBullet::GetInstance()))
    AddEffects(uses, "config/bullet.csv", b->Id, b->EffectAnimation);
  for (auto* a : TableIdOrder::Sorted(*TablePlayerRoleAttack::GetInstance()))
    AddEffects(uses, "config/player_role_attack.csv", a->Id, a->EffectAnimation);

  auto* armatures = engine::ArmatureDataManager::getInstance();
  std::set<std::string> seen;
  for (const Use& use : uses) {
    std::string message;
    auto data = armatures->getArmatureData(use.armature);
    // The movement is looked up only once the armature is found, so a use gives at most one error.
    if (data == nullptr)
      message = use.who + ": armature \"" + use.armature + "\" is in no armature description (config/armature_load_info.csv)";
    else if (!use.movement.empty() && data->getMovement(use.movement) == nullptr)
      message = use.who + ": armature \"" + use.armature + "\" has no movement \"" + use.movement + "\"";
    // The message includes the row and event, so a bad pair listed twice under one event is
    // reported once, while the same pair in two rows gives two errors.
    if (!message.empty() && seen.insert(use.file + message).second) report.Error(use.file, message);
  }
}

QM_CONTENT_CHECK("42-armatures", CheckArmatures);

}  // namespace
