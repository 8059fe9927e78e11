/*
 * Converts cells of a nine by nine board to world and layer points and back, and checks where that
 * conversion refuses. SetUp publishes a retained layer and its child map through LevelSceneNodes
 * and fills MapData from the same map, so the static MapInfoHelper calls have state to read.
 * TearDown undoes both, since that state outlives a single test. The last test runs without the
 * fixture and covers the cleared state.
 */
#include <gtest/gtest.h>

#include "PrintVec2.h"
#include "entity/MapData.h"
#include "board/MapInfoHelper.h"
#include "board/TileForm.h"
#include "engine/Engine.h"
#include "engine/TMXTiledMap.h"
#include "entity/LevelSceneNodes.h"

namespace {
// The board map of 80-px tiles placed inside a layer that is itself moved.
class MapInfo : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->reset();
    layer = engine::create<engine::Node>();
    layer->retain();
    layer->setPosition(100, 50);
    map = engine::TMXTiledMap::create(QM_FIXTURES_DIR "/entity/board9.tmx");
    ASSERT_NE(map, nullptr);
    map->setPosition(20, 30);
    layer->addChild(map);
    LevelSceneNodes::SetTileMap(map);
    LevelSceneNodes::SetLayer(layer);
    MapData::GetInstance()->Load(map);
    // The layer outlives this through the retain above, and the map through being its child.
    engine::AutoreleasePool::getInstance()->clear();
  }
  void TearDown() override {
    LevelSceneNodes::Clear();
    layer->release();
    MapData::GetInstance()->Reset(0, 0);
    engine::AutoreleasePool::getInstance()->clear();
  }
  engine::Node* layer = nullptr;
  engine::TMXTiledMap* map = nullptr;
};
}  // namespace

TEST_F(MapInfo, CellsAndWorldPointsRoundTrip) {
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
      engine::Vec2 world = MapInfoHelper::GetPositionInWorld(cell);
      engine::Vec2 back;
      ASSERT_TRUE(MapInfoHelper::GetCoord(world, back));
      EXPECT_EQ(back, cell);
      EXPECT_EQ(MapInfoHelper::GetCellByPointInWorld(world), &MapData::GetInstance()->cells[y][x]);
    }
  }
  // Row 8 is the bottom row, so its centre lies 40 above the map's corner; the layer variant
  // leaves out the layer's own offset of (100, 50).
  EXPECT_EQ(MapInfoHelper::GetPositionInWorld({0, 8}), engine::Vec2(100 + 20 + 40, 50 + 30 + 40));
  EXPECT_EQ(MapInfoHelper::GetPositionInLayerGame({0, 8}), engine::Vec2(20 + 40, 30 + 40));
}

TEST_F(MapInfo, PointsLeftOfOrBelowTheBoardAreOffIt) {
  const engine::Vec2 origin(120, 80);  // the map's bottom-left corner in the world
  // Half a unit outside must not be cut toward zero into column or row 0; 720 is 9 * 80, the first
  // coordinate past the last tile.
  const engine::Vec2 off[] = {origin + engine::Vec2(-10, 10), origin + engine::Vec2(10, -10),
                              origin + engine::Vec2(-0.5f, -0.5f), origin + engine::Vec2(720, 10),
                              origin + engine::Vec2(10, 720)};
  for (const engine::Vec2& p : off) {
    engine::Vec2 cell;
    EXPECT_FALSE(MapInfoHelper::GetCoord(p, cell)) << p.x << "," << p.y;
    EXPECT_EQ(MapInfoHelper::GetCellByPointInWorld(p), nullptr);
  }
  engine::Vec2 cell;
  // Rows count from the top: 85 / 80 gives column 1, and 715 falls in the ninth row from below,
  // which is row 0.
  EXPECT_TRUE(MapInfoHelper::GetCoord(origin + engine::Vec2(85, 715), cell));
  EXPECT_EQ(cell, engine::Vec2(1, 0));
}

TEST_F(MapInfo, FormsAreClippedToTheBoardMap) {
  TileForm forms;
  ASSERT_TRUE(forms.Load(QM_FIXTURES_DIR "/entity/forms.tmx"));
  EXPECT_EQ(forms.GetFormInMap({"Line"}, {8, 3}), (std::vector<engine::Vec2>{{8, 3}, {7, 3}, {6, 3}}));
}

TEST(MapInfoWithoutBoard, EverythingIsOffTheMap) {
  LevelSceneNodes::Clear();
  engine::Vec2 cell;
  EXPECT_FALSE(MapInfoHelper::GetCoord({10, 10}, cell));
  EXPECT_EQ(MapInfoHelper::GetCellByPointInWorld({10, 10}), nullptr);
  EXPECT_EQ(MapInfoHelper::GetPositionInWorld({1, 1}), engine::Vec2());
}
