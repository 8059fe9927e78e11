/*
 * Draws the prizes of a loot row and keeps them until the next draw. For each slot with a group,
 * Exc makes two separate draws: GetLoct1 over all the group's rows and GetLoct2 over its
 * currencies alone. Extract chooses between them when asked, by the roles owned at that moment, so
 * a role gained after Exc still counts. A roll given to SetRoll is used from the next Exc on.
 */
#include "rewards/LotteryCalc.h"

#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "data/TableLoot.h"
#include "data/TableLootBonus.h"
#include "data/TableLootItem.h"
#include "player/UserData.h"

struct LotteryCalc::Impl {
  std::map<std::string, LotteryRetItem> primary;
  std::map<std::string, LotteryRetItem> substitute;
  Roll roll;
};

namespace {
LotteryRetItem Empty() {
  LotteryRetItem r;
  r.name = "Empty";
  return r;
}

// The getters return references, so the answer for an undrawn slot has to outlive the call.
const LotteryRetItem& None() {
  static const LotteryRetItem none;
  return none;
}

long GameRoll(long n) { return GameRandom::NextBelow(n); }
}  // namespace

LotteryCalc::LotteryCalc() : impl_(std::make_unique<Impl>()) {}
LotteryCalc::~LotteryCalc() = default;

void LotteryCalc::SetRoll(Roll roll) { impl_->roll = std::move(roll); }

std::string LotteryCalc::CurrencyName(const std::string& itemId) {
  if (itemId == "1") return "Diamond";
  if (itemId == "2") return "Gold";
  if (itemId == "3") return "GrowthMaterial1";
  if (itemId == "4") return "GrowthMaterial2";
  return {};
}

LotteryRetItem LotteryCalc::GetLoct1(const std::string& group, long x) {
  std::vector<const CiLootBonus*> rows = TableLootBonus::GetInstance()->Group(group);
  const CiLootBonus* row = TableLootBonus::Pick(rows, static_cast<int>(x));
  if (row == nullptr) return Empty();
  LotteryRetItem r = Empty();
  r.icon = row->Icon;
  const std::string currency = CurrencyName(row->ItemID);
  if (!currency.empty()) {
    r.name = currency;
    r.count = row->Num;
    return r;
  }
  const CiLootItem* item = TableLootItem::GetInstance()->Find(row->ItemID);
  // An item that leads to no role gives "Empty", though the row's icon stays set.
  if (item == nullptr || item->OriginID.empty()) return r;
  r.name = item->OriginID;
  r.count = 1;
  return r;
}

LotteryRetItem LotteryCalc::GetLoct2(const std::string& group, const Roll& roll) {
  std::vector<const CiLootBonus*> rows = TableLootBonus::GetInstance()->Group(group);
  // Weights are the steps between cumulative rates. A rate that does not
  // rise gives its row no weight rather than a negative one, which would
  // shift every later row and could make the range exceed 1000.
  struct Weighted {
    const CiLootBonus* row;
    long weight;
  };
  std::vector<Weighted> kept;
  long removed = 0;
  long previous = 0;
  for (const CiLootBonus* row : rows) {
    long weight = row->Rate - previous;
    if (weight < 0) weight = 0;
    // Only a higher rate moves the mark: rates 300, 200, 500 give the weights 300, 0, 200.
    if (row->Rate > previous) previous = row->Rate;
    if (CurrencyName(row->ItemID).empty()) {
      removed += weight;
    } else {
      kept.push_back({row, weight});
    }
  }
  // Take rates 300 (currency), 500 (role) and 1000 (currency). The weights are 300, 200 and 500,
  // the role's 200 is removed, and the roll is below 800: 0 to 299 wins the first currency, 300 to
  // 799 the second. With a last rate of 900, rolls 700 to 799 would win nothing.
  const long range = 1000 - removed;
  if (range <= 0 || !roll) return Empty();
  const long x = roll(range);
  long sum = 0;
  for (const Weighted& w : kept) {
    if (w.weight > 0 && x >= sum && x < sum + w.weight) {
      LotteryRetItem r;
      r.name = CurrencyName(w.row->ItemID);
      r.count = w.row->Num;
      r.icon = w.row->Icon;
      return r;
    }
    sum += w.weight;
  }
  return Empty();
}

void LotteryCalc::Exc(const std::string& lootId) {
  // Cleared before the lookup, so an unknown id does not leave the previous prizes standing.
  impl_->primary.clear();
  impl_->substitute.clear();
  const CiLoot* row = TableLoot::GetInstance()->Find(lootId);
  if (row == nullptr) return;
  Roll roll = impl_->roll ? impl_->roll : Roll(GameRoll);
  for (int n = 1; n <= CiLoot::kSlots; ++n) {
    const std::string& group = row->BonusIdOfSlot(n);
    if (group.empty()) continue;
    const std::string slot = std::to_string(n);
    // The primary roll comes first, which matters to a scripted roll. The substitute is drawn even
    // if it is never used, because ownership is settled only in Extract.
    impl_->primary[slot] = GetLoct1(group, roll(1000));
    impl_->substitute[slot] = GetLoct2(group, roll);
  }
}

bool LotteryCalc::HasSlot(const std::string& slot) const { return impl_->primary.count(slot) != 0; }

const LotteryRetItem& LotteryCalc::GetPrimary(const std::string& slot) const {
  auto it = impl_->primary.find(slot);
  return it == impl_->primary.end() ? None() : it->second;
}

const LotteryRetItem& LotteryCalc::GetSubstitute(const std::string& slot) const {
  auto it = impl_->substitute.find(slot);
  return it == impl_->substitute.end() ? None() : it->second;
}

LotteryRetItem LotteryCalc::Extract(const std::string& slot) const {
  const LotteryRetItem& primary = GetPrimary(slot);
  if (!primary.IsPrize()) return primary;
  const bool currency = primary.name == "Diamond" || primary.name == "Gold" || primary.name == "GrowthMaterial1" ||
                        primary.name == "GrowthMaterial2";
  // Roles from a console override count as owned here. The substitute can itself be "Empty".
  if (!currency && Singleton<UserData>::GetInstance()->GetOwnedRoles().count(primary.name) != 0) {
    return GetSubstitute(slot);
  }
  return primary;
}
