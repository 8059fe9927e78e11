/*
 * Checks the damage preview for a drawn connection of pieces: the total, each role's value and
 * level, and the pieces nobody collects. The prediction tests put pieces, roles and an enemy on
 * the stage and call Compute with the connected pieces, those an explosion reaches, the roles, the
 * enemy and the length at which an attack becomes strong. One test drives the kept record through
 * Push, Pop and Clear and holds it to what Compute returns for the same pieces. The rest cover the
 * life bar percentage and the resistance shield.
 */
#include <string>
#include <vector>

#include "StageFixture.h"
#include "combat/AttackIndication.h"
#include "combat/AttackResistancePrompt.h"
#include "entity/ComConnect.h"
#include "entity/ComEliminationProperty.h"

namespace {
class AttackPrediction : public StageTest {
 protected:
  // The colour goes in twice, as part of the config id (Red gives EliminationRed) and as the Color
  // text, so lookups by id and by colour agree. The scene takes the piece as a child and so keeps
  // it alive.
  Entity* Piece(const std::string& color, int additional = 0) {
    Entity* e = Entity::create();
    e->SetConfigId("Elimination" + color);
    auto data = std::make_shared<ComAdditionalData>();
    data->texts["Color"] = color;
    e->AddComponent(data);
    auto property = std::make_shared<ComEliminationProperty>();
    property->additionalAttack = additional;
    e->AddComponent(property);
    scene->addChild(e);
    return e;
  }
  std::vector<Entity*> Pieces(const std::string& color, int n) {
    std::vector<Entity*> out;
    for (int i = 0; i < n; ++i) out.push_back(Piece(color));
    return out;
  }
};
}  // namespace

// Five pieces at attack 10 give 50; from six on a factor of 1.2 applies, so six give 72. Pieces
// without a collector count 55 each with the same factor: 3 x 55 = 165 and 6 x 55 x 1.2 = 396.
TEST_F(AttackPrediction, RoleDamageLevelsAndUncollectedPieces) {
  Entity* red = Role("PlayerRoleFox", "Red", 10);
  Entity* enemy = Enemy(0, 1000);
  std::vector<Entity*> roles = {red};
  struct Case {
    const char* what;
    std::string color;
    int n;
    int total, unassigned, roleValue, level;
  };
  const std::vector<Case> cases = {
      {"five collected", "Red", 5, 50, 0, 50, 1},
      {"six collected: strong", "Red", 6, 72, 0, 72, 2},
      {"three nobody collects", "Green", 3, 165, 165, -1, 0},
      {"six nobody collects", "Green", 6, 396, 396, -1, 0},
      {"nine nobody collects", "Green", 9, 594, 594, -1, 0},
  };
  for (const Case& c : cases) {
    AttackIndicationRet ret = AttackIndication::Compute(Pieces(c.color, c.n), {}, roles, enemy, 6);
    EXPECT_EQ(ret.totalAttack, c.total) << c.what;
    EXPECT_EQ(ret.unassignedAttack, c.unassigned) << c.what;
    const PlayerRoleItem* item = ret.FindRole(red);
    // A roleValue of -1 marks the rows in which the role collects nothing: it must have no item,
    // and the pieces must all be listed as uncollected.
    if (c.roleValue < 0) {
      EXPECT_EQ(item, nullptr) << c.what;
      EXPECT_EQ(ret.uncollectedPiece.size(), static_cast<size_t>(c.n)) << c.what;
      continue;
    }
    ASSERT_NE(item, nullptr) << c.what;
    EXPECT_EQ(item->attackValue, c.roleValue) << c.what;
    EXPECT_EQ(item->attackLevel, c.level) << c.what;
    std::string lv = "Lv" + std::to_string(c.level);
    EXPECT_EQ(item->Clip("AttackReady"), "AttackReady" + lv) << c.what;
    EXPECT_EQ(item->Clip("EffectAttack"), "Attack" + lv) << c.what;
  }
}

TEST_F(AttackPrediction, ResistedColoursDealNothingButTheRoleStillAttacks) {
  Entity* red = Role("PlayerRoleFox", "Red", 10);
  Entity* enemy = Enemy(0, 1000, {"Red"});
  AttackIndicationRet ret = AttackIndication::Compute(Pieces("Red", 6), {}, {red}, enemy, 6);
  EXPECT_EQ(ret.totalAttack, 0);
  ASSERT_NE(ret.FindRole(red), nullptr);
  // The level follows the number of pieces, not the damage: six stay level 2 although the total is
  // 0.
  EXPECT_EQ(ret.FindRole(red)->attackLevel, 2);
  // Resisted uncollected pieces deal nothing either.
  ret = AttackIndication::Compute(Pieces("Red", 3), {}, {}, enemy, 6);
  EXPECT_EQ(ret.totalAttack, 0);
  EXPECT_EQ(ret.uncollectedPiece.size(), 3u);
}

// The collecting role still gets an item without an enemy, just with value 0.
TEST_F(AttackPrediction, WithoutAnEnemyNothingIsPredicted) {
  Entity* red = Role("PlayerRoleFox", "Red", 10);
  AttackIndicationRet ret = AttackIndication::Compute(Pieces("Red", 4), Pieces("Red", 2), {red}, nullptr, 6);
  EXPECT_EQ(ret.totalAttack, 0);
  EXPECT_EQ(ret.unassignedAttack, 0);
  EXPECT_TRUE(ret.uncollectedPiece.empty());
  ASSERT_NE(ret.FindRole(red), nullptr);
  EXPECT_EQ(ret.FindRole(red)->attackValue, 0);
}

TEST_F(AttackPrediction, BombedPiecesCountForTheirRoleButAreCreditedToTheLastCollector) {
  Entity* green = Role("PlayerRoleTiger", "Green", 10);
  Entity* red = Role("PlayerRoleFox", "Red", 20);
  Entity* enemy = Enemy(0, 1000);
  std::vector<Entity*> connection = Pieces("Green", 3);
  std::vector<Entity*> scope = Pieces("Red", 2);
  scope.push_back(connection[0]);  // already counted: not again
  AttackIndicationRet ret = AttackIndication::Compute(connection, scope, {green, red}, enemy, 6);
  // The two red pieces are worth 20 each, by the attack of the role that collects red, yet their
  // 40 is added to green's 30 because green is the last collector in the connection. The red role
  // has nothing connected and so gets no item.
  EXPECT_EQ(ret.totalAttack, 30 + 40);
  EXPECT_EQ(ret.FindRole(green)->attackValue, 70);
  EXPECT_EQ(ret.FindRole(red), nullptr);
  // With no collector at all the explosion damage is unassigned.
  ret = AttackIndication::Compute(Pieces("Blue", 3), Pieces("Red", 2), {green, red}, enemy, 6);
  EXPECT_EQ(ret.unassignedAttack, 165 + 40);
}

TEST_F(AttackPrediction, AdditionalDamageGoesToTheFirstRoleAndSkipsResistedColours) {
  Entity* red = Role("PlayerRoleFox", "Red", 10);
  Entity* enemy = Enemy(0, 1000, {"Blue"});
  std::vector<Entity*> connection = {Piece("Red", 7), Piece("Red"), Piece("Red")};
  std::vector<Entity*> scope = {Piece("Blue", 100), Piece("Green", 5)};
  AttackIndicationRet ret = AttackIndication::Compute(connection, scope, {red}, enemy, 6);
  // Three reds give 30, the uncollected green 55, and the extra damage adds 7 and 5. The blue
  // piece is resisted, so neither its base damage nor its extra 100 counts.
  EXPECT_EQ(ret.FindRole(red)->attackValue, 30 + 55 + 7 + 5);  // the green in reach is uncollected
  EXPECT_EQ(ret.totalAttack, 30 + 55 + 12);
}

// The preview kept while the finger moves is the round's prediction of the
// connection as it stands, however often it changed since it was last read.
TEST_F(AttackPrediction, TheDrawnConnectionsRecordFollowsEveryJoinAndTakeBack) {
  Entity* red = Role("PlayerRoleFox", "Red", 10);
  Entity* green = Role("PlayerRoleFrog", "Green", 7);
  Entity* enemy = Enemy(0, 1000);
  const std::vector<Entity*> roles = {green, red};
  std::vector<Entity*> connection = Pieces("Red", 5);
  // Together with the next line this makes seven pieces, six of them red: two red, one blue, four
  // red.
  connection.insert(connection.begin() + 2, Piece("Blue"));
  connection.push_back(Piece("Red", 4));
  const std::vector<Entity*> bombed = {Piece("Green"), Piece("Green"), Piece("Yellow")};

  AttackIndication indication;
  AttackIndication::ConnectionSource source;
  size_t drawn = 0;
  // The lambda holds drawn by reference, so changing drawn changes what the source reports. The
  // cells can all be alike because the scope below looks just at how many there are.
  source.cells = [&drawn] { return std::vector<engine::Vec2>(drawn, engine::Vec2(1.f, 1.f)); };
  // Once four pieces are drawn, the end is a bomb that hits the three others.
  source.scope = [](const std::vector<engine::Vec2>& cells) {
    std::vector<engine::Vec2> out;
    if (cells.size() >= 4)
      for (int i = 0; i < 3; ++i) out.emplace_back(float(i), 7.f);
    return out;
  };
  // The scope's cells have x 0, 1 and 2, which serve as indexes into bombed.
  source.pieceAt = [&bombed](const engine::Vec2& c) { return bombed[static_cast<size_t>(c.x)]; };
  source.target = [enemy] { return enemy; };
  source.roles = [&roles] { return roles; };
  // Has to equal the 6 given to Compute below, or the levels could differ.
  source.lv2Quantity = 6;
  indication.SetConnectionSource(std::move(source));

  // Holds the kept record against a fresh Compute over the first n pieces, with the bombed ones
  // added from four on, as the source does. A failed ASSERT in here leaves the lambda, not the
  // whole test.
  auto expectRecord = [&](size_t n, const char* when) {
    SCOPED_TRACE(when);
    std::vector<Entity*> pieces(connection.begin(), connection.begin() + static_cast<long>(n));
    std::vector<Entity*> scope = n >= 4 ? bombed : std::vector<Entity*>{};
    const AttackIndicationRet want = AttackIndication::Compute(pieces, scope, roles, enemy, 6);
    const AttackIndicationRet& got = indication.GetRet();
    EXPECT_EQ(got.target, enemy);
    EXPECT_EQ(got.totalAttack, want.totalAttack);
    EXPECT_EQ(got.unassignedAttack, want.unassignedAttack);
    EXPECT_EQ(got.collectorOfPiece, want.collectorOfPiece);
    EXPECT_EQ(got.uncollectedPiece, want.uncollectedPiece);
    EXPECT_EQ(got.roleOrder, want.roleOrder);
    ASSERT_EQ(got.roleResults.size(), want.roleResults.size());
    for (auto& [role, item] : want.roleResults) {
      const PlayerRoleItem* mine = got.FindRole(role);
      ASSERT_NE(mine, nullptr);
      EXPECT_EQ(mine->attackValue, item.attackValue);
      EXPECT_EQ(mine->attackLevel, item.attackLevel);
      EXPECT_EQ(mine->clipNames, item.clipNames);
    }
  };
  // Read after every step, then only now and then.
  for (size_t n = 1; n <= 3; ++n) {
    // The count changes before the push, so the source already reports the new length whenever the
    // record is worked out.
    drawn = n;
    indication.Push(connection[n - 1]);
    expectRecord(n, "joined, read each time");
  }
  for (size_t n = 4; n <= connection.size(); ++n) {
    drawn = n;
    indication.Push(connection[n - 1]);
  }
  expectRecord(connection.size(), "several joins unread");
  EXPECT_EQ(indication.GetRet().FindRole(red)->attackLevel, 2);
  drawn = connection.size() - 2;
  indication.Pop();
  indication.Pop();
  expectRecord(drawn, "two taken back");
  // Five pieces remain, four of them red, which is below the six needed for level 2.
  EXPECT_EQ(indication.GetRet().FindRole(red)->attackLevel, 1);
  indication.Clear();
  EXPECT_TRUE(indication.GetPieces().empty());
  // Clear empties the list of pieces but leaves the last record in place, so it must still match
  // the five-piece prediction.
  expectRecord(drawn, "the record outlives the lift");
}

TEST(AttackExpectedBar, PercentAfterThePredictedDamage) {
  struct Case {
    int hp, max, total, percent;
  };
  // (120 - 36) / 120 is 70 percent, and 64 / 120 = 53.3 is cut to 53. Damage beyond the remaining
  // life goes below zero, hence -30, and a maximum of 0 gives 0 instead of a division by zero.
  const Case cases[] = {{120, 120, 36, 70}, {100, 120, 36, 53}, {50, 100, 80, -30}, {10, 0, 5, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(AttackIndication::ExpectedPercent(c.hp, c.max, c.total), c.percent) << c.hp << "/" << c.max;
  }
}

TEST_F(AttackPrediction, TheShieldShowsWhenTheEnemyResistsTheConnectionsColour) {
  // The enemy is put on the stage but not handed to the prompt, which has to find it there.
  Enemy(0, 1000, {"Red"});
  AttackResistancePrompt prompt;
  prompt.SetParent(scene);
  Entity* red = Piece("Red");
  Entity* green = Piece("Green");
  Entity joker;  // no colour of its own: the first colour among what it connects with
  auto connect = std::make_shared<ComConnect>();
  // The Joker id yields no colour, so the choice falls to EliminationRed.
  connect->SetConnectableIds({{"Joker", ""}, {"EliminationRed", ""}});
  joker.AddComponent(connect);
  struct Case {
    Entity* piece;
    const char* color;
    bool shown;
  };
  const Case cases[] = {{red, "Red", true}, {green, "Green", false}, {&joker, "Red", true}, {nullptr, "", false}};
  for (const Case& c : cases) {
    prompt.SetColorFromEntity(c.piece);
    EXPECT_EQ(prompt.GetColor(), c.color);
    EXPECT_EQ(prompt.GetShield()->isVisible(), c.shown) << c.color;
    EXPECT_EQ(prompt.GetShield()->getParent(), scene);
  }
}
