/*
 * Holds one player's profile in a single Impl block and passes loading and saving on to
 * DaUserData. The current level and the owned roles have two layers: the profile's own value and
 * an optional console value that the normal getter prefers. Setting the profile's value drops the
 * console one, while the GetSaved getters look past it. Energy and its maximum are also copied to
 * settings as they are set, as long as the mirror is on.
 */
#include "player/UserData.h"

#include <optional>

#include "player/DaUserData.h"
#include "player/PlayerSupport.h"
#include "player/SaveTextHelper.h"

// These defaults stand until a load, the start values or a setter replaces them. The setters store
// what they are given without a range check, so keeping gold from going negative or energy within
// its maximum is up to the caller.
struct UserData::Impl {
  bool firstRun = true;
  ScrollPosition scroll;
  IdSet selectedRoles{"PlayerRoleTiger"};
  RoleMap ownedRoles;
  std::string currentLevel = "1";
  IdSet passedLevels;
  IdSet unlockedLevels;
  int energy = 10;
  int energyMax = 10;
  int gold = 0;
  int diamonds = 0;
  int growthMaterial1 = 999999;
  int growthMaterial2 = 999999;
  int lotteryChance = 0;
  bool musicEnabled = true;
  bool soundEnabled = true;
  int selectedMap = 0;
  KvMap kvs;
  bool hostMirror = true;
  bool everyOwnedRoleFights = false;
  // No value means no override. An empty string or an empty map is still an override, and the
  // getter then answers with it.
  std::optional<std::string> consoleLevel;
  std::optional<RoleMap> consoleRoles;

  // A fresh profile owns these five roles at grade 1. The default selection, PlayerRoleTiger, is
  // among them.
  Impl() {
    for (const char* id : {"PlayerRoleFox", "PlayerRoleBear", "PlayerRoleSquirrel", "PlayerRoleTiger", "PlayerRoleKoala"})
      ownedRoles.emplace(id, RoleInfo(id, 1));
  }
};

UserData::UserData() : impl_(std::make_shared<Impl>()) {}
UserData::~UserData() = default;

void UserData::Load() { DaUserData::Load(*this); }
bool UserData::Save() { return DaUserData::Save(*this); }

UserData::RoleMap UserData::RolesFromGeneral(const std::unordered_map<std::string, std::string>& rolesToGrades) {
  RoleMap roles;
  // The grade arrives as text: "PlayerRoleFox" with "3" becomes a role entry of grade 3.
  for (const auto& [id, grade] : rolesToGrades) roles.emplace(id, RoleInfo(id, SaveTextHelper::ToInt(grade.c_str())));
  return roles;
}

// Goes through the setters, so energy and its maximum also reach the settings while the mirror is
// on, and a console override of the roles is dropped. Levels, selection and switches stay as they
// are.
void UserData::ApplyStartValues(const PlayerStartValues& general) {
  SetGolds(general.Gold);
  SetDiamonds(general.Diamond);
  SetEnergy(general.EnergyCurrent);
  SetEnergyMax(general.EnergyMax);
  SetGrowthMaterial1(general.GrowthMaterial1);
  SetGrowthMaterial2(general.GrowthMaterial2);
  SetOwnedRoles(RolesFromGeneral(general.OwnedPlayerRoles));
}

// Save comes last so that the roles and the flag go out together. When it returns false, memory
// has already changed: the first run stays over and the new roles stay in place.
bool UserData::FinishFirstRun(const RoleMap& ownedRoles) {
  impl_->ownedRoles = ownedRoles;
  impl_->consoleRoles.reset();
  impl_->firstRun = false;
  return Save();
}

void UserData::SetFirstRun(bool v) { impl_->firstRun = v; }
bool UserData::GetFirstRun() const { return impl_->firstRun; }
void UserData::SetCurrentLevel(const std::string& levelId) {
  impl_->currentLevel = levelId;
  impl_->consoleLevel.reset();
}
// The reference points into the override while there is one, so it ends with SetCurrentLevel or
// ClearConsoleOverrides. Copy the text if it is needed beyond those calls.
const std::string& UserData::GetCurrentLevel() const {
  return impl_->consoleLevel ? *impl_->consoleLevel : impl_->currentLevel;
}
void UserData::SetPassedLevels(const IdSet& levels) { impl_->passedLevels = levels; }
const UserData::IdSet& UserData::GetPassedLevels() const { return impl_->passedLevels; }
void UserData::SetUnlockedLevels(const IdSet& levels) { impl_->unlockedLevels = levels; }
const UserData::IdSet& UserData::GetUnlockedLevels() const { return impl_->unlockedLevels; }
void UserData::SetOwnedRoles(const RoleMap& roles) {
  // Copied before the reset, because the argument may be the very reference GetOwnedRoles gave out
  // from the override.
  impl_->ownedRoles = roles;
  impl_->consoleRoles.reset();
}
const UserData::RoleMap& UserData::GetOwnedRoles() const {
  return impl_->consoleRoles ? *impl_->consoleRoles : impl_->ownedRoles;
}
void UserData::SetSelectedRoleNames(const IdSet& names) { impl_->selectedRoles = names; }
const UserData::IdSet& UserData::GetSelectedRoleNames() const { return impl_->selectedRoles; }
void UserData::SetEveryOwnedRoleFights(bool on) { impl_->everyOwnedRoleFights = on; }
bool UserData::GetEveryOwnedRoleFights() const { return impl_->everyOwnedRoleFights; }
UserData::IdSet UserData::GetFightingRoleNames() const {
  // The selection is returned as it stands, without checking that its roles are owned. The other
  // path reads GetOwnedRoles, so console roles fight too.
  if (!impl_->everyOwnedRoleFights) return impl_->selectedRoles;
  IdSet names;
  for (auto& [id, role] : GetOwnedRoles()) names.insert(id);
  return names;
}
void UserData::SetGolds(int v) { impl_->gold = v; }
int UserData::GetGolds() const { return impl_->gold; }
void UserData::SetDiamonds(int v) { impl_->diamonds = v; }
int UserData::GetDiamonds() const { return impl_->diamonds; }

// Takes effect from the next SetEnergy or SetEnergyMax; switching it on does not store the values
// already held.
void UserData::SetHostMirror(bool on) { impl_->hostMirror = on; }

void UserData::SetEnergy(int v) {
  impl_->energy = v;
  if (impl_->hostMirror) PlayerSupport::StoreSetting("LIFE_NUM", v);
}
int UserData::GetEnergy() const { return impl_->energy; }

void UserData::SetEnergyMax(int v) {
  impl_->energyMax = v;
  if (impl_->hostMirror) PlayerSupport::StoreSetting("LIFE_NUM_MAX_VALUE", v);
}
int UserData::GetEnergyMax() const { return impl_->energyMax; }

void UserData::SetGrowthMaterial1(int v) { impl_->growthMaterial1 = v; }
int UserData::GetGrowthMaterial1() const { return impl_->growthMaterial1; }
void UserData::SetGrowthMaterial2(int v) { impl_->growthMaterial2 = v; }
int UserData::GetGrowthMaterial2() const { return impl_->growthMaterial2; }
void UserData::SetLotteryChance(int v) { impl_->lotteryChance = v; }
int UserData::GetLotteryChance() const { return impl_->lotteryChance; }
void UserData::SetMusicEnabled(bool v) { impl_->musicEnabled = v; }
bool UserData::GetMusicEnabled() const { return impl_->musicEnabled; }
void UserData::SetSoundEnabled(bool v) { impl_->soundEnabled = v; }
bool UserData::GetSoundEnabled() const { return impl_->soundEnabled; }
void UserData::SetSelectedMap(int v) { impl_->selectedMap = v; }
int UserData::GetSelectedMap() const { return impl_->selectedMap; }
void UserData::SetWorldMapScrollPosition(const ScrollPosition& p) { impl_->scroll = p; }
const ScrollPosition& UserData::GetWorldMapScrollPosition() const { return impl_->scroll; }
void UserData::SetKvs(const KvMap& kvs) { impl_->kvs = kvs; }
const UserData::KvMap& UserData::GetKvs() const { return impl_->kvs; }

void UserData::SetConsoleCurrentLevel(const std::string& levelId) { impl_->consoleLevel = levelId; }
void UserData::SetConsoleOwnedRoles(const RoleMap& roles) { impl_->consoleRoles = roles; }
void UserData::ClearConsoleOverrides() {
  impl_->consoleLevel.reset();
  impl_->consoleRoles.reset();
}
bool UserData::HasConsoleOverrides() const { return impl_->consoleLevel || impl_->consoleRoles; }
const std::string& UserData::GetSavedCurrentLevel() const { return impl_->currentLevel; }
const UserData::RoleMap& UserData::GetSavedOwnedRoles() const { return impl_->ownedRoles; }
