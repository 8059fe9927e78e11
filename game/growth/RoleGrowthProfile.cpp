/*
 * Applies growth purchases and grade changes to the player's profile in memory, then writes it out
 * once. Conditions are checked before the first setter runs, so a refusal leaves the profile
 * untouched.
 */
#include "growth/RoleGrowthProfile.h"

#include "common/InformationBox.h"
#include "player/UserData.h"

namespace {
bool SaveProfile(UserData* profile) {
  if (profile->Save()) return true;
  InformationBox::Show("the profile could not be saved after a role's growth");
  return false;
}
}  // namespace

bool RoleGrowthProfile::CommitUpgrade(const std::string& roleId, int newGrade, int material1Cost,
                                      int material2Cost) {
  UserData* profile = Singleton<UserData>::GetInstance();
  // Works on a copy of the map; the new grade reaches the profile only through SetOwnedRoles
  // below.
  UserData::RoleMap roles = profile->GetOwnedRoles();
  auto it = roles.find(roleId);
  if (it == roles.end()) return false;
  if (profile->GetGrowthMaterial1() < material1Cost || profile->GetGrowthMaterial2() < material2Cost) return false;
  it->second.Grade = newGrade;
  profile->SetGrowthMaterial1(profile->GetGrowthMaterial1() - material1Cost);
  profile->SetGrowthMaterial2(profile->GetGrowthMaterial2() - material2Cost);
  profile->SetOwnedRoles(roles);
  // The result is not passed on: true means the upgrade holds in memory, even when writing it
  // failed.
  SaveProfile(profile);
  return true;
}

bool RoleGrowthProfile::CommitGrade(const std::string& roleId, int grade) {
  return CommitUpgrade(roleId, grade, 0, 0);
}

DiamondExchangeIntoMaterialCalc::BuyResult RoleGrowthProfile::BuyOffer(const MaterialOffer& offer) {
  UserData* profile = Singleton<UserData>::GetInstance();
  // Buy changes only this local wallet. The profile receives the new amounts after Bought; other
  // results return before a setter or a save.
  MaterialWallet wallet{profile->GetDiamonds(), profile->GetGrowthMaterial1(), profile->GetGrowthMaterial2()};
  const auto result = DiamondExchangeIntoMaterialCalc::Buy(offer, wallet);
  if (result != DiamondExchangeIntoMaterialCalc::BuyResult::Bought) return result;
  profile->SetDiamonds(wallet.diamonds);
  profile->SetGrowthMaterial1(wallet.material1);
  profile->SetGrowthMaterial2(wallet.material2);
  SaveProfile(profile);
  return result;
}
