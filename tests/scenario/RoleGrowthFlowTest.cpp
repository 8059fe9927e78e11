// The player's way through role growth on the sample content: the map's
// role button opens the growth scene, the Red hero is upgraded by taps, the
// back key returns to the map, and level 1 then fights with the new grade:
// the prediction of a red connection uses the new attack value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/SceneNavigator.h"
#include "board/ConfiguratorLevelData.h"
#include "board/EnemyInfoHelper.h"
#include "entity/MapData.h"
#include "combat/AttackIndication.h"
#include "combat/AttackValueCalculator.h"
#include "entity/ComAttack.h"
#include "entity/ComGrade.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "data/TablePlayerRoleGrowth.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Skeleton.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"
#include "entity/RoleCache.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/RoundSimulator.h"
#include "growth/SceneRoleGrowth.h"
#include "player/UserData.h"

namespace {

// One test carries a single profile through a purchase, the way back and a level start, and checks
// the same grade at both ends. The main loop is stepped by hand, so frames must be run after a tap
// or a scene change before its result is read. Expected attack values come straight from the
// growth table, not from the hero under test. The order matters: the game is prepared before the
// profile is filled, and the upgrade is finished before the level starts, because the stage hero
// is compared with the upgraded grade.
void Frames(int n) {
  for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.f / 60.f);
}

// The grade must have a row in the table, since the found row is read directly.
int RowAttack(int grade) {
  return TablePlayerRoleGrowth::GetInstance()->Find(TablePlayerRoleGrowth::RowId("PlayerRoleTiger", grade))->AttackValue;
}

TEST(RoleGrowthFlow, AnUpgradeFromTheMapReachesTheNextLevelsPrediction) {
  // The process id in the folder name keeps test processes running side by side apart; removing
  // the folder first drops whatever an earlier process with the same id left.
  const auto dir = std::filesystem::temp_directory_path() / ("qm_growth_flow_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string error;
  engine::LogCapture quiet;
  ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir.string(), error)) << error;
  // The map is another screen's; here it is an empty scene of that name.
  SceneNavigator::Get().toWorldMap = [] {
    // The lambda captures nothing, so it can stay installed until the navigator is reset. The name
    // given here is what the test looks for after the second back key.
    auto* map = engine::create<engine::Scene>();
    map->setName("SceneWorldMap");
    engine::Director::getInstance()->replaceScene(map);
  };
  UserData* profile = Singleton<UserData>::GetInstance();
  // The grade 1 row holds the price of leaving grade 1. The profile gets exactly that much, so one
  // upgrade is affordable and must bring the material down to 0.
  const int cost = TablePlayerRoleGrowth::GetInstance()->Find("PlayerRoleTiger_1")->Material1;
  profile->SetGrowthMaterial1(cost);
  profile->SetGrowthMaterial2(0);
  ASSERT_EQ(profile->GetOwnedRoles().at("PlayerRoleTiger").Grade, 1);
  // If both grades had the same attack value, the closing comparisons could not tell the new grade
  // from the old one.
  ASSERT_NE(RowAttack(2), RowAttack(1));
  // The history is later compared as a whole list, so anything traced before this point would
  // break the match, as would a window opened twice.
  UiTrace::ClearHistory();

  // The map menu's role button.
  ASSERT_TRUE(SceneNavigator::Get().GoToRoleGrowth());
  Frames(3);
  SceneRoleGrowth* scene = InstanceGlobalAccess<SceneRoleGrowth>::GetInstance();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), scene);

  auto tiger = scene->GetImpl()->FindLocationOf("PlayerRoleTiger");
  ASSERT_NE(tiger, nullptr);
  // The tap point is the middle of the hero's own region, so it follows the hero if the layout
  // moves.
  const engine::Rect region = tiger->GetWorldRegion();
  UiDriver::TapAt(engine::Vec2(region.getMidX(), region.getMidY()));
  Frames(30);
  ASSERT_TRUE(UiDriver::Tap("btnUpgrade"));
  // At 60 frames a second this is 180 frames, or three seconds of game time, before the profile is
  // read.
  Frames(60 * 3);
  EXPECT_EQ(profile->GetOwnedRoles().at("PlayerRoleTiger").Grade, 2);
  EXPECT_EQ(profile->GetGrowthMaterial1(), 0);
  // The back key closes the window, then leaves for the map.
  UiDriver::Back();
  Frames(30);
  EXPECT_FALSE(scene->GetImpl()->GetDetail().IsShown());
  UiDriver::Back();
  Frames(3);
  ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
  EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "SceneWorldMap");
  const std::vector<std::string> opened = UiTrace::History();
  EXPECT_EQ(opened, (std::vector<std::string>{"SceneRoleGrowth", "UiRoleDetal"}));

  // Level 1, through the normal level start.
  ASSERT_TRUE(ConfiguratorLevelData::StartLevel("1"));
  CtrlGameplay* round = nullptr;
  // The wait is capped at 1800 frames, 30 seconds of game time. The round is fetched anew each
  // frame because it may not exist yet; if the cap is reached, the two assertions below report a
  // missing round or a wrong state.
  for (int i = 0; i < 60 * 30; ++i) {
    Frames(1);
    round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
    if (round != nullptr && round->GetState() == CtrlGameplay::State::WaitingForInput) break;
  }
  ASSERT_NE(round, nullptr);
  ASSERT_EQ(round->GetState(), CtrlGameplay::State::WaitingForInput);

  Entity* hero = nullptr;
  for (Entity* role : AttackIndication::StageRoles())
    if (role->GetConfigId() == "PlayerRoleTiger") hero = role;
  ASSERT_NE(hero, nullptr) << "the Red hero fights in level 1";
  EXPECT_EQ(hero->FindComponent<ComGrade>()->GetGrade(), 2);
  EXPECT_EQ(hero->FindComponent<ComAttack>()->GetAttackValue(), RowAttack(2));
  auto* skeleton = hero->FindComponent<ComSkeletonAnimation>()->GetSkeletonAnimation();
  // White is the neutral tint, so the hero is drawn in its own colours.
  EXPECT_EQ(skeleton->getColor(), engine::Color3B::WHITE);

  std::vector<Entity*> reds;
  // The first three red pieces in list order are taken, wherever they lie; they go straight into
  // the prediction without any touch or check that they are neighbours.
  for (MapCell* cell : MapData::GetInstance()->placeables)
    if (cell->occupant != nullptr && cell->occupant->GetConfigId() == "EliminationRed" && reds.size() < 3)
      reds.push_back(cell->occupant);
  ASSERT_EQ(reds.size(), 3u);
  const AttackIndicationRet predicted =
      AttackIndication::Compute(reds, {}, AttackIndication::StageRoles(), EnemyInfoHelper::GetEnemyToAttck(),
                                Singleton<CfgGeneral>::GetInstance()->PlayerRoleAttackLv2Quantity);
  const PlayerRoleItem* item = predicted.FindRole(hero);
  ASSERT_NE(item, nullptr);
  // The 3 is the number of red pieces passed in above. Matching grade 2 and differing from grade 1
  // together show that the prediction used the upgraded value.
  EXPECT_EQ(item->attackValue, AttackValueCalculator::GetAttackValue(RowAttack(2), 3));
  EXPECT_NE(item->attackValue, AttackValueCalculator::GetAttackValue(RowAttack(1), 3));

  // The level stops being the running scene, and a frame passes, before the cached roles are
  // cleared.
  engine::Director::getInstance()->replaceSceneNow(engine::create<engine::Scene>());
  Frames(1);
  SceneNavigator::Get().Reset();
  RoleCache::GetInstance()->Clear();
  std::filesystem::remove_all(dir);
}

}  // namespace
