/*
 * Runs the role attack and role walk controllers frame by frame on a stage and checks that they
 * report their end the right number of times. The attack tests hand Start a prediction record
 * built by hand, so the damage comes from that record and not from pieces. The walk tests set a
 * speed per role id and stand points per colour, then call Move. In both fixtures OnFinished
 * counts into finished, which the table-driven tests set back to 0 for each row.
 */
#include <string>
#include <vector>

#include "StageFixture.h"
#include "combat/AttackIndication.h"
#include "combat/CtrlAttackMelee.h"
#include "combat/CtrlPlayerRoleAttack.h"
#include "combat/CtrlPlayerRoleMove.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/TablePlayerRole.h"

namespace {
class AttackRoles : public StageTest {
 protected:
  void SetUp() override {
    // Has to come first, because the lines below add the controller to the scene it provides.
    StageTest::SetUp();
    attack = CtrlPlayerRoleAttack::create();
    scene->addChild(attack);
    attack->OnFinished = [this](void*, void*) { ++finished; };
  }
  // Fills in what the attack plays back: per role the damage, the level and clip names ending in
  // that level, such as AttackRushLv2, and the sum of the damage as the total.
  AttackIndicationRet Record(Entity* target, std::vector<std::pair<Entity*, int>> roles, int level = 1) {
    AttackIndicationRet ret;
    ret.target = target;
    for (auto& [role, value] : roles) {
      PlayerRoleItem& item = ret.roleResults[role];
      item.attackValue = value;
      item.attackLevel = level;
      std::string lv = "Lv" + std::to_string(level);
      for (const char* step : {"AttackReady", "AttackRush", "AttackHit", "AttackBack"}) item.clipNames[step] = step + lv;
      item.clipNames["Attack"] = "Attack" + lv;
      ret.totalAttack += value;
    }
    return ret;
  }
  CtrlPlayerRoleAttack* attack = nullptr;
  int finished = 0;
};
}  // namespace

TEST_F(AttackRoles, EveryMixOfRolesFinishesExactlyOnceAndDealsItsDamage) {
  struct Case {
    const char* what;
    std::vector<int> kinds;  // per role; -1: no attack data
  };
  const std::vector<Case> cases = {
      {"one melee", {ComAttack::KindMelee}},
      {"two melee", {ComAttack::KindMelee, ComAttack::KindMelee}},
      {"melee and remote", {ComAttack::KindMelee, ComAttack::KindRemoteCurve}},
      {"three remote", {ComAttack::KindRemoteStraightLine, ComAttack::KindRemoteCurve, ComAttack::KindRemoteCurve}},
      {"a role without attack data", {-1, ComAttack::KindMelee}},
  };
  for (const Case& c : cases) {
    stage->ReleaseRecords();
    stage->middleNode->removeAllChildren();
    finished = 0;
    Entity* enemy = Enemy(0, 1000);
    std::vector<std::pair<Entity*, int>> roles;
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      Entity* role = Role("Role" + std::to_string(i), "Red", 10, c.kinds[i], 100.f + 50.f * float(i));
      // Damage rises by role, 10, 20, 30, so a role left out shows in the sum: three remote roles
      // take the enemy from 1000 to 940.
      roles.emplace_back(role, 10 * int(i + 1));
    }
    std::vector<engine::Vec2> starts;
    for (auto& [role, value] : roles) starts.push_back(role->getPosition());
    attack->Start(Record(enemy, roles));
    // Start merely begins the attack when there is a target; the end has to come from later
    // frames.
    EXPECT_EQ(finished, 0) << c.what;
    Frames(240);
    EXPECT_EQ(finished, 1) << c.what;
    int dealt = 0;
    for (auto& [role, value] : roles) dealt += value;
    // A role without attack data still deals its recorded damage: in the last row 10 + 20 leave
    // 970.
    EXPECT_EQ(enemy->GetComponent<ComLife>()->GetHp(), 1000 - dealt) << c.what;
    for (size_t i = 0; i < roles.size(); ++i) {
      EXPECT_EQ(roles[i].first->getPosition(), starts[i]) << c.what << ": melee roles come back";
    }
  }
}

TEST_F(AttackRoles, NoTargetFinishesAtOnce) {
  Entity* role = Role("Role", "Red", 10);
  // The end is reported inside Start itself, as no frame runs before the check.
  attack->Start(Record(nullptr, {{role, 10}}));
  EXPECT_EQ(finished, 1);
  attack->Start(AttackIndicationRet());
  EXPECT_EQ(finished, 2);
}

TEST_F(AttackRoles, AStrongAttackDarkensTheStageUntilItIsOver) {
  Entity* enemy = Enemy(0, 1000);
  Entity* role = Role("Role", "Red", 10);
  // The record's level 2 makes this a strong attack; the mask is checked once during it and once
  // after its end.
  attack->Start(Record(enemy, {{role, 72}}, 2));
  Frames(32);
  EXPECT_EQ(stage->maskLayer->getOpacity(), 178);
  Frames(240);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(stage->maskLayer->getOpacity(), 0);
}

TEST_F(AttackRoles, MeleeRoleStopsAtTheEnemysLeftSide) {
  Entity* enemy = Enemy(0, 1000, {}, 600.f);
  Entity* role = Role("Role", "Red", 10);
  engine::Vec2 p = CtrlAttackMelee::RushPoint(role, enemy);
  EXPECT_FLOAT_EQ(p.x, 600.f - 50.f - 40.f);
  EXPECT_FLOAT_EQ(p.y, 299.f);
}

class RoleMove : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    move = CtrlPlayerRoleMove::create();
    scene->addChild(move);
    move->OnFinished = [this](void*, void*) { ++finished; };
  }
  void TearDown() override {
    // Speed writes to a shared table, so the rows are removed before they can reach another test.
    TablePlayerRole::GetInstance()->clear();
    StageTest::TearDown();
  }
  // Adds or replaces the row of one role id, which must be the id given to Role for the speed to
  // apply.
  void Speed(const std::string& id, float speed) {
    CiPlayerRole row;
    row.MoveSpeed = speed;
    (*TablePlayerRole::GetInstance())[id] = row;
  }
  CtrlPlayerRoleMove* move = nullptr;
  int finished = 0;
};

TEST_F(RoleMove, WalksToTheWavesStandPointsFirstAtOnceThenAfterTheDelay) {
  Singleton<CfgGeneral>::GetInstance()->PlayerRoleMoveDelay = 0.5f;
  Enemy(0, 100);
  Enemy(1, 100);
  Entity* fox = Role("PlayerRoleFox", "Red", 10, ComAttack::KindMelee, 0.f);
  Speed("PlayerRoleFox", 100.f);
  // One stand point per wave, in wave order, for the role of this colour.
  stage->roleLocations["Red"] = {{100.f, 300.f}, {300.f, 300.f}};
  move->Move();
  Frames(62);  // 100 points at 100 a second, no delay
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(fox->getPosition(), engine::Vec2(100.f, 300.f));
  GameState::GetInstance()->WaveIndex = 1;
  move->Move();
  // 0.5 s of delay plus 200 points at 100 a second make 2.5 s, about 150 frames at 60 a second:
  // 100 are too few, 160 enough.
  Frames(100);  // 0.5 s delay + 2 s walk: not yet
  EXPECT_EQ(finished, 1);
  Frames(60);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(fox->getPosition(), engine::Vec2(300.f, 300.f));
  // The delay lives in a shared config object, so it is set back for later tests.
  Singleton<CfgGeneral>::GetInstance()->PlayerRoleMoveDelay = 0.f;
}

TEST_F(RoleMove, DegenerateWalksFinishAtOnce) {
  struct Case {
    const char* what;
    bool role;
    float speed;
    int wave;
    int waves;
  };
  // In the third row index 2 lies past waves 0 and 1. In the fourth, wave 1 exists, but the single
  // stand point belongs to wave 0.
  const Case cases[] = {
      {"no roles", false, 100.f, 0, 1},
      {"a speed of 0", true, 0.f, 0, 1},
      {"every wave cleared", true, 100.f, 2, 2},
      {"no stand point for the wave", true, 100.f, 1, 3},
  };
  for (const Case& c : cases) {
    stage->ReleaseRecords();
    stage->middleNode->removeAllChildren();
    finished = 0;
    for (int w = 0; w < c.waves; ++w) Enemy(size_t(w), 100);
    if (c.role) Role("PlayerRoleFox", "Red", 10, ComAttack::KindMelee, 0.f);
    Speed("PlayerRoleFox", c.speed);
    stage->roleLocations["Red"] = {{500.f, 300.f}};
    GameState::GetInstance()->WaveIndex = c.wave;
    move->Move();
    Frames(2);
    EXPECT_EQ(finished, 1) << c.what;
  }
}
