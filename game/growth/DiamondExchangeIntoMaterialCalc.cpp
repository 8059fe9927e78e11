/*
 * Prices the materials a role upgrade still lacks in diamonds and carries out the purchase on a
 * wallet. Offer turns the shortfalls into one total through PriceOf, and Buy applies that offer
 * completely or not at all.
 */
#include "growth/DiamondExchangeIntoMaterialCalc.h"

#include <algorithm>

#include "data/CiPlayerRoleGrowth.h"
#include "data/TablePlayerRoleGrowthExchange.h"

DiamondExchangeIntoMaterialCalc::DiamondExchangeIntoMaterialCalc(
    std::vector<const CiPlayerRoleGrowthExchange*> sortedRows)
    : rows_(std::move(sortedRows)) {}

DiamondExchangeIntoMaterialCalc DiamondExchangeIntoMaterialCalc::FromTable() {
  return DiamondExchangeIntoMaterialCalc(TablePlayerRoleGrowthExchange::GetInstance()->SortedRows());
}

int DiamondExchangeIntoMaterialCalc::PriceOf(int which, int missing) const {
  if (missing <= 0) return 0;
  // The first row whose inclusive range holds the amount gives a flat price, not a unit price: a
  // range of 1 to 10 at 5 diamonds charges 5 for 7 missing. A zero bound means the row has no
  // range for this material.
  for (const CiPlayerRoleGrowthExchange* row : rows_) {
    const int low = which == 1 ? row->Material1Range1 : row->Material2Range1;
    const int high = which == 1 ? row->Material1Range2 : row->Material2Range2;
    if (low == 0 || high == 0) continue;
    if (low <= missing && missing <= high) return which == 1 ? row->DiamondsForMaterial1 : row->DiamondsForMaterial2;
  }
  return -1;
}

MaterialOffer DiamondExchangeIntoMaterialCalc::Offer(const CiPlayerRoleGrowth& row, int material1,
                                                     int material2) const {
  MaterialOffer offer;
  // Needing 30 and holding 12 leaves 18 missing; a surplus counts as 0.
  offer.missing1 = std::max(0, row.Material1 - material1);
  offer.missing2 = std::max(0, row.Material2 - material2);
  const int d1 = PriceOf(1, offer.missing1);
  const int d2 = PriceOf(2, offer.missing2);
  offer.priced = d1 >= 0 && d2 >= 0;
  offer.price = offer.priced ? d1 + d2 : 0;
  return offer;
}

DiamondExchangeIntoMaterialCalc::BuyResult DiamondExchangeIntoMaterialCalc::Buy(const MaterialOffer& offer,
                                                                                MaterialWallet& wallet) {
  if (!offer.Needed()) return BuyResult::NothingToBuy;
  // Tested before the balance, because an unpriced offer carries price 0 and would pass as
  // affordable.
  if (!offer.priced) return BuyResult::NotSold;
  if (wallet.diamonds < offer.price) return BuyResult::TooFewDiamonds;
  wallet.diamonds -= offer.price;
  wallet.material1 += offer.missing1;
  wallet.material2 += offer.missing2;
  return BuyResult::Bought;
}
