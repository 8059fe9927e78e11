// The board configurator: placement, the grid model, indicators, cushions,
// pieces, containers, borders, decorations, mask and the tile properties.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "LevelTestSupport.h"
#include "board/ConfiguratorElimination.h"
#include "board/ConfiguratorLevelData.h"
#include "board/LyrEliminationBase.h"
#include "data/PieceRules.h"
#include "engine/Log.h"
#include "engine/TMXTiledMap.h"
#include "engine/ui/Widget.h"

namespace {

// A map of `columns` x 2 cells of 80 points with only a terrain layer.
std::string PlainMap(int columns) {
  // A row is the digit 1 once per column, joined by commas: 3 columns need 3 * 2 - 1 = 5
  // characters, "1,1,1". columns must be at least 1, as 0 would turn -1 into a huge size.
  std::string row(static_cast<size_t>(columns * 2 - 1), ',');
  for (size_t i = 0; i < row.size(); i += 2) row[i] = '1';
  // firstgid is 1, so a 1 in the rows means tile id 0, the Placeable one. The angle brackets of
  // the layer name are escaped because the name sits in an XML attribute.
  return "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"" + std::to_string(columns) +
         "\" height=\"2\" tilewidth=\"80\" tileheight=\"80\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"80\" "
         "tileheight=\"80\" tilecount=\"1\"><tile id=\"0\"><properties><property name=\"Type\" "
         "value=\"Placeable\"/></properties></tile></tileset><layer name=\"&lt;Terrain&gt;\" width=\"" +
         std::to_string(columns) + "\" height=\"2\"><data encoding=\"csv\">" + row + "," + row +
         "</data></layer></map>";
}

// Puts an empty board layer into a running scene and prepares level_. Nothing is built until a
// test calls Build, so a test can still change level_, the tables or the factory first. The
// results are read back from layer_ and from the MapData singleton.
class BoardTest : public leveltest::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    scene_ = RunScene();
    layer_ = engine::create<LyrEliminationBase>();
    scene_->addChild(layer_);
    level_.Id = "T";
    level_.MapFileName = "board.tmx";
    level_.MapPosition = {0, 0};
  }
  // The configurator lives for this call only; what has to last is kept by the layer, the
  // singletons and the static pool. False comes back for a map that is not found or is too large.
  bool Build() {
    ConfiguratorElimination configurator;
    configurator.SetLayerGame(layer_);
    return configurator.Configure(&level_);
  }
  // Looks at direct children of the ground container, so a piece inside a locker, which is the
  // locker's child, is not found. Children that are not entities are skipped.
  std::vector<Entity*> GroundEntities(const std::string& id) const {
    std::vector<Entity*> out;
    for (engine::Node* child : layer_->GetGroundContainer()->getChildren())
      if (auto* e = dynamic_cast<Entity*>(child); e != nullptr && e->GetConfigId() == id) out.push_back(e);
    return out;
  }
  // The cell must lie on the grid, since the result of GetCell is used unchecked. Null means that
  // the cell holds nothing.
  Entity* Occupant(int x, int y) { return MapData::GetInstance()->GetCell(x, y)->occupant; }

  engine::Scene* scene_ = nullptr;
  LyrEliminationBase* layer_ = nullptr;
  CiLevel level_;
};

TEST_F(BoardTest, TheBoardIsCentredAndRaisedByTheLevelOffset) {
  struct Case {
    int columns;
    float offsetX, offsetY;
    float x, y;
  };
  // x is half of what the board leaves free of 720 points, plus the offset: 9 columns fill 720 and
  // give 0, 8 columns give (720 - 640) / 2 = 40, and an offset of -10 makes that 30. y is the
  // offset alone.
  for (const Case& c : {Case{9, 0, 100, 0, 100}, Case{8, 0, 100, 40, 100}, Case{8, -10, 5, 30, 5}}) {
    auto* map = engine::TMXTiledMap::createWithXML(PlainMap(c.columns), "");
    ASSERT_NE(map, nullptr);
    ConfiguratorElimination configurator;
    configurator.SetLayerGame(layer_);
    configurator.SetTileMapPosition(map, c.offsetX, c.offsetY);
    EXPECT_EQ(map->getPosition(), engine::Vec2(c.x, c.y)) << c.columns << " columns";
  }
}

TEST_F(BoardTest, GridAndDataLayers) {
  ASSERT_TRUE(Build());
  MapData* data = MapData::GetInstance();
  ASSERT_EQ(data->GetWidth(), 3);
  ASSERT_EQ(data->GetHeight(), 14);
  EXPECT_EQ(data->emissions.size(), 3u);
  EXPECT_EQ(data->GetCell(2, 2)->type, MapCell::kBlock);
  auto* map = layer_->GetTileMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(LevelSceneNodes::GetTileMap(), map);
  // The configurator reads these layers as data and builds entities from them, so their own tiles
  // must not be drawn as well.
  for (const char* name : {"<Terrain>", "<Ground>", "<Surface>", "<Attachment>", "<Border>"})
    EXPECT_FALSE(map->getLayer(name)->isVisible()) << name;
  EXPECT_TRUE(map->getLayer("Background")->isVisible());
}

TEST_F(BoardTest, GroundPiecesFollowTheTileWeightsOrTheirType) {
  ASSERT_TRUE(Build());
  // Weights 0,0,1,0,0 on every plain cell: blue whatever else is drawn there.
  EXPECT_EQ(Occupant(1, 1)->GetConfigId(), "EliminationBlue");
  EXPECT_EQ(Occupant(2, 12)->GetConfigId(), "EliminationBlue");
  EXPECT_EQ(Occupant(0, 13)->GetConfigId(), "BombCross");
  EXPECT_EQ(Occupant(0, 13)->GetComponent<ComForms>()->formNames, (std::vector<std::string>{"Cross"}));
  // The gold box carries what its tile says.
  Entity* box = Occupant(1, 2);
  ASSERT_EQ(box->GetConfigId(), "GoldBox");
  EXPECT_EQ(box->GetComponent<ComLife>()->GetHp(), 2);
  EXPECT_EQ(box->GetComponent<ComCarry>()->gold, 30);
  EXPECT_EQ(box->GetComponent<ComCarry>()->diamonds, 1);
  EXPECT_EQ(box->getLocalZOrder(), static_cast<int>(box->getPositionY()));
  EXPECT_EQ(Occupant(0, 0), nullptr) << "emission cells hold nothing";
  EXPECT_EQ(Occupant(2, 2), nullptr) << "blocks hold nothing";
}

TEST_F(BoardTest, TheWeightedPickIsTheSeededDrawOverTheRunningSums) {
  struct Case {
    std::string weights;
    std::vector<long> bounds;  // running sums; empty: uniform over five
  };
  const char* colours[] = {"EliminationRed", "EliminationGreen", "EliminationBlue", "EliminationYellow",
                           "EliminationPurple"};
  // For "3,1" the sums are 3 and 4: draw % 4 gives red for 0 to 2 and green for 3. For "0,0,1,0,0"
  // draw % 1 is 0, and the first sum above 0 is blue's. A sixth weight has no colour, so the 50
  // does not count. Weights that leave no positive sum fall back to an even choice among the five.
  for (const Case& c : {Case{"3,1", {3, 4}}, Case{"0,0,1,0,0", {0, 0, 1, 1, 1}}, Case{"1,1,1,1,1,50", {1, 2, 3, 4, 5}},
                        Case{"0,0,0,0,0", {}}, Case{"abc,-3", {}}, Case{"", {}}}) {
    // Both loops start from the same seed, so draws[i] is the number that pick i uses. This holds
    // as long as a pick takes exactly one number from GameRandom.
    GameRandom::Seed(5);
    std::vector<long> draws;
    for (int i = 0; i < 200; ++i) draws.push_back(GameRandom::Next());
    GameRandom::Seed(5);
    std::map<std::string, int> counts;
    for (int i = 0; i < 200; ++i) {
      const std::string got = PieceRules::PickColouredPieceId(ConfiguratorElimination::ParseWeights(c.weights));
      std::string want;
      if (c.bounds.empty()) {
        want = colours[draws[i] % 5];
      } else {
        const long r = draws[i] % c.bounds.back();
        // The first sum above r wins, and want.empty() ends the search there. A zero weight does
        // not raise the sum, so its colour cannot be chosen.
        for (size_t k = 0; k < c.bounds.size() && want.empty(); ++k)
          if (c.bounds[k] > r) want = colours[k];
      }
      ASSERT_EQ(got, want) << c.weights << " draw " << i;
      ++counts[got];
    }
    if (c.weights == "3,1") {
      EXPECT_EQ(counts.size(), 2u);
      EXPECT_GT(counts["EliminationRed"], 2 * counts["EliminationGreen"]);
    }
    if (c.bounds.empty()) {
      EXPECT_EQ(counts.size(), 5u) << c.weights;
    }
  }
}

TEST_F(BoardTest, CushionsLieUnderThePiecesWithoutTakingTheirCell) {
  ASSERT_TRUE(Build());
  std::vector<Entity*> cushions;
  for (engine::Node* child : layer_->GetSurfaceContainer()->getChildren())
    cushions.push_back(dynamic_cast<Entity*>(child));
  ASSERT_EQ(cushions.size(), 2u);
  std::set<std::pair<float, float>> cells;
  for (Entity* c : cushions) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetConfigId(), "Cushion");
    auto* assoc = c->GetComponent<ComCellAssociation>().get();
    cells.insert({assoc->coord.x, assoc->coord.y});
    EXPECT_NE(Occupant(static_cast<int>(assoc->coord.x), static_cast<int>(assoc->coord.y)), c);
  }
  EXPECT_EQ(cells, (std::set<std::pair<float, float>>{{1, 3}, {2, 1}}));
  EXPECT_EQ(Occupant(1, 3)->GetConfigId(), "EliminationBlue");
}

TEST_F(BoardTest, LockersTakeInThePieceAndAreSkippedOverEmptyCells) {
  // Here a rock is no container at all.
  EntityCache::GetInstance()->SetFactory([this](const std::string& id) -> Entity* {
    ++cached[id];
    // Other ids keep the usual test entity. The rock gets an id and nothing more, so no component
    // is added here that could hold a piece.
    if (id != "Rock") return leveltest::MakeEntity(id);
    Entity* rock = Entity::create();
    rock->SetConfigId(id);
    return rock;
  });
  engine::LogCapture log;
  ASSERT_TRUE(Build());
  // Lockers at (0,3) and (1,4) over pieces, (2,2) over a block: two built.
  EXPECT_EQ(cached["Locker"], 2);
  for (auto [x, y] : {std::pair{0, 3}, std::pair{1, 4}}) {
    // The locker has taken the piece's place as occupant of the cell, and the piece now hangs
    // below it, both in ComLockable and in the node tree.
    Entity* locker = Occupant(x, y);
    ASSERT_NE(locker, nullptr);
    EXPECT_EQ(locker->GetConfigId(), "Locker");
    Entity* held = locker->GetComponent<ComLockable>()->GetContainedEntity();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getParent(), locker);
  }
  EXPECT_EQ(Occupant(2, 2), nullptr);
  // A non-container attachment is reported and goes back to its pool; the piece stays.
  EXPECT_EQ(cached["Rock"], 1);
  EXPECT_EQ(Occupant(2, 4)->GetConfigId(), "EliminationBlue");
  EXPECT_TRUE(log.contains("Rock"));
}

TEST_F(BoardTest, BordersFirstReaderOfASharedEdgeWins) {
  ASSERT_TRUE(Build());
  MapData* data = MapData::GetInstance();
  // (0,5) names all four sides; (1,5) Left and (0,6) Top are edges (0,5)
  // already holds, so they add nothing.
  std::vector<Entity*> borders = GroundEntities("BorderVertical");
  std::vector<Entity*> horizontal = GroundEntities("BorderHorizontal");
  borders.insert(borders.end(), horizontal.begin(), horizontal.end());
  EXPECT_EQ(borders.size(), 4u);
  EXPECT_EQ(made["BorderVertical"] + made["BorderHorizontal"], 4) << "no unregistered second border";
  // The slots interleave: cell (x, y) has its left and right edges in row 2y + 1 at columns 2x and
  // 2x + 2, and its top and bottom edges in rows 2y and 2y + 2 at column 2x + 1. For (0,5) that
  // gives row 11 with columns 0 and 2, and rows 10 and 12 with column 1. The left edge of (1,5) is
  // [11][2] as well, hence the sharing.
  Entity* left = data->borders[11][0];
  Entity* right = data->borders[11][2];
  Entity* top = data->borders[10][1];
  Entity* bottom = data->borders[12][1];
  for (Entity* b : {left, right, top, bottom}) ASSERT_NE(b, nullptr);
  EXPECT_EQ(left->GetConfigId(), "BorderVertical");
  EXPECT_EQ(top->GetConfigId(), "BorderHorizontal");
  // Half a tile (40) toward each edge from the cell centre (40, 40 + 8 * 80).
  const engine::Vec2 centre = layer_->GetTileMap()->convertToWorldSpace(engine::Vec2(40, 680));
  // Tile rows count from the top and points from the bottom, so row 5 of 14 lies 14 - 1 - 5 = 8
  // tiles up.
  EXPECT_EQ(left->getPosition(), centre + engine::Vec2(-40, 0));
  EXPECT_EQ(right->getPosition(), centre + engine::Vec2(40, 0));
  EXPECT_EQ(top->getPosition(), centre + engine::Vec2(0, 40));
  EXPECT_EQ(bottom->getPosition(), centre + engine::Vec2(0, -40));
  size_t filled = 0;
  for (auto& row : data->borders)
    for (Entity* slot : row) filled += slot != nullptr;
  EXPECT_EQ(filled, 4u);
}

TEST_F(BoardTest, ABorderWithoutSpecificationIsADataErrorAndSkipped) {
  // The table has to be emptied before Build, which looks the borders up in it. A border without a
  // row is left out while the build as a whole still succeeds.
  TableBorderSpecification::GetInstance()->clear();
  engine::LogCapture log;
  ASSERT_TRUE(Build());
  EXPECT_EQ(made["BorderVertical"] + made["BorderHorizontal"], 0);
  EXPECT_FALSE(log.messages("data").empty());
}

TEST_F(BoardTest, IndicatorsOnlyFromRowTwelve) {
  ASSERT_TRUE(Build());
  MapData* data = MapData::GetInstance();
  size_t count = 0;
  for (int y = 0; y < data->GetHeight(); ++y)
    for (int x = 0; x < data->GetWidth(); ++x) {
      Entity* indicator = data->GetCell(x, y)->indicator;
      if (y < 12) {
        EXPECT_EQ(indicator, nullptr) << x << "," << y;
        continue;
      }
      ASSERT_NE(indicator, nullptr) << x << "," << y;
      ++count;
      EXPECT_FALSE(indicator->isVisible());
      EXPECT_EQ(indicator->getParent(), layer_->GetGroundContainer());
      // The z order of a piece follows its y position, which stays far below this value on a board
      // of 14 rows, so indicators are drawn over the pieces.
      EXPECT_EQ(indicator->getLocalZOrder(), 20000);
    }
  EXPECT_EQ(count, 6u);
}

TEST_F(BoardTest, DecorationsGoToTheirLayerAndBadOnesAreSkipped) {
  engine::LogCapture log;
  ASSERT_TRUE(Build());
  EXPECT_EQ(GroundEntities("DecorationReed").size(), 1u);
  auto* map = layer_->GetTileMap();
  // The firefly asked for "Background": a container just above that layer.
  engine::Node* background = map->getLayer("Background");
  Entity* firefly = nullptr;
  // The tile layers among the map's children are skipped; what remains is the container made for
  // the decoration.
  for (engine::Node* child : map->getChildren()) {
    if (child->isType<engine::TMXLayer>()) continue;
    ASSERT_EQ(child->getLocalZOrder(), background->getLocalZOrder() + 1);
    for (engine::Node* inner : child->getChildren()) firefly = dynamic_cast<Entity*>(inner);
  }
  ASSERT_NE(firefly, nullptr);
  EXPECT_EQ(firefly->GetConfigId(), "DecorationFirefly");
  // Cell (1,1) of a 14-row map: centre (120, 1000) on a map at x 360 - 120 = 240.
  EXPECT_EQ(firefly->getParent()->convertToWorldSpace(firefly->getPosition()), engine::Vec2(360, 1000));
  // Here the z order falls as y rises, the reverse of the ground pieces, so a decoration lower on
  // the screen is drawn in front.
  EXPECT_EQ(firefly->getLocalZOrder(), 1280 - 1000);
  // An unknown layer and an unknown id are reported, not built.
  EXPECT_EQ(made["NoSuchDecoration"], 1);
  EXPECT_GE(log.messages("data").size(), 2u);
}

TEST_F(BoardTest, AMapWithoutTerrainIsReportedAndLeavesNoBoard) {
  level_.MapFileName = "no_terrain.tmx";
  engine::LogCapture log;
  // Unlike a map that is not found, this one still counts as configured: Build returns true, but
  // the grid stays empty.
  ASSERT_TRUE(Build());
  EXPECT_TRUE(MapData::GetInstance()->placeables.empty());
  EXPECT_TRUE(log.contains("<Terrain>"));
}

TEST_F(BoardTest, AMissingMapIsReportedAndBuildsNothing) {
  level_.MapFileName = "nowhere.tmx";
  engine::LogCapture log;
  EXPECT_FALSE(Build());
  EXPECT_EQ(layer_->GetTileMap(), nullptr);
  EXPECT_FALSE(log.messages("data").empty());
}

TEST_F(BoardTest, TheMaskSitsUnderTheTopContainerHidden) {
  ASSERT_TRUE(Build());
  engine::Node* mask = layer_->GetMask();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getParent(), layer_);
  EXPECT_EQ(mask->getLocalZOrder(), 2999);
  EXPECT_FALSE(mask->isVisible());
  EXPECT_EQ(mask->getPosition(), engine::Vec2(360, 0));
  auto* panel = dynamic_cast<engine::ui::Layout*>(mask->findChildByNameBreadthFirst("Panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(mask->findChildByNameBreadthFirst("Gradual")->getOpacity(), panel->getBackGroundColorOpacity());
}

TEST_F(BoardTest, TheSameLevelTenTimesReusesIndicatorsAndPieces) {
  ASSERT_TRUE(Build());
  // Taken after the first build, when the pool and the factory calls have reached what this level
  // needs; nine more builds must add nothing.
  const size_t indicators = ConfiguratorElimination::GetIndicatorPoolSize();
  const auto firstCached = cached;
  for (int i = 0; i < 9; ++i) {
    // The old layer goes first and a frame passes, so that its pieces and indicators are free
    // again when Build asks for them. With both layers alive the second would need new ones.
    layer_->removeFromParentAndCleanup(true);
    Frames(1);
    layer_ = engine::create<LyrEliminationBase>();
    scene_->addChild(layer_);
    ASSERT_TRUE(Build());
  }
  EXPECT_EQ(ConfiguratorElimination::GetIndicatorPoolSize(), indicators);
  EXPECT_EQ(cached, firstCached);
}

TEST(BoardPropertiesTest, SetPropertiesReadsLeadingDigitsAndLeavesAbsentKeys) {
  struct Case {
    ConfiguratorElimination::Properties props;
    int hp, gold, diamonds, material1, material2, extra, roundMax;
    std::vector<std::string> forms;
    std::string mode;
  };
  // The entity starts with 9 and with 1 to 6, all different, so a value written to the wrong field
  // shows up. An absent key leaves its field alone, while a present one without leading digits
  // sets 0: "" turns gold from 1 to 0 and "x7" turns 6 to 0. "12abc" gives 12, " 8" gives 8, and
  // the sign in "-2" counts.
  const std::vector<Case> cases = {
      {{}, 9, 1, 2, 3, 4, 5, 6, {"Keep"}, "Kept"},
      {{{"Hp", "12abc"}, {"Gold", ""}, {"ActionRoundMax", "x7"}}, 12, 0, 2, 3, 4, 5, 0, {"Keep"}, "Kept"},
      {{{"Diamond", "3"}, {"GrowthMaterial1", " 8"}, {"GrowthMaterial2", "-2"}, {"AdditionalAttackValue", "15"}},
       9, 1, 3, 8, -2, 15, 6, {"Keep"}, "Kept"},
      {{{"FormNames", "Cross,Row"}, {"EruptingMode", "InsideOut"}}, 9, 1, 2, 3, 4, 5, 6, {"Cross", "Row"}, "InsideOut"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    engine::RefPtr<Entity> e(leveltest::MakeEntity("Piece", 9));
    auto* carry = e->FindComponent<ComCarry>();
    carry->gold = 1;
    carry->diamonds = 2;
    carry->material1 = 3;
    carry->material2 = 4;
    e->FindComponent<ComEliminationProperty>()->additionalAttack = 5;
    e->FindComponent<ComAdditionalData>()->numbers["ActionRoundMax"] = 6;
    e->FindComponent<ComAdditionalData>()->texts["EruptingMode"] = "Kept";
    e->FindComponent<ComForms>()->formNames = {"Keep"};
    ConfiguratorElimination::SetProperties(e.get(), c.props);
    EXPECT_EQ(e->FindComponent<ComLife>()->GetHp(), c.hp) << i;
    EXPECT_EQ(carry->gold, c.gold) << i;
    EXPECT_EQ(carry->diamonds, c.diamonds) << i;
    EXPECT_EQ(carry->material1, c.material1) << i;
    EXPECT_EQ(carry->material2, c.material2) << i;
    EXPECT_EQ(e->FindComponent<ComEliminationProperty>()->additionalAttack, c.extra) << i;
    EXPECT_EQ(e->FindComponent<ComAdditionalData>()->GetNumber("ActionRoundMax"), c.roundMax) << i;
    EXPECT_EQ(e->FindComponent<ComForms>()->formNames, c.forms) << i;
    EXPECT_EQ(e->FindComponent<ComAdditionalData>()->GetText("EruptingMode"), c.mode) << i;
  }
  ConfiguratorElimination::SetProperties(nullptr, {{"Hp", "1"}});
  // This is a plain TEST without the fixture's frames, so the autorelease pool is emptied by hand.
  engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace

namespace {
// A width x height board, every cell placeable and holding a piece.
std::string SquareBoard(int width, int height) {
  // Both layers hold one number per cell, row after row: 2 x 2 gives "1,1,1,1" and "2,2,2,2". 1 is
  // the Placeable tile, 2 the tile whose Info gives the five colours equal weights.
  std::string terrain, ground;
  for (int i = 0; i < width * height; ++i) {
    terrain += i ? ",1" : "1";
    ground += i ? ",2" : "2";
  }
  const std::string w = std::to_string(width), h = std::to_string(height);
  return "<?xml version=\"1.0\"?><map orientation=\"orthogonal\" width=\"" + w + "\" height=\"" + h +
         "\" tilewidth=\"80\" tileheight=\"80\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"80\" "
         "tileheight=\"80\" tilecount=\"2\"><tile id=\"0\"><properties><property name=\"Type\" "
         "value=\"Placeable\"/></properties></tile><tile id=\"1\"><properties><property name=\"Info\" "
         "value=\"C(EliminationAppearingProbabilities=&quot;20,20,20,20,20&quot;)\"/></properties></tile>"
         "</tileset><layer name=\"&lt;Terrain&gt;\" width=\"" + w + "\" height=\"" + h +
         "\"><data encoding=\"csv\">" + terrain + "</data></layer><layer name=\"&lt;Ground&gt;\" width=\"" + w +
         "\" height=\"" + h + "\"><data encoding=\"csv\">" + ground + "</data></layer></map>";
}
}  // namespace

// Boards up to 64 x 64 build, and a second build reuses every indicator;
// a larger board is refused with a message before anything is built.
TEST_F(BoardTest, BoardsAreLimitedTo64By64Cells) {
  // The limit is on each side, not on the area: 65 x 10 is 650 cells against the 4096 of 64 x 64
  // and is still refused.
  struct Case {
    int width, height;
    bool builds;
  } cases[] = {{64, 64, true}, {64, 20, true}, {65, 65, false}, {65, 10, false}, {10, 65, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::string file = root_.string() + "/square.tmx";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Build reads it.
    std::ofstream(file) << SquareBoard(c.width, c.height);
    level_.MapFileName = file;
    engine::LogCapture log;
    // Each case needs a fresh layer: after a refusal the tile map must be null, and a reused layer
    // could still hold the map of the case before.
    layer_->removeFromParentAndCleanup(true);
    Frames(1);
    layer_ = engine::create<LyrEliminationBase>();
    scene_->addChild(layer_);
    EXPECT_EQ(Build(), c.builds);
    if (c.builds) {
      EXPECT_EQ(MapData::GetInstance()->GetWidth(), c.width);
      EXPECT_EQ(MapData::GetInstance()->GetHeight(), c.height);
      EXPECT_NE(Occupant(c.width - 1, c.height - 1), nullptr);
    } else {
      EXPECT_EQ(layer_->GetTileMap(), nullptr);
      EXPECT_TRUE(log.contains("64 x 64")) << c.width;
    }
  }
  // The same largest board again takes no new indicator.
  std::ofstream(root_.string() + "/square.tmx") << SquareBoard(64, 64);
  layer_->removeFromParentAndCleanup(true);
  Frames(1);
  layer_ = engine::create<LyrEliminationBase>();
  scene_->addChild(layer_);
  ASSERT_TRUE(Build());
  const size_t pool = ConfiguratorElimination::GetIndicatorPoolSize();
  layer_->removeFromParentAndCleanup(true);
  Frames(1);
  layer_ = engine::create<LyrEliminationBase>();
  scene_->addChild(layer_);
  ASSERT_TRUE(Build());
  EXPECT_EQ(ConfiguratorElimination::GetIndicatorPoolSize(), pool);
}

// The level start refuses a level whose board is too big, with the reason.
TEST_F(BoardTest, ALevelWithATooBigBoardDoesNotStart) {
  const std::string file = root_.string() + "/big.tmx";
  std::ofstream(file) << SquareBoard(65, 65);
  CiLevel row = level_;
  row.Id = "Big";
  row.MapFileName = file;
  (*TableLevel::GetInstance())["Big"] = row;
  engine::LogCapture log;
  // This goes through the level start instead of Build: the refusal has to travel up, and the log
  // has to name both the level and the size of its board.
  EXPECT_FALSE(ConfiguratorLevelData::ConfigLevel("Big"));
  EXPECT_TRUE(log.contains("level Big cannot start"));
  EXPECT_TRUE(log.contains("65 x 65"));
}
