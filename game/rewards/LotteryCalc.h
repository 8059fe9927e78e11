#pragma once
// The lottery's draw. A Loot row names a bonus group per slot (1 to 12);
// each group is a list of prizes with cumulative rates out of 1000. Every
// slot gets a primary prize and a substitute drawn among the group's
// currencies only, which replaces a role the player already owns.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rewards/LotteryRetItem.h"

struct CiLootBonus;

class LotteryCalc {
 public:
  // A uniform integer in [0, n); the game's generator unless replaced.
  using Roll = std::function<long(long n)>;

  LotteryCalc();
  ~LotteryCalc();
  LotteryCalc(const LotteryCalc&) = delete;
  LotteryCalc& operator=(const LotteryCalc&) = delete;

  // Draws every non-empty slot of the Loot row (a missing row draws nothing;
  // every slot then reads "None").
  void Exc(const std::string& lootId);
  // The prize of the slot: the primary, or the substitute when the primary
  // is a role the profile owns.
  LotteryRetItem Extract(const std::string& slot) const;
  const LotteryRetItem& GetPrimary(const std::string& slot) const;
  const LotteryRetItem& GetSubstitute(const std::string& slot) const;
  bool HasSlot(const std::string& slot) const;

  void SetRoll(Roll roll);

  // The draws on their own (tests): the primary draw of a group with the
  // roll x in [0, 1000), and the substitute draw with its own roll.
  static LotteryRetItem GetLoct1(const std::string& group, long x);
  static LotteryRetItem GetLoct2(const std::string& group, const Roll& roll);
  // "1".."4" -> "Diamond", "Gold", "GrowthMaterial1", "GrowthMaterial2";
  // "" for any other item id.
  static std::string CurrencyName(const std::string& itemId);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
