#pragma once
// What growth materials a role's next grade still needs, and their price in
// diamonds. Plain functions over the profile's numbers and the table rows,
// so the growth windows, the tool and tests share one rule.
#include <vector>

struct CiPlayerRoleGrowth;
struct CiPlayerRoleGrowthExchange;

// The missing amounts of a grade row and what they cost.
struct MaterialOffer {
  int missing1 = 0;
  int missing2 = 0;
  int price = 0;
  // Every missing amount lies in some price range. An amount no range
  // covers is never sold (it would otherwise be free).
  bool priced = true;

  bool Needed() const { return missing1 > 0 || missing2 > 0; }
};

// The profile's holdings that a purchase changes.
struct MaterialWallet {
  int diamonds = 0;
  int material1 = 0;
  int material2 = 0;
};

class DiamondExchangeIntoMaterialCalc {
 public:
  // The rows in the order prices are looked up in (ascending numeric id).
  explicit DiamondExchangeIntoMaterialCalc(std::vector<const CiPlayerRoleGrowthExchange*> sortedRows);
  // The process-wide exchange table's rows.
  static DiamondExchangeIntoMaterialCalc FromTable();

  // The price of `missing` of material 1 or 2 (which = 1 or 2): the first
  // row whose range (both bounds non-zero) holds it; -1 when none does.
  // Nothing missing costs 0.
  int PriceOf(int which, int missing) const;
  MaterialOffer Offer(const CiPlayerRoleGrowth& row, int material1, int material2) const;

  enum class BuyResult { Bought, NothingToBuy, NotSold, TooFewDiamonds };
  // Spends the price and adds the missing amounts; anything but Bought
  // leaves the wallet as it was.
  static BuyResult Buy(const MaterialOffer& offer, MaterialWallet& wallet);

 private:
  std::vector<const CiPlayerRoleGrowthExchange*> rows_;
};
