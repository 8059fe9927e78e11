/*
 * Turns a daily sign-in or a slot machine roll into credits on the profile and a single commit to
 * disk. Both claims first change the shared UserData, UserDataKv and timer singletons in memory,
 * then add their text to a SaveJournal and commit it. The order matters: the text is built at the
 * moment of adding, so a credit made later would be missing from the saved change.
 */
#include "rewards/RewardClaim.h"

#include "common/GameClock.h"
#include "common/Singleton.h"
#include "data/CiDailyReward.h"
#include "player/CountdownTimer.h"
#include "player/DaUserData.h"
#include "player/EnergyUnlimited.h"
#include "player/SaveJournal.h"
#include "player/SaveTextHelper.h"
#include "player/SignIn.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "rewards/ObtainItem.h"

namespace {
void AddProfile(SaveJournal& journal) {
  journal.Add(m_FileNameUserData, DaUserData::ToText(*Singleton<UserData>::GetInstance()));
}
void AddStore(SaveJournal& journal, UserDataKv& kv) { journal.Add("user_data_kv.txt", UserDataKv::ToText(kv.GetAll())); }
void AddTimer(SaveJournal& journal, const char* fileName, const CountdownTimer& timer) {
  journal.Add(fileName, CountdownTimer::ToText(timer.GetLeftSeconds(), timer.GetTime()));
}
}  // namespace

int RewardClaim::SignInCount(UserDataKv& kv) { return SaveTextHelper::ToInt(kv.GetVal("SignInCount").c_str()); }

int RewardClaim::DayInPlay(int signInCount, bool signedToday) {
  // Today's sign-in is taken off the count, so a day just signed stays the day in play: 8 with
  // today signed gives 7 % 7 = 0, while 8 unsigned gives 8 % 7 = 1. The wider type keeps the
  // lowest int minus one from overflowing.
  const long long d = static_cast<long long>(signInCount) - (signedToday ? 1 : 0);
  return d < 0 ? 0 : static_cast<int>(d % 7);
}

RewardClaim::DayResult RewardClaim::ClaimDay(const CiDailyReward& row, bool offerRole) {
  DayResult result;
  UserDataKv& kv = *Singleton<UserDataKv>::GetInstance();
  // The sign-in is the guard: a day is given only when it was recorded now.
  if (!SignIn().Record(kv)) return result;
  result.claimed = true;
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetGolds(profile->GetGolds() + row.Gold);
  profile->SetDiamonds(profile->GetDiamonds() + row.Diamond);
  profile->SetGrowthMaterial1(profile->GetGrowthMaterial1() + row.GrowthMaterial1);
  profile->SetGrowthMaterial2(profile->GetGrowthMaterial2() + row.GrowthMaterial2);
  // An owned role leaves roleGiven false; the window relies on that flag to take the figure off
  // the day.
  if (offerRole && !row.PlayerRoleId.empty() && profile->GetOwnedRoles().count(row.PlayerRoleId) == 0) {
    ObtainItem::Credit(row.PlayerRoleId, 1);
    result.roleGiven = true;
  }
  SaveJournal journal;
  if (row.UnlimitedEnergy > 0) {
    // A new grant replaces whatever time was left.
    EnergyUnlimited* unlimited = Singleton<EnergyUnlimited>::GetInstance();
    // AddTimer writes the seconds left and the time together, so both are set before it.
    unlimited->SetLeftSeconds(row.UnlimitedEnergy);
    unlimited->SetTime(GameClock::Now());
    AddTimer(journal, EnergyUnlimited::FileName(), *unlimited);
  }
  AddProfile(journal);
  AddStore(journal, kv);
  // A failed commit leaves claimed true and the credits in memory; saved alone tells the caller.
  result.saved = journal.Commit();
  return result;
}

int RewardClaim::PrizeTypeOf(const std::string& name) {
  // The index is the returned type, so this order must match PrizeType: "Gold" sits at 1, which is
  // kGold.
  static const char* const names[] = {"Diamond", "Gold", "GrowupMaterial1", "GrowupMaterial2", "Energy"};
  for (int i = 0; i < 5; ++i)
    if (name == names[i]) return i;
  return -1;
}

bool RewardClaim::CreditPrize(int type, int count) {
  UserData* profile = Singleton<UserData>::GetInstance();
  switch (type) {
    case kDiamond: profile->SetDiamonds(profile->GetDiamonds() + count); return true;
    case kGold: profile->SetGolds(profile->GetGolds() + count); return true;
    case kGrowupMaterial1: profile->SetGrowthMaterial1(profile->GetGrowthMaterial1() + count); return true;
    case kGrowupMaterial2: profile->SetGrowthMaterial2(profile->GetGrowthMaterial2() + count); return true;
    case kEnergy: profile->SetEnergy(profile->GetEnergy() + count); return true;
    default: return false;
  }
}

bool RewardClaim::ClaimRoll(int type, int count, int coolDownSeconds) {
  UserDataKv& kv = *Singleton<UserDataKv>::GetInstance();
  TimeLimiterSlotMachine* limiter = Singleton<TimeLimiterSlotMachine>::GetInstance();
  // Start is handed the store as well as the cool-down, so the timer and the store are added to
  // the journal after it.
  limiter->Start(kv, coolDownSeconds);
  CreditPrize(type, count);
  SaveJournal journal;
  AddTimer(journal, TimeLimiterSlotMachine::FileName(), *limiter);
  AddStore(journal, kv);
  AddProfile(journal);
  return journal.Commit();
}
