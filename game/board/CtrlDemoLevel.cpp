/*
 * Swaps the player's roles for lent ones around the demo level. EnterDemoLevel copies the owned
 * roles and the selection into the singleton before it overwrites them in UserData, and
 * RestoreRoles later reads the copied selection. The owned roles return from the copy only when
 * the level fails to start; after a played demo they are built from the General settings.
 */
#include "board/CtrlDemoLevel.h"

#include "board/ConfiguratorLevelData.h"
#include "data/CfgGeneral.h"
#include "engine/Log.h"

namespace {
UserData::RoleMap RolesOf(const std::unordered_map<std::string, std::string>& rolesToGrades) {
  return UserData::RolesFromGeneral(rolesToGrades);
}
}  // namespace

bool CtrlDemoLevel::EnterDemoLevel() {
  CtrlDemoLevel* store = Singleton<CtrlDemoLevel>::GetInstance();
  UserData* user = Singleton<UserData>::GetInstance();
  store->m_OwnedRoles = user->GetOwnedRoles();
  store->m_SelectedNames = user->GetSelectedRoleNames();
  store->m_Saved = true;

  UserData::RoleMap lent = RolesOf(Singleton<CfgGeneral>::GetInstance()->DemoLevelShowRoles);
  UserData::IdSet names;
  for (const auto& [id, role] : lent) names.insert(id);
  user->SetOwnedRoles(lent);
  user->SetSelectedRoleNames(names);
  // The lent roles are already set when the level starts, so a failed start has to undo both
  // setters below.
  if (ConfiguratorLevelData::StartLevel(kLevelId)) return true;
  engine::logError("app", "the demo level did not start");
  user->SetOwnedRoles(store->m_OwnedRoles);
  user->SetSelectedRoleNames(store->m_SelectedNames);
  return false;
}

void CtrlDemoLevel::RestoreRoles() {
  UserData* user = Singleton<UserData>::GetInstance();
  if (!user->GetFirstRun()) return;
  CtrlDemoLevel* store = Singleton<CtrlDemoLevel>::GetInstance();
  // The General's roles, not the copy: after a crash in the demo the copy
  // taken on the next start could already be the lent ones.
  UserData::RoleMap owned = RolesOf(Singleton<CfgGeneral>::GetInstance()->OwnedPlayerRoles);
  UserData::IdSet selected;
  const UserData::IdSet& before = store->m_Saved ? store->m_SelectedNames : user->GetSelectedRoleNames();
  // Keeps only selected ids that are owned: a selection of A and B with B and C owned leaves B.
  // With no overlap the set stays empty and the next step selects both B and C.
  for (const std::string& id : before)
    if (owned.count(id) != 0) selected.insert(id);
  if (selected.empty())
    for (const auto& [id, role] : owned) selected.insert(id);
  user->SetSelectedRoleNames(selected);
  store->m_Saved = false;
  if (!user->FinishFirstRun(owned)) engine::logError("app", "the profile could not be saved after the demo");
}
