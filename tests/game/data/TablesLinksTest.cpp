// Particle descriptions read at load time, and the links between tables that
// are resolved once every table is in: rows the factories could not build are
// reported and left out.
#include <gtest/gtest.h>

#include <string>

#include "data/CsvLoader.h"
#include "data/CsvTableConvertParticle.h"
#include "data/TableAnimation.h"
#include "data/TableBorderSpecification.h"
#include "data/TableBullet.h"
#include "data/TableCheck.h"
#include "data/TableEffect.h"
#include "data/TableEnemy.h"
#include "data/TableEntity.h"
#include "data/TableLinks.h"
#include "data/TableParticle.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleAttack.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Points the file utilities at the fixture folder, so a relative path in a row, such as
// particles/sparkle.plist, is looked up under its tables/ directory, and empties the tables before
// and after each test. The links are resolved in shared table instances, so rows left by one test
// would otherwise be resolved and counted in the next. Both suites below are aliases of this
// class.
class TablesWithFixtures : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setContentRoot(std::string(QM_FIXTURES_DIR) + "/tables/");
    TableCheck::ClearTables();
  }
  void TearDown() override {
    TableCheck::ClearTables();
    engine::FileUtils::getInstance()->reset();
  }
};

// Builds keyed rows in memory. The body must hold complete "Id,path" lines; the three lines put in
// front of it end with the column names, so a test writes only its data.
CsvKeyedTable ParticleRows(const std::string& body) {
  CsvKeyedTable rows;
  // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value and
  // cannot be used in a function that returns rows. After a failed load the test goes on with
  // whatever rows holds.
  EXPECT_TRUE(CsvLoader().LoadBytes("test.csv", "FieldOrientation=Landscape\nfree\nId,ValueMapData\n" + body, rows));
  return rows;
}

using TablesParticle = TablesWithFixtures;

TEST_F(TablesParticle, ReadsTheDescriptionIntoTheItem) {
  // A local table is enough here, as Convert fills the one it is given. The link tests fill the
  // shared instances instead, because Resolve takes no argument.
  TableParticle table;
  CsvTableConvertParticle::Convert(ParticleRows("Sparkle,particles/sparkle.plist\n"), table, "config/particle.csv");
  const CiParticle* p = table.Find("Sparkle");
  ASSERT_NE(p, nullptr);
  // Values are compared as text, numbers and booleans included. at() throws on an absent key, so a
  // key lost in reading fails the test too.
  EXPECT_EQ(p->ValueMap.at("duration"), "-1");
  EXPECT_EQ(p->ValueMap.at("maxParticles"), "40");
  EXPECT_EQ(p->ValueMap.at("textureFileName"), "sparkle.png");
  EXPECT_EQ(p->ValueMap.at("blendAdditive"), "true");
  EXPECT_EQ(p->ValueMap.count("nested"), 0u);
}

TEST_F(TablesParticle, RowWithoutAReadableDescriptionIsReportedAndKeptEmpty) {
  struct {
    const char* name;
    // Goes into the Bad row and is expected back unchanged in ValueMapData and at the end of the
    // message. With the empty path the message ends right after "file: ".
    const char* path;
  } cases[] = {{"Missing", "particles/none.plist"}, {"Broken", "particles/broken.plist"}, {"Empty", ""}};
  for (auto& c : cases) {
    // One capture per case, so the single message expected below belongs to this case alone.
    engine::LogCapture capture;
    TableParticle table;
    // The good row follows the bad one to show that a failed description does not stop the rest of
    // the conversion.
    CsvTableConvertParticle::Convert(ParticleRows(std::string("Bad,") + c.path + "\nGood,particles/sparkle.plist\n"),
                                     table, "config/particle.csv");
    ASSERT_NE(table.Find("Bad"), nullptr) << c.name;
    EXPECT_TRUE(table.Find("Bad")->ValueMap.empty()) << c.name;
    EXPECT_EQ(table.Find("Bad")->ValueMapData, c.path) << c.name;
    ASSERT_NE(table.Find("Good"), nullptr) << c.name;
    EXPECT_FALSE(table.Find("Good")->ValueMap.empty()) << c.name;
    auto messages = capture.messages("data");
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0], std::string("config/particle.csv: ") + CsvTableConvertParticle::MissingDescriptionMessage() +
                               ", Id: Bad, file: " + c.path);
  }
}

using TablesLinks = TablesWithFixtures;

// The effect and bullet rows naming a particle whose description is missing
// keep it: the particle row stays (empty), so nothing is dropped from them.
TEST_F(TablesLinks, AParticleWithoutItsDescriptionStaysInTheRowsNamingIt) {
  engine::LogCapture capture;
  // The capture is already open here, so the message about the missing description is the one
  // counted at the end of the test.
  CsvTableConvertParticle::Convert(ParticleRows("Pending,particles/none.plist\n"), *TableParticle::GetInstance(),
                                   "config/particle.csv");
  (*TableAnimation::GetInstance())["Anim"].Id = "Anim";
  (*TableEffect::GetInstance())["Fx"].Id = "Fx";
  (*TableEffect::GetInstance())["Fx"].EffectParticle["Die"] = {"Pending"};
  auto& bullets = *TableBullet::GetInstance();
  bullets["B"].Id = "B", bullets["B"].AnimationId = "Anim";
  bullets["B"].EffectParticle["Fly"] = {"Pending"};

  // Resolve returns how many links it reported. That is 0 here, because Pending exists as a row
  // even though its ValueMap is empty.
  EXPECT_EQ(TableLinks::Resolve(), 0);
  EXPECT_EQ(TableEffect::GetInstance()->Find("Fx")->EffectParticle.at("Die"), std::vector<std::string>{"Pending"});
  EXPECT_EQ(bullets.Find("B")->EffectParticle.at("Fly"), std::vector<std::string>{"Pending"});
  auto messages = capture.messages("data");
  ASSERT_EQ(messages.size(), 1u) << "only the missing description itself is reported";
  EXPECT_NE(messages[0].find("particles/none.plist"), std::string::npos);
}

TEST_F(TablesLinks, RowsNamingMissingRowsAreReportedAndSkipped) {
  (*TableAnimation::GetInstance())["Anim"].Id = "Anim";
  (*TableEffect::GetInstance())["Fx"].Id = "Fx";
  (*TableParticle::GetInstance())["P1"].Id = "P1";
  auto entity = [](const char* id, const char* anim, const char* effect) {
    CiEntity& e = (*TableEntity::GetInstance())[id];
    e.Id = id, e.AnimationId = anim, e.EffectId = effect;
  };
  entity("Good", "Anim", "Fx");
  entity("NoAnim", "Ghost", "Fx");
  // For an entity an empty EffectId counts as naming a missing row, whereas the role RoleGood
  // below may leave it empty.
  entity("NoEffect", "Anim", "");
  auto& roles = *TablePlayerRole::GetInstance();
  roles["RoleGood"].Id = "RoleGood", roles["RoleGood"].AnimationId = "Anim";  // no effect is allowed
  roles["RoleBad"].Id = "RoleBad", roles["RoleBad"].AnimationId = "Anim", roles["RoleBad"].EffectId = "Ghost";
  auto& enemies = *TableEnemy::GetInstance();
  enemies["EnemyBad"].Id = "EnemyBad", enemies["EnemyBad"].AnimationId = "Ghost";
  auto& bullets = *TableBullet::GetInstance();
  bullets["B"].Id = "B", bullets["B"].AnimationId = "Anim";
  // Gone sits between two valid names and P1 appears twice, so the result shows that only the
  // missing name goes: order and duplicates stay, leaving P1, P1.
  bullets["B"].EffectParticle["Fly"] = {"P1", "Gone", "P1"};
  auto& attacks = *TablePlayerRoleAttack::GetInstance();
  attacks["Melee"].Id = "Melee";
  attacks["ShootsNothing"].Id = "ShootsNothing", attacks["ShootsNothing"].BulletId = "NoBullet";
  auto& borders = *TableBorderSpecification::GetInstance();
  // Only one side is set. The row survives, so sides left empty do not count as missing links.
  borders["1"].Id = "1", borders["1"].LeftId = "Good";
  borders["2"].Id = "2", borders["2"].TopId = "NoAnim";  // names an entity that is itself skipped
  (*TableEffect::GetInstance())["Fx"].EffectParticle["Die"] = {"Gone"};

  engine::LogCapture capture;
  // The eight are entities NoAnim and NoEffect, role RoleBad, enemy EnemyBad, the name Gone once
  // in the bullet and once in the effect, the attack's bullet, and border 2. Border 2 is counted
  // only if entities are settled before borders, since NoAnim is still in its table when the pass
  // starts.
  EXPECT_EQ(TableLinks::Resolve(), 8);

  auto& entities = *TableEntity::GetInstance();
  EXPECT_NE(entities.Find("Good"), nullptr);
  EXPECT_EQ(entities.Find("NoAnim"), nullptr);
  EXPECT_EQ(entities.Find("NoEffect"), nullptr);
  EXPECT_NE(roles.Find("RoleGood"), nullptr);
  EXPECT_EQ(roles.Find("RoleBad"), nullptr);
  EXPECT_EQ(enemies.Find("EnemyBad"), nullptr);
  EXPECT_NE(attacks.Find("Melee"), nullptr);
  EXPECT_NE(attacks.Find("ShootsNothing"), nullptr);  // reported, kept
  EXPECT_NE(borders.Find("1"), nullptr);
  EXPECT_EQ(borders.Find("2"), nullptr);
  EXPECT_EQ(bullets.Find("B")->EffectParticle.at("Fly"), (std::vector<std::string>{"P1", "P1"}));
  // The list loses its only name but the Die key stays with an empty list, which is why at() still
  // finds it.
  EXPECT_TRUE(TableEffect::GetInstance()->Find("Fx")->EffectParticle.at("Die").empty());

  EXPECT_TRUE(capture.contains("config/entity.csv: Id NoAnim: AnimationId names missing Animation row \"Ghost\""));
  EXPECT_TRUE(capture.contains("config/entity.csv: Id NoEffect: EffectId names missing Effect row \"\""));
  EXPECT_TRUE(capture.contains("config/bullet.csv: Id B: EffectParticle names missing Particle row \"Gone\""));

  EXPECT_TRUE(capture.contains("config/player_role_attack.csv: Id ShootsNothing: BulletId names missing Bullet row"));

  // What is left is whole but for the kept attack: a second pass reports only it.
  EXPECT_EQ(TableLinks::Resolve(), 1);
}

}  // namespace
