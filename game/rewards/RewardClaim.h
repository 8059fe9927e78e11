#pragma once
// What the daily reward and the slot machine give the player, each claim
// saved as one change: the profile, the string store and the timer it
// touches reach the disk together or not at all (SaveJournal), so a kill at
// any moment never leaves a day signed without its prize, a prize without
// its day, or a roll's cool-down without its payout.
#include <string>

struct CiDailyReward;
class UserDataKv;

class RewardClaim {
 public:
  // "SignInCount" as a number (0 when empty or not a number).
  static int SignInCount(UserDataKv& kv);
  // The day in play, 0-6: (count - signed today) mod 7, a negative
  // difference counting as 0.
  static int DayInPlay(int signInCount, bool signedToday);

  struct DayResult {
    bool claimed = false;    // false: today was already signed, nothing given
    bool roleGiven = false;  // the day's role joined the player
    bool saved = false;      // the change reached the disk
  };
  // Signs today in and gives the row: its currencies and its unlimited
  // energy always, its role when `offerRole` and the player does not own it
  // yet. Gives nothing when the sign-in changed nothing (already signed
  // today, or the clock stands before the last sign-in).
  static DayResult ClaimDay(const CiDailyReward& row, bool offerRole);

  // The slot machine's prize types, by the tape items' "Type" names.
  enum PrizeType { kDiamond = 0, kGold = 1, kGrowupMaterial1 = 2, kGrowupMaterial2 = 3, kEnergy = 4 };
  // -1 for a name that is none of "Diamond", "Gold", "GrowupMaterial1",
  // "GrowupMaterial2", "Energy".
  static int PrizeTypeOf(const std::string& name);
  // Adds a prize to the profile (not saved); false for an unknown type.
  // Energy may go above the maximum: a prize is a gift, and recovery leaves
  // a full tank alone.
  static bool CreditPrize(int type, int count);
  // A paying roll: the cool-down starts, the use is counted and the prize
  // is credited, all saved as one. False when it could not be saved.
  static bool ClaimRoll(int type, int count, int coolDownSeconds);
};
