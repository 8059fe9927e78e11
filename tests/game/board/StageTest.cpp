// The stage: parallax layers, stand points and roles, enemy waves,
// decorative animations, the camera, culling and the enemy to attack.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "LevelTestSupport.h"
#include "board/ConfiguratorStage.h"
#include "board/CtrlStageRender.h"
#include "board/EnemyInfoHelper.h"
#include "board/LyrStage.h"
#include "board/NodeInvisibilityCulling.h"
#include "board/Parallax.h"
#include "board/Viewport.h"
#include "entity/ComAttackResistance.h"
#include "entity/ComSkillable.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "data/CfgGeneral.h"
#include "data/TableParticle.h"
#include "data/TablePlayerRole.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/TMXTiledMap.h"
#include "entity/ComZOrder.h"
#include "player/UserData.h"

namespace {

// The "Color" text is what ties a role to a stand point: the configurator places a role at the
// first point of the same colour.
Entity* MakeRole(const std::string& id, const std::string& colour) {
  Entity* role = leveltest::MakeEntity(id, 10);
  role->FindComponent<ComAdditionalData>()->texts["Color"] = colour;
  role->AddComponent(std::make_shared<ComZOrder>());
  return role;
}

// Gives each test a running scene with a viewport and an empty stage, plus the table rows and
// settings that a build reads. Tests may change level_ before calling Build, which does the actual
// configuring.
class StageTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    scene_ = RunScene();
    viewport_ = Viewport::create();
    // The viewport is not handed to the configurator, yet after a build it holds the stage's map
    // and the configured speed, so it has to exist before Build is called.
    scene_->addChild(viewport_);
    stage_ = LyrStage::create();
    scene_->addChild(stage_, -1);
    for (const char* id : {"PlayerRoleTiger", "PlayerRoleFrog", "PlayerRoleOwl", "PlayerRoleBat"}) {
      CiPlayerRole row;
      row.Id = id;
      (*TablePlayerRole::GetInstance())[id] = row;
    }
    // Roles are made on demand from their id. An id outside this table makes at() throw, so a new
    // role in these tests needs a colour here as well as a row above.
    RoleCache::GetInstance()->SetFactory([](const std::string& id) -> Entity* {
      static const std::map<std::string, std::string> colours = {{"PlayerRoleTiger", "Red"},
                                                                 {"PlayerRoleFrog", "Green"},
                                                                 {"PlayerRoleOwl", "Blue"},
                                                                 {"PlayerRoleBat", "Purple"}};
      return MakeRole(id, colours.at(id));
    });
    UserData* user = Singleton<UserData>::GetInstance();
    // Four roles are selected although the stage fixture has stand points for three colours; the
    // purple one shows what happens to a role without a place.
    user->SetSelectedRoleNames({"PlayerRoleTiger", "PlayerRoleFrog", "PlayerRoleOwl", "PlayerRoleBat"});
    CiParticle dust;
    dust.Id = "ParticleStageDust";
    // The row asks for a duration of 1, which a stage animation does not keep: the build is
    // expected to make it endless.
    dust.ValueMap = {{"duration", "1"}, {"maxParticles", "4"}};
    (*TableParticle::GetInstance())[dust.Id] = dust;
    Singleton<CfgGeneral>::GetInstance()->SenceViewportShowFightSpeed = 300;
    level_.SceneMapFileName = "stage.tmx";
    level_.SceneMapPosition = {0, 800};
  }
  // The tables and the general settings are shared by the whole process, so they are emptied here
  // to keep these rows out of later tests. The base class is torn down last, mirroring SetUp.
  void TearDown() override {
    TablePlayerRole::GetInstance()->clear();
    TableParticle::GetInstance()->clear();
    *Singleton<CfgGeneral>::GetInstance() = CiGeneral();
    LevelTest::TearDown();
  }
  // The configurator lives just for this call, so whatever the tests look at afterwards must have
  // been stored in the stage, the viewport or the caches.
  bool Build() {
    ConfiguratorStage configurator;
    configurator.SetLayerRole(stage_);
    return configurator.Configure(&level_);
  }
  // Flattens the waves to x positions for one comparison. Both the order of waves and the order
  // inside a wave are kept, so a wrong grouping and a wrong sorting both show up.
  std::vector<std::vector<float>> WaveXs() const {
    std::vector<std::vector<float>> out;
    for (auto& wave : stage_->enemyWaves) {
      out.emplace_back();
      for (Entity* e : wave) out.back().push_back(e->getPositionX());
    }
    return out;
  }

  engine::Scene* scene_ = nullptr;
  Viewport* viewport_ = nullptr;
  LyrStage* stage_ = nullptr;
  CiLevel level_;
};

// The ratio of one layer depends on the layers before it, so the cases form a sequence and cannot
// be reordered or run alone.
TEST(StageRatioTest, RunningRatiosStepPerUnnumberedLayer) {
  // A null info stands for a layer without an "Info" property, which is different from one whose
  // text cannot be parsed.
  struct Case {
    std::string name;
    const char* info;
    float ratio;
  };
  // LayerRatio moves these running values by 0.2 before using them: foreground goes 1.2 to 1.4,
  // 1.6 and 1.8, background 0.8 to 0.6 and 0.4. The layer numbered 0.3 between the two background
  // ones uses its own value and does not take a step. A parsed Info without the key gives 0, an
  // unparsable one gives 1.
  float background = 0.8f, foreground = 1.2f;
  // In the order the configurator meets them (highest z first).
  const std::vector<Case> cases = {
      {"<fg>front", nullptr, 1.4f},
      {"<bg>near", nullptr, 0.6f},
      {"<bg>numbered", "L(ParallaxValue=\"0.3\")", 0.3f},
      {"<bg>far", nullptr, 0.4f},
      {"<fg>", nullptr, 1.6f},  // the bare prefix counts
      {"plain", nullptr, 1.0f},
      {"nokey", "L(Other=\"1\")", 0.0f},
      {"broken", "no groups here", 1.0f},
      {"<fg>second", nullptr, 1.8f},
  };
  for (const Case& c : cases) {
    // The text needs a named variable because its address is passed on; the null case is still
    // told apart by c.info, not by an empty string.
    std::string info = c.info != nullptr ? c.info : "";
    EXPECT_NEAR(ConfiguratorStage::LayerRatio(c.name, c.info != nullptr ? &info : nullptr, background, foreground),
                c.ratio, 1e-5)
        << c.name;
  }
}

// Checks the ratios by their effect: the parallax is displaced by -100 and each layer must have
// moved by that times its ratio, for instance -140 for 1.4 and 0 for "nokey".
TEST_F(StageTest, LayersAreRegisteredWithTheirRatios) {
  ASSERT_TRUE(Build());
  engine::TMXTiledMap* map = stage_->tileMap;
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(stage_->getPosition(), engine::Vec2(0, 800));
  EXPECT_EQ(viewport_->GetTileMap(), map);
  EXPECT_EQ(viewport_->GetVirtualRoleMoveSpeed(), 300);
  viewport_->GetParallax()->setPosition(-100, 0);
  const std::map<std::string, float> ratios = {{"<fg>front", 1.4f}, {"<Entity>", 1.f}, {"nokey", 0.f},
                                               {"numbered", 0.5f},  {"plain", 1.f},   {"<bg>near", 0.6f},
                                               {"<bg>far", 0.4f}};
  // Counts the layers from back to front. Tile layers sit at multiples of 100, which leaves room
  // between neighbours for the nodes that go with them.
  int index = 0;
  for (const char* name : {"<bg>far", "<bg>near", "plain", "numbered", "nokey", "<Entity>", "<fg>front"}) {
    engine::TMXLayer* layer = map->getLayer(name);
    ASSERT_NE(layer, nullptr) << name;
    EXPECT_EQ(layer->getLocalZOrder(), index * 100) << name;
    EXPECT_NEAR(layer->getPositionX(), -100 * ratios.at(name), 1e-3) << name;
    // Each tile layer has a plain companion node of the same name, one z step above it and moving
    // at the same ratio. Since the names are equal, the node can be told from the layer by type
    // alone.
    engine::Node* node = nullptr;
    for (engine::Node* child : map->getChildren())
      if (!child->isType<engine::TMXLayer>() && child->getName() == name) node = child;
    ASSERT_NE(node, nullptr) << name;
    EXPECT_EQ(node->getLocalZOrder(), index * 100 + 1) << name;
    EXPECT_NEAR(node->getPositionX(), -100 * ratios.at(name), 1e-3) << name;
    ++index;
  }
  // The entity layer marks a place in the stack and is not drawn. It is the sixth from the back,
  // so the node that carries the actors takes its order, 5 * 100 = 500.
  EXPECT_FALSE(map->getLayer("<Entity>")->isVisible());
  ASSERT_NE(stage_->middleNode, nullptr);
  EXPECT_EQ(stage_->middleNode->getName(), "NodeMiddle");
  EXPECT_EQ(stage_->middleNode->getLocalZOrder(), 500);
  EXPECT_EQ(stage_->middleNode->getPositionX(), -100);
  // Popups hang on the stage itself, not on the map, but still scroll at ratio 1 so that they stay
  // over the actors.
  EXPECT_EQ(stage_->popupNode->getParent(), stage_);
  EXPECT_EQ(stage_->popupNode->getLocalZOrder(), 3000);
  EXPECT_EQ(stage_->popupNode->getPositionX(), -100);
}

// The gaps between neighbours are 50, 80, 170, 64, 236 and 65. Those of 50 and 64 stay within the
// reach of 64 and join, the other four start a new wave.
TEST_F(StageTest, EnemiesAreGroupedIntoWavesByReach) {
  ASSERT_TRUE(Build());
  // 100, 150 | 230 | 400, 464 | 700 | 765: 164 would join 100, 165 would not.
  EXPECT_EQ(WaveXs(), (std::vector<std::vector<float>>{{100, 150}, {230}, {400, 464}, {700}, {765}}));
  Entity* first = stage_->enemyWaves[0][0];
  EXPECT_EQ(first->getParent(), stage_->middleNode);
  EXPECT_EQ(first->GetComponent<ComLife>()->GetHp(), 7);
  EXPECT_EQ(first->GetComponent<ComLife>()->GetHpMax(), 7);
  EXPECT_EQ(first->GetComponent<ComCarry>()->gold, 4);
  // One entity for each of the seven enemies placed above, 2 + 1 + 2 + 1 + 1.
  EXPECT_EQ(cached["EnemyFixture"], 7);
}

TEST_F(StageTest, WaveReachEdges) {
  // Two enemies at x and x + d share a wave when d <= 64.
  for (auto [d, shared] : {std::pair{64.f, true}, std::pair{65.f, false}, std::pair{50.f, true}}) {
    LyrStage* stage = LyrStage::create();
    scene_->addChild(stage);
    stage->middleNode = engine::create<engine::Node>();
    stage->addChild(stage->middleNode);
    // The entity layer holds no tiles, but it has to be present: without it the build places no
    // actors. Angle brackets in names and quotes in Info are escaped because they stand inside XML
    // attributes.
    std::string xml = "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"4\" height=\"2\" "
                      "tilewidth=\"60\" tileheight=\"60\"><layer name=\"&lt;Entity&gt;\" width=\"4\" height=\"2\">"
                      "<data encoding=\"csv\">0,0,0,0,0,0,0,0</data></layer><objectgroup name=\"&lt;EntityLocation&gt;\">";
    for (float x : {100.f, 100.f + d})
      xml += "<object x=\"" + std::to_string(x) + "\" y=\"20\"><properties><property name=\"Info\" "
             "value=\"E(Type=&quot;Enemy&quot;, Id=&quot;EnemyFixture&quot;)\"/></properties><point/></object>";
    xml += "</objectgroup></map>";
    // A map of its own per case: parsed maps are kept by path.
    const std::string path = root_.string() + "/reach_" + std::to_string(static_cast<int>(d)) + ".tmx";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(xml.c_str(), f);
    // Closing flushes the buffered text, so this has to come before the configurator reads the
    // file.
    std::fclose(f);
    ConfiguratorStage configurator;
    configurator.SetLayerRole(stage);
    CiLevel level;
    level.SceneMapFileName = path;
    ASSERT_TRUE(configurator.Configure(&level));
    EXPECT_EQ(stage->enemyWaves.size(), shared ? 1u : 2u) << d;
    stage->removeFromParentAndCleanup(true);
  }
}

// The roles are moved together so that the rightmost one lands on x = 0. Subtracting 420 from each
// keeps their spacing, and y is left as the map gives it.
TEST_F(StageTest, RolesStandAtTheirColoursFirstPointShiftedToTheOrigin) {
  ASSERT_TRUE(Build());
  // Points of one colour keep their map order, and the first is the one used; the second at 900
  // must not influence the shift.
  EXPECT_EQ(stage_->roleLocations.at("Red"), (std::vector<engine::Vec2>{{420, 100}, {900, 100}}));
  // Red 420, Green 340, Blue 300 -> 0, -80, -120; purple has no stand point.
  ASSERT_EQ(stage_->roles.size(), 3u);
  EXPECT_EQ(stage_->roles.at("PlayerRoleTiger")->getPosition(), engine::Vec2(0, 100));
  EXPECT_EQ(stage_->roles.at("PlayerRoleFrog")->getPosition(), engine::Vec2(-80, 100));
  EXPECT_EQ(stage_->roles.at("PlayerRoleOwl")->getPosition(), engine::Vec2(-120, 100));
  EXPECT_EQ(stage_->roles.count("PlayerRoleBat"), 0u);
  EXPECT_EQ(stage_->roles.at("PlayerRoleOwl")->getParent(), stage_->middleNode);
}

// The shift applies to a rightmost role right of the origin. At -50 it would push the role forward
// to 0, so the position has to stay as it is.
TEST_F(StageTest, RolesAlreadyLeftOfTheOriginAreNotMoved) {
  stage_->roleLocations = {};
  std::string xml = "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"4\" height=\"2\" "
                    "tilewidth=\"60\" tileheight=\"60\"><layer name=\"&lt;Entity&gt;\" width=\"4\" height=\"2\">"
                    "<data encoding=\"csv\">0,0,0,0,0,0,0,0</data></layer><objectgroup name=\"&lt;EntityLocation&gt;\">"
                    "<object x=\"-50\" y=\"20\"><properties><property name=\"Info\" value=\"L(Type=&quot;"
                    "PlayerRoleLocation&quot;, Color=&quot;Red&quot;)\"/></properties><point/></object>"
                    "</objectgroup></map>";
  const std::string path = root_.string() + "/left.tmx";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(xml.c_str(), f);
  std::fclose(f);
  level_.SceneMapFileName = path;
  ASSERT_TRUE(Build());
  // The map has one red point, so three of the four selected roles find no place and are left out.
  ASSERT_EQ(stage_->roles.size(), 1u);
  EXPECT_EQ(stage_->roles.at("PlayerRoleTiger")->getPositionX(), -50);
}

TEST_F(StageTest, AnimationsAttachToTheirLayerNodeAndBadOnesAreSkipped) {
  // The capture has to be in place before the build, since the skipped entries are reported while
  // it runs.
  engine::LogCapture log;
  ASSERT_TRUE(Build());
  ASSERT_EQ(stage_->animations.size(), 1u);
  // The map goes from the animation to the node it belongs under. Culling needs that pair, because
  // a detached animation no longer knows its parent.
  auto [node, parent] = *stage_->animations.begin();
  EXPECT_EQ(parent->getName(), "<fg>front");
  EXPECT_EQ(node->getParent(), parent);
  EXPECT_EQ(node->getPosition(), engine::Vec2(80, 80));
  EXPECT_EQ(node->getScale(), 2.f);
  EXPECT_EQ(node->getOpacity(), 127);
  EXPECT_EQ(node->getRotation(), 30.f);
  auto* particle = dynamic_cast<engine::ParticleSystem*>(node);
  ASSERT_NE(particle, nullptr);
  // An endless duration replaces the 1 from the table row, and grouped positioning makes emitted
  // particles move along with their node when the layer scrolls.
  EXPECT_EQ(particle->getDuration(), engine::ParticleSystem::DURATION_INFINITY);
  EXPECT_EQ(particle->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
  // A missing armature, an unknown layer and an object without "Info".
  EXPECT_GE(log.messages("data").size(), 3u);
}

TEST_F(StageTest, TheMaskDarkensBehindTheActorsHidden) {
  ASSERT_TRUE(Build());
  auto* mask = dynamic_cast<engine::LayerColor*>(stage_->maskLayer);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getParent(), stage_->middleNode);
  // The negative order draws the mask before siblings at order 0, so it darkens the scenery and
  // not the actors. Being a child of the middle node, it also scrolls with them.
  EXPECT_EQ(mask->getLocalZOrder(), -2000);
  EXPECT_EQ(mask->getScaleX(), 1000.f);
  EXPECT_FALSE(mask->isVisible());
}

// The map does contain an enemy object, but with no "<Entity>" layer there is no middle node to
// put it under. The build still succeeds and reports the lack in the log, unlike a missing map,
// which makes it fail.
TEST_F(StageTest, AStageWithoutEntityLayerPlacesNoActors) {
  std::string xml = "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"2\" height=\"2\" "
                    "tilewidth=\"60\" tileheight=\"60\"><layer name=\"&lt;bg&gt;only\" width=\"2\" height=\"2\">"
                    "<data encoding=\"csv\">0,0,0,0</data></layer><objectgroup name=\"&lt;EntityLocation&gt;\">"
                    "<object x=\"10\" y=\"20\"><properties><property name=\"Info\" value=\"E(Type=&quot;Enemy&quot;,"
                    " Id=&quot;EnemyFixture&quot;)\"/></properties><point/></object></objectgroup></map>";
  const std::string path = root_.string() + "/no_entity.tmx";
  FILE* f = std::fopen(path.c_str(), "w");
  std::fputs(xml.c_str(), f);
  std::fclose(f);
  level_.SceneMapFileName = path;
  engine::LogCapture log;
  ASSERT_TRUE(Build());
  EXPECT_EQ(stage_->middleNode, nullptr);
  EXPECT_TRUE(stage_->enemyWaves.empty());
  EXPECT_TRUE(stage_->roles.empty());
  EXPECT_TRUE(log.contains("<Entity>"));
}

TEST_F(StageTest, AMissingStageMapIsReportedAndBuildsNothing) {
  level_.SceneMapFileName = "nowhere.tmx";
  engine::LogCapture log;
  EXPECT_FALSE(Build());
  EXPECT_EQ(stage_->tileMap, nullptr);
  EXPECT_FALSE(log.messages("data").empty());
  // A configurator that was not given a stage must refuse as well, before any map is considered.
  ConfiguratorStage unset;
  EXPECT_FALSE(unset.Configure(&level_));
}

// The camera and the helpers look the stage up when they are called, so each has to cope with
// finding none.
TEST_F(StageTest, WithoutAStageTheCameraAndTheTargetAnswerSafely) {
  stage_->removeFromParentAndCleanup(true);
  stage_ = nullptr;
  // The frame lets the removal take effect before the global access is asked for the stage.
  Frames(1);
  ASSERT_EQ(InstanceGlobalAccess<LyrStage>::GetInstance(), nullptr);
  int finished = 0;
  viewport_->OnFinished = [&](void*, void*) { ++finished; };
  viewport_->StartShowFight();
  // The callback must come even with nothing to show, otherwise whoever waits for the camera would
  // wait for good.
  EXPECT_EQ(finished, 1);
  viewport_->UpdateFollowRoles(0.f);
  EXPECT_EQ(EnemyInfoHelper::GetEnemyToAttck(), nullptr);
  CtrlStageRender render;
  render.Start();
  render.UpdateCheck();
}

// Removing a stage has to hand its enemies back to the cache, so that the nine later builds reuse
// them and the counts stay equal to those of the first.
TEST_F(StageTest, TheSameLevelTenTimesBuildsNoNewEnemies) {
  ASSERT_TRUE(Build());
  const auto first = cached;
  for (int i = 0; i < 9; ++i) {
    stage_->removeFromParentAndCleanup(true);
    Frames(1);
    stage_ = LyrStage::create();
    scene_->addChild(stage_, -1);
    ASSERT_TRUE(Build());
  }
  EXPECT_EQ(cached, first);
  // Four, although three roles are placed: the purple one is created and cached before it turns
  // out to have no stand point.
  EXPECT_EQ(RoleCache::GetInstance()->GetCachedCount(), 4u);
}

TEST_F(StageTest, TheStageLetsGoOfItsEnemiesAndLayers) {
  ASSERT_TRUE(Build());
  Entity* enemy = stage_->enemyWaves[0][0];
  // The test's own reference keeps the layer readable after the map is gone, and it is included in
  // layerRefs. The enemy is held as a bare pointer, which stays valid because the cache keeps it.
  engine::RefPtr<engine::Node> layer(stage_->tileMap->getLayer("plain"));
  const unsigned layerRefs = layer->getReferenceCount();
  stage_->removeFromParentAndCleanup(true);
  stage_ = nullptr;
  Frames(1);
  // Only the entity cache's pool still holds the enemy; the layer is held
  // by the camera (and its map) until the camera goes too.
  EXPECT_EQ(enemy->getReferenceCount(), 1u);
  // Being alive is not enough for reuse; the entity must also be marked as free again.
  EXPECT_FALSE(enemy->IsInUse());
  EXPECT_LT(layer->getReferenceCount(), layerRefs);
  viewport_->removeFromParentAndCleanup(true);
  Frames(1);
  // What remains is the reference held by this test, so neither the camera nor the map has kept
  // one.
  EXPECT_EQ(layer->getReferenceCount(), 1u);
}

// A stage built by hand: roles and waves at given x.
class CameraTest : public StageTest {
 protected:
  // The base SetUp must run first, since it creates the stage and the viewport used here. The map
  // has no layers; it gives the middle node a parent and the viewport a map, and ratio 1 makes the
  // middle node follow the parallax exactly.
  void SetUp() override {
    StageTest::SetUp();
    map_ = engine::TMXTiledMap::createWithXML(
        "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"40\" height=\"2\" tilewidth=\"60\" "
        "tileheight=\"60\"></map>",
        "");
    stage_->addChild(map_);
    stage_->middleNode = engine::create<engine::Node>();
    map_->addChild(stage_->middleNode);
    viewport_->SetTileMap(map_);
    viewport_->GetParallax()->Add(stage_->middleNode, engine::Vec2(1, 1));
    // The checks on sender and data run at each arrival, so the tests below need to look at the
    // count alone.
    viewport_->OnFinished = [this](void* sender, void* data) {
      ++finished;
      EXPECT_EQ(sender, viewport_);
      EXPECT_EQ(data, nullptr);
    };
  }
  Entity* Add(const std::string& id, float x, float y = 0) {
    Entity* e = leveltest::MakeEntity(id, 5);
    e->setPosition(x, y);
    stage_->middleNode->addChild(e);
    return e;
  }
  // Roles are keyed by id, so a second call with the same id replaces the entry.
  void Role(const std::string& id, float x, float y = 0) { stage_->roles[id] = Add(id, x, y); }
  // Enemies are added in the order given, unsorted, which lets a test put the leftmost one
  // anywhere in the wave.
  void Wave(size_t w, std::vector<float> xs) {
    for (float x : xs) stage_->AddToWave(w, Add("Enemy", x));
  }
  engine::TMXTiledMap* map_ = nullptr;
  int finished = 0;
};

TEST(ParallaxTest, NodesMoveByTheirRatioOfTheDisplacementFromWhereTheyStood) {
  engine::RefPtr<Parallax> parallax(Parallax::create());
  engine::RefPtr<engine::Node> far(engine::create<engine::Node>());
  engine::RefPtr<engine::Node> near(engine::create<engine::Node>());
  // The parallax is already off the origin when the nodes are added, so setting the same position
  // again must count as no displacement.
  parallax->setPosition(10, 0);
  far->setPosition(100, 50);
  parallax->Add(far.get(), {0.5f, 1.f});
  parallax->Add(near.get(), {1.5f, 1.f});
  // Not moved yet: both keep their places.
  parallax->setPosition(10, 0);
  EXPECT_EQ(far->getPosition(), engine::Vec2(100, 50));
  EXPECT_EQ(near->getPosition(), engine::Vec2(0, 0));
  // From 10 to -90 is a displacement of -100: the far node goes to 100 - 50 = 50, the near one to
  // 0 - 150 = -150. The vertical ratio is 1, so both rise by 20.
  parallax->setPosition(-90, 20);
  EXPECT_EQ(far->getPosition(), engine::Vec2(50, 70));
  EXPECT_EQ(near->getPosition(), engine::Vec2(-150, 20));
  EXPECT_EQ(parallax->GetCount(), 2u);
  parallax.reset();
  engine::AutoreleasePool::getInstance()->clear();
}

// The centre is at x = 360. A target at 200 leaves the view where it is, one at 500 scrolls by 360
// - 500 = -140. The height of the target reaches the virtual role but not the parallax.
TEST_F(CameraTest, MoveToCentresTargetsRightOfTheMiddleOnly) {
  viewport_->MoveTo({200, 0});
  EXPECT_EQ(viewport_->GetParallax()->getPosition(), engine::Vec2(0, 0));
  viewport_->MoveTo({500, 30});
  EXPECT_EQ(viewport_->GetParallax()->getPosition(), engine::Vec2(-140, 0));
  EXPECT_EQ(stage_->middleNode->getPositionX(), -140);
  EXPECT_EQ(viewport_->GetVirtualRole()->getPosition(), engine::Vec2(500, 30));
}

// Wave 0 at -300 lies behind the roles and is passed over. The expected 190 matches the middle
// between the leftmost role at -120 and the nearest enemy at 501, 190.5, without its fraction.
TEST_F(CameraTest, ShowFightFramesTheFirstWaveRightOfTheRoles) {
  Role("A", -120);
  Role("B", 0);
  Wave(0, {-300});
  Wave(1, {501, 560});
  // At speed 0 the camera arrives within the call, so the result can be read without running
  // frames.
  viewport_->SetVirtualRoleMoveSpeed(0);
  viewport_->StartShowFight();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(viewport_->GetVirtualRole()->getPosition(), engine::Vec2(190, 0));
}

// Both enemies stand left of the role at 600, so no wave qualifies; the end is still announced,
// once.
TEST_F(CameraTest, ShowFightWithNothingToShowFinishesAtOnce) {
  Role("A", 600);
  Wave(0, {100, 200});
  viewport_->StartShowFight();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(viewport_->IsMoving());
}

TEST_F(CameraTest, AMoveTakesDistanceOverSpeedAndFinishesOnce) {
  viewport_->SetVirtualRoleMoveSpeed(200);
  viewport_->StartMoveTo({800, 0});  // 4 seconds
  EXPECT_TRUE(viewport_->IsMoving());
  // 120 frames are about half of the way, so the role should be near 400; the wide bounds allow
  // for small differences in frame timing.
  Frames(120);
  EXPECT_EQ(finished, 0);
  const float halfway = viewport_->GetVirtualRole()->getPositionX();
  EXPECT_GT(halfway, 300);
  EXPECT_LT(halfway, 500);
  // The view follows during the move and not just at its end, with the virtual role held at 360.
  EXPECT_NEAR(viewport_->GetParallax()->getPositionX(), 360 - halfway, 1e-3);
  Frames(130);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(viewport_->IsMoving());
  EXPECT_EQ(viewport_->GetParallax()->getPosition(), engine::Vec2(-440, 0));
  // More frames after the arrival show that the finished move does not announce itself again.
  Frames(10);
  EXPECT_EQ(finished, 1);
}

// Distance divided by speed has no meaning here, so such speeds jump to the target. Adding the
// speed to 700 gives the second round a new target, 695, and so a real distance to cover.
TEST_F(CameraTest, ASpeedOfZeroOrLessArrivesAtOnce) {
  for (float speed : {0.f, -5.f}) {
    finished = 0;
    viewport_->SetVirtualRoleMoveSpeed(speed);
    viewport_->StartMoveTo({700 + speed, 0});
    EXPECT_EQ(finished, 1) << speed;
    EXPECT_FALSE(viewport_->IsMoving());
    EXPECT_EQ(viewport_->GetVirtualRole()->getPositionX(), 700 + speed);
  }
}

// Each role has its own y, which reveals the one chosen: Zed and Abe tie at x = 500, and y = 2
// means Abe.
TEST_F(CameraTest, FollowingTracksTheFrontRoleWithAFixedTieBreak) {
  Role("Zed", 500, 1);
  Role("Abe", 500, 2);
  Role("Mia", 100, 3);
  viewport_->StartFollowRoles();
  Frames(1);
  // A tie on x goes to the first by id, whatever order the roles were added in.
  EXPECT_EQ(viewport_->GetVirtualRole()->getPosition(), engine::Vec2(500, 2));
  EXPECT_EQ(viewport_->GetParallax()->getPositionX(), -140);
  viewport_->StopFollowRoles();
  // Abe runs far ahead after following has stopped; the virtual role must stay at 500.
  stage_->roles["Abe"]->setPositionX(900);
  Frames(1);
  EXPECT_EQ(viewport_->GetVirtualRole()->getPositionX(), 500);
}

// The enemy at 500 is dead, so the choice falls on 530, although 560 comes before it in the wave.
TEST_F(CameraTest, TheEnemyToAttackIsTheLeftmostLivingOneOfTheWave) {
  Wave(0, {500, 560, 530});
  Wave(1, {900});
  stage_->enemyWaves[0][0]->FindComponent<ComLife>()->SetHp(0);
  GameState* state = GameState::GetInstance();
  struct Case {
    int wave;
    float x;  // -1: none
  };
  // Index 2 is one past the last wave and -1 lies before the first; both must give no enemy
  // instead of reading outside the list.
  for (const Case& c : {Case{0, 530}, Case{1, 900}, Case{2, -1}, Case{-1, -1}}) {
    state->WaveIndex = c.wave;
    Entity* pick = EnemyInfoHelper::GetEnemyToAttck();
    if (c.x < 0) {
      EXPECT_EQ(pick, nullptr) << c.wave;
    } else {
      ASSERT_NE(pick, nullptr) << c.wave;
      EXPECT_EQ(pick->getPositionX(), c.x);
    }
  }
  // With the rest of the wave dead too, a valid index must also give no enemy.
  for (Entity* e : stage_->enemyWaves[0]) e->FindComponent<ComLife>()->SetHp(0);
  state->WaveIndex = 0;
  EXPECT_EQ(EnemyInfoHelper::GetEnemyToAttck(), nullptr);
}

// The area holds the node positions at which the node can still touch the screen. For an extent
// from 0 to 100 it starts at -100, where the right edge just reaches the screen, and is 960 + 100
// = 1060 wide. An extent from -256 to 256 gives -256 and 960 + 512 = 1472.
TEST(CullingRectTest, TheWatchedAreaIsTheScreenWidenedByTheExtent) {
  const engine::Size visible(960, 1280);
  struct Case {
    engine::Rect extent, world;
  };
  for (const Case& c : {Case{{-256, -256, 512, 512}, {-256, -256, 1472, 1792}},
                        Case{{0, 0, 100, 50}, {-100, -50, 1060, 1330}}}) {
    const engine::Rect got = NodeInvisibilityCulling::WorldRect(c.extent, visible);
    EXPECT_EQ(got.origin, c.world.origin);
    EXPECT_EQ(got.size.width, c.world.size.width);
    EXPECT_EQ(got.size.height, c.world.size.height);
  }
}

TEST_F(CameraTest, CullingDetachesFarEnemiesAndBringsThemBack) {
  // A screen 960 units wide (the visible area is the design area).
  engine::Director::getInstance()->setDesignResolutionSize(960, 1280, engine::ResolutionPolicy::FIXED_HEIGHT);
  // With the height fixed, the visible width follows the shape of the frame: 1280 * 960 / 1280 =
  // 960.
  engine::Director::getInstance()->setFrameSize(engine::Size(960, 1280));
  ASSERT_EQ(engine::Director::getInstance()->getVisibleSize().width, 960);
  Wave(0, {-300, 1500, 1400, 100});
  // Far outside the range on purpose: with no hit points left, this enemy must stay attached all
  // the same.
  Entity* dead = Add("Enemy", 5000);
  dead->FindComponent<ComLife>()->SetHp(0);
  stage_->AddToWave(0, dead);
  auto* deco = engine::create<engine::Node>();
  deco->setPosition(-400, 0);
  stage_->middleNode->addChild(deco);
  // Registers the node as the build would, so culling knows where to attach it again.
  stage_->animations[deco] = stage_->middleNode;
  CtrlStageRender render;
  // Start puts the check on the stage's own schedule, so the frames run below drive it.
  render.Start();
  EXPECT_TRUE(stage_->isScheduled(CtrlStageRender::kScheduleKey));
  Frames(1);
  auto& wave = stage_->enemyWaves[0];
  EXPECT_EQ(wave[0]->getParent(), nullptr) << "-300 is left of -256";
  EXPECT_EQ(wave[1]->getParent(), nullptr) << "1500 is past 960 + 512";
  // 1400 is still below 960 + 512 = 1472.
  EXPECT_EQ(wave[2]->getParent(), stage_->middleNode);
  EXPECT_EQ(wave[3]->getParent(), stage_->middleNode);
  EXPECT_EQ(dead->getParent(), stage_->middleNode) << "dead enemies are left alone";
  EXPECT_EQ(deco->getParent(), nullptr);
  // The stage does not move: nothing is looked at again.
  wave[3]->setPositionX(-1000);
  // The enemy is now far out at -1000, but checks depend on the stage having scrolled, so it stays
  // attached until that happens.
  Frames(1);
  EXPECT_EQ(wave[3]->getParent(), stage_->middleNode);
  // Scroll right by 500: -300 and 1500 come back into range, 100 at -400 leaves.
  viewport_->GetParallax()->setPosition(500, 0);
  Frames(1);
  // The middle node is now at 500: -300 shows at 200 and the decoration from -400 at 100, so both
  // return, while the enemy moved to -1000 is at -500 and leaves.
  EXPECT_EQ(wave[0]->getParent(), stage_->middleNode);
  EXPECT_EQ(wave[3]->getParent(), nullptr);
  EXPECT_EQ(deco->getParent(), stage_->middleNode);
  // Attaching again must not change the drawing order the enemy had.
  EXPECT_EQ(wave[0]->getLocalZOrder(), 0);
}

}  // namespace

namespace {

// Applies the properties of a map object to an enemy whose components already hold values, which
// shows for each key whether its absence keeps, clears or resets the old value.
TEST(StageEnemyPropertiesTest, SkillHitPointsResistanceAndCarriedItems) {
  struct Case {
    ConfiguratorStage::Properties props;
    std::string skill;
    int interval, count, hp;
    std::set<std::string> resists;
    int gold, skillDiamonds;
    std::string skillHp;
  };
  // An absent key and an empty value differ. Without "Gold" the 7 stays, but an empty
  // "SkillDiamond" turns 8 into 0, and an "Hp" of "x" gives 0. Once a skill is named, a missing
  // release count becomes 1 and a missing "SkillEntityHp" clears the old text.
  const std::vector<Case> cases = {
      // Absent keys: no skill, no resistance, hit points and items as built.
      {{}, "", 9, 9, 30, {}, 7, 8, "kept"},
      {{{"SkillEntityId", "Rock"}, {"SkillReleaseIntervalTurns", "3"}, {"SkillEntityHp", "2"}, {"Hp", "45"},
        {"AttackResistanceColors", "Red,Blue"}, {"Gold", "12"}, {"SkillDiamond", ""}},
       "Rock", 3, 1, 45, {"Red", "Blue"}, 12, 0, "2"},
      {{{"SkillEntityId", "Rock"}, {"SkillReleaseIntervalTurns", ""}, {"SkillReleaseCount", "4"}, {"Hp", "x"}},
       "Rock", 0, 4, 0, {}, 7, 8, ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    engine::RefPtr<Entity> enemy(leveltest::MakeEntity("Enemy", 30));
    auto skill = std::make_shared<ComSkillable>();
    enemy->AddComponent(skill);
    auto resistance = std::make_shared<ComAttackResistance>();
    enemy->AddComponent(resistance);
    // These starting values differ from the expected ones, so a field that should be overwritten
    // and is not will fail. Green must vanish even when no colours are given.
    resistance->SetColors(std::vector<std::string>{"Green"});
    skill->skillEntityId = "Old";
    skill->need = 9;
    skill->charge = 5;
    skill->releaseCount = 9;
    enemy->FindComponent<ComCarry>()->gold = 7;
    enemy->FindComponent<ComSkillCarry>()->diamonds = 8;
    enemy->FindComponent<ComAdditionalData>()->texts["SkillEntityHp"] = "kept";
    ConfiguratorStage::SetProperties(enemy.get(), c.props);
    EXPECT_EQ(skill->skillEntityId, c.skill) << i;
    // Without a skill the remaining skill fields carry no meaning, so they are checked for named
    // skills alone; the charge of 5 must then start again from 0.
    if (!c.skill.empty()) {
      EXPECT_EQ(skill->need, c.interval) << i;
      EXPECT_EQ(skill->charge, 0) << i;
      EXPECT_EQ(skill->releaseCount, c.count) << i;
    }
    EXPECT_EQ(enemy->FindComponent<ComLife>()->GetHp(), c.hp) << i;
    // The maximum follows the current hit points, so an enemy given 45 starts at full health.
    EXPECT_EQ(enemy->FindComponent<ComLife>()->GetHpMax(), c.hp) << i;
    EXPECT_EQ(resistance->GetColors(), c.resists) << i;
    EXPECT_EQ(enemy->FindComponent<ComCarry>()->gold, c.gold) << i;
    EXPECT_EQ(enemy->FindComponent<ComSkillCarry>()->diamonds, c.skillDiamonds) << i;
    EXPECT_EQ(enemy->FindComponent<ComAdditionalData>()->GetText("SkillEntityHp"), c.skillHp) << i;
  }
  engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace
