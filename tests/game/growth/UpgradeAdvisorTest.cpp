/*
 * Checks which owned hero the advisor recommends for a coming level and how it spends growth
 * material on one. SetUp fills the shared role and growth tables and the profile singleton with
 * three heroes, one per colour. The cases then vary the level or the material stock and read the
 * outcome back from the advisor and the profile. The tables are process-wide, so TearDown empties
 * them again.
 */
#include <gtest/gtest.h>

#include "../player/PlayerTestSupport.h"
#include "data/CiLevel.h"
#include "data/CiPlayerRoleGrowth.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleGrowth.h"
#include "growth/UpgradeAdvisor.h"
#include "player/PlayerSupport.h"
#include "player/UserData.h"

namespace {

class UpgradeAdvisorTest : public playertest::PlayerDirTest {
 protected:
  void SetUp() override {
    PlayerDirTest::SetUp();
    auto* roles = TablePlayerRole::GetInstance();
    roles->clear();
    auto* growth = TablePlayerRoleGrowth::GetInstance();
    growth->clear();
    for (auto [id, colour] : {std::pair{"PlayerRoleTiger", "Red"}, {"PlayerRoleFrog", "Green"}, {"PlayerRoleOwl", "Blue"}}) {
      CiPlayerRole row;
      row.Id = id;
      row.Color = colour;
      roles->emplace(row.Id, row);
      for (int g = 1; g <= 3; ++g) {
        CiPlayerRoleGrowth grade;
        grade.Id = TablePlayerRoleGrowth::RowId(id, g);
        grade.Grade = g;
        // The row of a grade holds the price of leaving it: 10 takes a hero from grade 1 to 2, and
        // 20 from 2 to 3.
        grade.Material1 = 10 * g;
        growth->emplace(grade.Id, grade);
      }
    }
    profile = Singleton<UserData>::GetInstance();
    profile->ApplyStartValues(PlayerSupport::General());
    profile->SetOwnedRoles({{"PlayerRoleTiger", RoleInfo("PlayerRoleTiger", 2)},
                            {"PlayerRoleFrog", RoleInfo("PlayerRoleFrog", 1)},
                            {"PlayerRoleOwl", RoleInfo("PlayerRoleOwl", 1)}});
    // The weights in the cases follow this order, so {10, 40, 30} makes green the most frequent.
    level.EliminationIds = {"EliminationRed", "EliminationGreen", "EliminationBlue"};
  }
  void TearDown() override {
    TablePlayerRole::GetInstance()->clear();
    TablePlayerRoleGrowth::GetInstance()->clear();
    PlayerDirTest::TearDown();
  }
  UserData* profile = nullptr;
  CiLevel level;
};

TEST_F(UpgradeAdvisorTest, TheNextLevelsTargetsThenItsColoursThenTheWeakerHero) {
  struct Case {
    std::vector<std::string> targets;
    std::vector<int> values, weights;
    std::string hero;
  } cases[] = {
      {{"EliminationRed"}, {5}, {10, 30, 30}, "PlayerRoleTiger"},  // a target of its colour wins
      {{"Enemy"}, {2}, {10, 40, 30}, "PlayerRoleFrog"},            // then the most frequent colour
      {{"Enemy"}, {2}, {30, 30, 30}, "PlayerRoleFrog"},            // then the lower grade, then the id
      {{"Enemy"}, {2}, {0, 0, 0}, ""},                             // no colour the heroes have
  };
  for (const Case& c : cases) {
    level.TargetNames = c.targets;
    level.TargetValues = c.values;
    level.EliminationAppearingProbabilities = c.weights;
    EXPECT_EQ(UpgradeAdvisor::MostUsefulRole(level), c.hero) << c.weights[1];
  }
}

TEST_F(UpgradeAdvisorTest, SpendsWhileTheMaterialsPayAndStopsAtTheCap) {
  profile->SetGrowthMaterial1(35);
  EXPECT_EQ(UpgradeAdvisor::SpendOn("PlayerRoleFrog"), 2);  // 10 + 20; 5 left, and 3 is the highest grade
  EXPECT_EQ(profile->GetGrowthMaterial1(), 5);
  EXPECT_EQ(UpgradeAdvisor::GradesText(), "Frog 3, Owl 1, Tiger 2");
  // Owl's first step costs 10 and only 5 are left.
  EXPECT_EQ(UpgradeAdvisor::SpendOn("PlayerRoleOwl"), 0);
  // Emptying the roles in memory first makes the grade below come from the saved profile.
  profile->SetOwnedRoles({});
  profile->Load();
  EXPECT_EQ(profile->GetOwnedRoles().at("PlayerRoleFrog").Grade, 3) << "each step saved";
}

}  // namespace
