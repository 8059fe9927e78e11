/*
 * Checks the rules for paying for role upgrades and for buying missing materials with diamonds.
 * The first tests build their own rows and compare offers, purchases and upgrade decisions with
 * worked amounts. The fixture's tests fill the shared tables and the player's profile, commit a
 * change, spoil the values in memory and load the profile again to see what was saved.
 */
#include <gtest/gtest.h>

#include "../player/PlayerTestSupport.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/CiPlayerRoleGrowthExchange.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleGrowth.h"
#include "data/TablePlayerRoleGrowthExchange.h"
#include "growth/DiamondExchangeIntoMaterialCalc.h"
#include "growth/RoleGrowthProfile.h"
#include "growth/UpgradeTest.h"
#include "player/PlayerSupport.h"
#include "player/UserData.h"

namespace {

// For each material the lowest and highest missing amount the row covers, then its price in
// diamonds.
CiPlayerRoleGrowthExchange Exchange(std::string id, int lo1, int hi1, int d1, int lo2, int hi2, int d2) {
  return {std::move(id), lo1, hi1, d1, lo2, hi2, d2};
}

// The materials are what it costs to leave this grade, not to reach it.
CiPlayerRoleGrowth Grade(const std::string& role, int grade, int m1, int m2) {
  CiPlayerRoleGrowth row;
  row.Id = TablePlayerRoleGrowth::RowId(role, grade);
  row.Grade = grade;
  row.Material1 = m1;
  row.Material2 = m2;
  return row;
}

}  // namespace

TEST(DiamondExchange, OffersTheMissingAmountsAtTheFirstRangeInNumericIdOrder) {
  // "10" would win in text order; 9 comes first by number. The zero-bound
  // row "1" holds every amount but is skipped.
  auto r10 = Exchange("10", 1, 100, 999, 1, 100, 999);
  auto r9 = Exchange("9", 20, 40, 35, 1, 10, 7);
  auto r1 = Exchange("1", 0, 100, 1, 0, 100, 1);
  TablePlayerRoleGrowthExchange table;
  table.emplace("10", r10);
  table.emplace("9", r9);
  table.emplace("1", r1);
  DiamondExchangeIntoMaterialCalc calc(table.SortedRows());

  const CiPlayerRoleGrowth row = Grade("PlayerRoleTiger", 3, 100, 20);
  // Missing are 100 - 70 = 30 and, with 25 held against 20 needed, 0 rather than -5. Row "9"
  // covers 30 in its range 20 to 40 for 35 diamonds; its 7 for material 2 is not added, as none is
  // missing.
  MaterialOffer offer = calc.Offer(row, 70, 25);
  EXPECT_EQ(offer.missing1, 30);
  EXPECT_EQ(offer.missing2, 0);
  EXPECT_TRUE(offer.priced);
  EXPECT_EQ(offer.price, 35);

  // Diamonds first, then the two materials: 50 - 35 leaves 15.
  MaterialWallet wallet{50, 70, 25};
  EXPECT_EQ(DiamondExchangeIntoMaterialCalc::Buy(offer, wallet), DiamondExchangeIntoMaterialCalc::BuyResult::Bought);
  EXPECT_EQ(wallet.diamonds, 15);
  // What the upgrade then leaves: 70 + 30 - 100 and 25 - 20.
  EXPECT_EQ(wallet.material1 - row.Material1, 0);
  EXPECT_EQ(wallet.material2 - row.Material2, 5);
}

TEST(DiamondExchange, RefusesWhatItCannotPriceOrAfford) {
  TablePlayerRoleGrowthExchange table;
  table.emplace("1", Exchange("1", 1, 10, 10, 1, 5, 10));
  DiamondExchangeIntoMaterialCalc calc(table.SortedRows());
  using R = DiamondExchangeIntoMaterialCalc::BuyResult;
  struct Case {
    int need1, need2, have1, have2, diamonds;
    R result;
  } cases[] = {
      {10, 5, 5, 5, 100, R::Bought},          // 5 missing, in range
      {50, 0, 5, 0, 1000, R::NotSold},        // 45 missing lies beyond every range: never free
      {10, 5, 5, 5, 9, R::TooFewDiamonds},    // price 10
      {10, 5, 10, 5, 0, R::NothingToBuy},
  };
  for (const Case& c : cases) {
    MaterialOffer offer = calc.Offer(Grade("PlayerRoleTiger", 1, c.need1, c.need2), c.have1, c.have2);
    MaterialWallet wallet{c.diamonds, c.have1, c.have2};
    const MaterialWallet before = wallet;
    EXPECT_EQ(DiamondExchangeIntoMaterialCalc::Buy(offer, wallet), c.result) << c.need1 << "/" << c.have1;
    // A refused purchase must leave the wallet as it was.
    if (c.result != R::Bought) {
      EXPECT_EQ(wallet.diamonds, before.diamonds);
      EXPECT_EQ(wallet.material1, before.material1);
    }
  }
}

TEST(UpgradeTestRule, TheHighestGradeWithARowIsTheCap) {
  // Grade 3 has a row with a cost, yet being the highest it cannot be left even with 999 of both.
  // Grades 0 and 4 have no row at all.
  CiPlayerRoleGrowth g1 = Grade("R", 1, 10, 0), g2 = Grade("R", 2, 20, 5), g3 = Grade("R", 3, 30, 10);
  std::vector<const CiPlayerRoleGrowth*> grades{&g1, &g2, &g3};
  struct Case {
    int grade, m1, m2;
    bool can;
  } cases[] = {
      {1, 10, 0, true}, {1, 9, 0, false}, {2, 20, 5, true}, {2, 20, 4, false},
      {3, 999, 999, false},  // highest grade: never upgradeable
      {0, 999, 999, false},  {4, 999, 999, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UpgradeTest::CanUpgradeWith(grades, c.grade, c.m1, c.m2), c.can) << "grade " << c.grade;
}

class GrowthProfileTest : public playertest::PlayerDirTest {
 protected:
  void SetUp() override {
    PlayerDirTest::SetUp();
    auto* growth = TablePlayerRoleGrowth::GetInstance();
    growth->clear();
    // Two rows make grade 2 the cap: 30 and 10 pay for the step from grade 1 to 2.
    growth->emplace("PlayerRoleTiger_1", Grade("PlayerRoleTiger", 1, 30, 10));
    growth->emplace("PlayerRoleTiger_2", Grade("PlayerRoleTiger", 2, 60, 20));
    auto* roles = TablePlayerRole::GetInstance();
    roles->clear();
    CiPlayerRole tiger;
    tiger.Id = "PlayerRoleTiger";
    roles->emplace(tiger.Id, tiger);
    profile_ = Singleton<UserData>::GetInstance();
    // Comes before the setters below, which replace the start values that matter here.
    profile_->ApplyStartValues(PlayerSupport::General());
    profile_->SetOwnedRoles({{"PlayerRoleTiger", RoleInfo("PlayerRoleTiger", 1)}});
    profile_->SetGrowthMaterial1(50);
    profile_->SetGrowthMaterial2(60);
  }
  void TearDown() override {
    // The tables are singletons, so rows left behind would reach other tests.
    TablePlayerRoleGrowth::GetInstance()->clear();
    TablePlayerRole::GetInstance()->clear();
    PlayerDirTest::TearDown();
  }
  UserData* profile_ = nullptr;
};

TEST_F(GrowthProfileTest, AnUpgradeSpendsAndRaisesInOneSave) {
  EXPECT_TRUE(UpgradeTest::CanUpgrade("PlayerRoleTiger"));
  EXPECT_EQ(UpgradeTest::GetUpgradeable().count("PlayerRoleTiger"), 1u);
  // Takes the new grade and the two costs: 50 - 30 leaves 20 and 60 - 10 leaves 50, as read back
  // below.
  ASSERT_TRUE(RoleGrowthProfile::CommitUpgrade("PlayerRoleTiger", 2, 30, 10));
  EXPECT_FALSE(UpgradeTest::CanUpgrade("PlayerRoleTiger")) << "grade 2 is the highest";

  // What reached the disk: both the spending and the grade.
  profile_->SetGrowthMaterial1(0);
  profile_->SetOwnedRoles({});
  profile_->Load();
  EXPECT_EQ(profile_->GetGrowthMaterial1(), 20);
  EXPECT_EQ(profile_->GetGrowthMaterial2(), 50);
  EXPECT_EQ(profile_->GetOwnedRoles().at("PlayerRoleTiger").Grade, 2);

  // Costs nothing, so it is refused for the missing role alone; the next call is refused for its
  // price, 999 against 20 held.
  EXPECT_FALSE(RoleGrowthProfile::CommitUpgrade("PlayerRoleFrog", 2, 0, 0)) << "not owned";
  EXPECT_FALSE(RoleGrowthProfile::CommitUpgrade("PlayerRoleTiger", 3, 999, 0)) << "cannot pay";
  EXPECT_EQ(profile_->GetOwnedRoles().at("PlayerRoleTiger").Grade, 2);
}

TEST_F(GrowthProfileTest, AnExchangeIsSavedAtOnce) {
  MaterialOffer offer;
  offer.missing1 = 10;
  offer.price = 15;
  profile_->SetDiamonds(20);
  // Pays 20 - 15 = 5 diamonds and raises material 1 from 50 to 60.
  EXPECT_EQ(RoleGrowthProfile::BuyOffer(offer), DiamondExchangeIntoMaterialCalc::BuyResult::Bought);
  // Zeroed in memory, so the 5 read after Load comes from the save.
  profile_->SetDiamonds(0);
  profile_->Load();
  EXPECT_EQ(profile_->GetDiamonds(), 5);
  EXPECT_EQ(profile_->GetGrowthMaterial1(), 60);
}
