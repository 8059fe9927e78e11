#pragma once
// The first run's demo level: it is played with heroes lent by the General
// setting "DemoLevelShowRoles", and the player's own roles come back when
// it ends (or is left from the pause window).
#include "common/Singleton.h"
#include "player/UserData.h"

class CtrlDemoLevel {
 public:
  static constexpr const char* kLevelId = "Demo";

  // Keeps the player's owned roles and selection, lends the demo's roles
  // (owned and selected) and starts the level "Demo". False when the level
  // did not start; the player's roles are then put back at once.
  static bool EnterDemoLevel();
  // After a level while the first run lasts: the first run is over, the
  // owned roles are the General "OwnedPlayerRoles" again, the selection is
  // the player's own among them (every owned role when none is left), and
  // the profile is saved. Nothing when the first run is already over.
  static void RestoreRoles();

  // The copies taken when the demo was entered (tests).
  const UserData::RoleMap& GetSavedOwnedRoles() const { return m_OwnedRoles; }
  const UserData::IdSet& GetSavedSelectedNames() const { return m_SelectedNames; }
  bool HasSaved() const { return m_Saved; }

 private:
  UserData::RoleMap m_OwnedRoles;
  UserData::IdSet m_SelectedNames;
  bool m_Saved = false;
};
