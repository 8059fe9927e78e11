#pragma once
// The player's profile: progress, currencies, roles and switches. One per
// process (Singleton<UserData>); read once while loading, saved whole by the
// feature that changed it. Setters never save.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "common/Singleton.h"
#include "player/RoleInfo.h"

struct PlayerStartValues;

struct ScrollPosition {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const ScrollPosition&) const = default;
};

class UserData {
 public:
  using RoleMap = std::unordered_map<std::string, RoleInfo>;
  using IdSet = std::unordered_set<std::string>;
  using KvMap = std::unordered_map<std::string, std::string>;

  UserData();
  ~UserData();
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  // "defualt_user.txt" in the data directory. Save returns false (and keeps
  // the values in memory) when the file cannot be written.
  void Load();
  bool Save();

  // The start values of a new profile (before the file is read).
  void ApplyStartValues(const PlayerStartValues& general);
  // The roles of a new profile from the General settings' "OwnedPlayerRoles".
  static RoleMap RolesFromGeneral(const std::unordered_map<std::string, std::string>& rolesToGrades);

  // The end of the opening demo: the lent roles are replaced by the given
  // ones, the first run is over, and both reach the disk in one save.
  bool FinishFirstRun(const RoleMap& ownedRoles);

  void SetFirstRun(bool v);
  bool GetFirstRun() const;
  void SetCurrentLevel(const std::string& levelId);
  const std::string& GetCurrentLevel() const;
  void SetPassedLevels(const IdSet& levels);
  const IdSet& GetPassedLevels() const;
  void SetUnlockedLevels(const IdSet& levels);
  const IdSet& GetUnlockedLevels() const;
  void SetOwnedRoles(const RoleMap& roles);
  const RoleMap& GetOwnedRoles() const;
  void SetSelectedRoleNames(const IdSet& names);
  const IdSet& GetSelectedRoleNames() const;
  // For this launch only (a level started straight from the command line or
  // by the runner): every owned role fights. The saved selection stays as
  // the player left it and is what a save writes.
  void SetEveryOwnedRoleFights(bool on);
  bool GetEveryOwnedRoleFights() const;
  // The roles a level puts on its stage: the selection, or every owned role.
  IdSet GetFightingRoleNames() const;
  void SetGolds(int v);
  int GetGolds() const;
  void SetDiamonds(int v);
  int GetDiamonds() const;
  // Also stored under "LIFE_NUM" / "LIFE_NUM_MAX_VALUE" for the host, unless
  // this profile is only being inspected (SetHostMirror(false)).
  void SetHostMirror(bool on);
  void SetEnergy(int v);
  int GetEnergy() const;
  void SetEnergyMax(int v);
  int GetEnergyMax() const;
  void SetGrowthMaterial1(int v);
  int GetGrowthMaterial1() const;
  void SetGrowthMaterial2(int v);
  int GetGrowthMaterial2() const;
  void SetLotteryChance(int v);
  int GetLotteryChance() const;
  void SetMusicEnabled(bool v);
  bool GetMusicEnabled() const;
  void SetSoundEnabled(bool v);
  bool GetSoundEnabled() const;
  void SetSelectedMap(int v);
  int GetSelectedMap() const;
  void SetWorldMapScrollPosition(const ScrollPosition& p);
  const ScrollPosition& GetWorldMapScrollPosition() const;
  void SetKvs(const KvMap& kvs);
  const KvMap& GetKvs() const;

  // The debug console's trial values: the getters answer with them, but Save
  // writes the profile's own values, so a later save (of a sound switch, a
  // purchase) never stores them. The normal setter of the same value drops
  // its override. They end with the process.
  void SetConsoleCurrentLevel(const std::string& levelId);
  void SetConsoleOwnedRoles(const RoleMap& roles);
  void ClearConsoleOverrides();
  bool HasConsoleOverrides() const;
  // What Save writes.
  const std::string& GetSavedCurrentLevel() const;
  const RoleMap& GetSavedOwnedRoles() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};
