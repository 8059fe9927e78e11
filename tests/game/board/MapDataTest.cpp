/*
 * Checks the board grid and the geometry around it: map loading into cells and lists, the border
 * slots between cells, blocked steps, neighbour order, and the conversion between cells and
 * positions. Most tests write to the one shared MapData, so each of them starts by loading or
 * resetting it. Cells count rows from the top, whereas positions count y from the bottom, and
 * borders live in a finer grid in which neighbouring cells share a slot.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/BorderHelper.h"
#include "entity/MapData.h"
#include "board/OrthoTileMapHelper.h"
#include "board/TileExpandHelper.h"
#include "engine/Ref.h"
#include "PrintVec2.h"
#include "engine/TMXTiledMap.h"

namespace {
const std::string kFixtures = QM_FIXTURES_DIR "/entity/";

// Holds a map loaded from the fixtures for the length of a test. The map pointer is null when
// loading failed, so a test asserts on it before use.
struct LoadedMap {
  explicit LoadedMap(const std::string& file) : map(engine::TMXTiledMap::create(kFixtures + file)) {
    // The reference must be taken before the pool is cleared in the next step; otherwise that
    // would free the new map. The destructor gives it back.
    if (map) map->retain();
    engine::AutoreleasePool::getInstance()->clear();
  }
  ~LoadedMap() {
    if (map) map->release();
  }
  engine::TMXTiledMap* map;
};
}  // namespace

TEST(MapData, LoadsTerrainTypesAndListsInReadingOrder) {
  LoadedMap m("board9.tmx");
  ASSERT_NE(m.map, nullptr);
  MapData* data = MapData::GetInstance();
  data->Load(m.map);
  ASSERT_EQ(data->cells.size(), 9u);
  for (auto& row : data->cells) ASSERT_EQ(row.size(), 9u);
  // Twice the cells plus one, 2 * 9 + 1 = 19: cell centres lie at odd indices and the edges
  // between them at even ones.
  ASSERT_EQ(data->borders.size(), 19u);
  for (auto& row : data->borders) ASSERT_EQ(row.size(), 19u);

  // Row 0 emits; two blocks; row 8: "placeable", "Block ", no Type, no tile, then five placeables.
  EXPECT_EQ(data->emissions.size(), 9u);
  // Nine emissions in row 0, listed from left to right.
  for (size_t i = 0; i < data->emissions.size(); ++i) {
    EXPECT_EQ(data->emissions[i]->x, static_cast<float>(i));
    EXPECT_EQ(data->emissions[i]->y, 0.f);
  }
  EXPECT_EQ(data->cells[4][4].type, MapCell::kBlock);
  EXPECT_EQ(data->cells[5][0].type, MapCell::kBlock);
  // Type names must match exactly: "placeable" in lower case and "Block " with a trailing space
  // both count as no type.
  EXPECT_EQ(data->cells[8][0].type, MapCell::kNone);
  EXPECT_EQ(data->cells[8][1].type, MapCell::kNone);
  EXPECT_EQ(data->cells[8][2].type, MapCell::kNone);
  EXPECT_EQ(data->cells[8][3].type, MapCell::kNone);
  EXPECT_EQ(data->cells[8][4].type, MapCell::kPlaceable);
  // Rows 1 to 7 give 63 cells less the two blocks, and row 8 adds five: 66.
  EXPECT_EQ(data->placeables.size(), 7u * 9u - 2u + 5u);
  for (size_t i = 1; i < data->placeables.size(); ++i) {
    const MapCell* a = data->placeables[i - 1];
    const MapCell* b = data->placeables[i];
    // Strictly increasing by row, then by column, which also rules out a cell listed twice.
    EXPECT_TRUE(a->y < b->y || (a->y == b->y && a->x < b->x)) << i;
  }
  // Indexed by row first: cells[3][7] is x = 7, y = 3.
  EXPECT_EQ(data->cells[3][7].x, 7.f);
  EXPECT_EQ(data->cells[3][7].y, 3.f);
}

TEST(MapData, ReloadForgetsThePreviousBoard) {
  MapData* data = MapData::GetInstance();
  data->Reset(3, 2, {1, 1, 1, 3, 3, 3});
  int dummy = 0;
  // The address of an int stands in for an entity. It is compared but never dereferenced.
  data->cells[0][0].occupant = reinterpret_cast<Entity*>(&dummy);
  data->borders[1][0] = reinterpret_cast<Entity*>(&dummy);
  data->Reset(2, 2, {1, 1, 1, 1});
  EXPECT_EQ(data->cells[0][0].occupant, nullptr);
  EXPECT_EQ(data->borders[1][0], nullptr);
  // Four entries of 1 on a 2 x 2 board give four placeables, and nothing is left of the first
  // board's lists.
  EXPECT_EQ(data->placeables.size(), 4u);
  EXPECT_TRUE(data->emissions.empty());
  // Both ends of the range are tested: -1 lies before the first column, and 2 equals the width.
  EXPECT_EQ(data->GetCell(-1, 0), nullptr);
  EXPECT_EQ(data->GetCell(2, 0), nullptr);
}

TEST(BorderHelper, NeighboursShareTheSlotOfTheirCommonEdge) {
  MapData::GetInstance()->Reset(9, 9);
  Entity** right = &BorderHelper::GetBorderCell({2, 3}, Direction::Right);
  Entity** left = &BorderHelper::GetBorderCell({3, 3}, Direction::Left);
  EXPECT_EQ(right, left);
  // Cell (2, 3) has its centre at row 2 * 3 + 1 = 7, column 2 * 2 + 1 = 5; its right edge is one
  // column on, at 6. Seen from (3, 3), the same slot is column 7 - 1.
  EXPECT_EQ(right, &MapData::GetInstance()->borders[7][6]);
  EXPECT_EQ(&BorderHelper::GetBorderCell({2, 3}, Direction::Bottom), &BorderHelper::GetBorderCell({2, 4}, Direction::Top));
  // A diagonal side names no edge; it gives the cell's own centre slot, row 7, column 5.
  EXPECT_EQ(&BorderHelper::GetBorderCell({2, 3}, Direction::TopLeft), &MapData::GetInstance()->borders[7][5]);
  // Off the grid: no slot, never an index that wrapped around.
  EXPECT_EQ(BorderHelper::FindBorderCell({-1, 3}, Direction::Right), nullptr);
  // The cell is what must be on the grid, not the slot: the left edge of (9, 0) would be column
  // 18, which exists as the right edge of (8, 0), and still the answer is null.
  EXPECT_EQ(BorderHelper::FindBorderCell({9, 0}, Direction::Left), nullptr);
  EXPECT_NE(BorderHelper::FindBorderCell({8, 8}, Direction::Right), nullptr);
}

namespace {
// Borders around a step from (4, 4): which edges are set, where the step goes, whether it is blocked.
struct Edge {
  // One wall, given as a cell and the side of it. The same wall can be written from either of the
  // two cells it parts.
  float x, y;
  Direction side;
};
// The text in what is printed when a case fails; the starting cell is the same for the whole
// table.
struct BlockCase {
  const char* what;
  engine::Vec2 to;
  std::vector<Edge> edges;
  bool blocked;
};
}  // namespace

TEST(BorderHelper, BlockingOverEveryDirectionAndEdgePattern) {
  const engine::Vec2 from(4, 4);
  // A diagonal step has two ways round the corner, over H or over V, and each crosses two edges.
  // The expected results block it when both ways are cut. For top-left, the left edge of (4, 4)
  // cuts the way over H and its top edge the way over V: blocked. The top edge of (4, 4) with the
  // left edge of (4, 3) cuts the way over V twice and leaves H open.
  const std::vector<BlockCase> cases = {
      {"same cell", {4, 4}, {{4, 4, Direction::Left}, {4, 4, Direction::Top}}, false},
      {"left, open", {3, 4}, {}, false},
      {"left, wall", {3, 4}, {{4, 4, Direction::Left}}, true},
      {"left, wall set from the other side", {3, 4}, {{3, 4, Direction::Right}}, true},
      {"left, wall elsewhere", {3, 4}, {{4, 4, Direction::Top}}, false},
      {"right, wall", {5, 4}, {{4, 4, Direction::Right}}, true},
      {"top, wall", {4, 3}, {{4, 4, Direction::Top}}, true},
      {"bottom, wall", {4, 5}, {{4, 4, Direction::Bottom}}, true},
      {"bottom, open", {4, 5}, {{4, 4, Direction::Top}}, false},
      // Top-left: H = (3, 4), V = (4, 3).
      {"TL open", {3, 3}, {}, false},
      {"TL one edge", {3, 3}, {{4, 4, Direction::Left}}, false},
      {"TL L at from", {3, 3}, {{4, 4, Direction::Left}, {4, 4, Direction::Top}}, true},
      {"TL L at to", {3, 3}, {{4, 3, Direction::Left}, {3, 4, Direction::Top}}, true},
      {"TL vertical through corner", {3, 3}, {{4, 3, Direction::Left}, {4, 4, Direction::Left}}, true},
      {"TL horizontal through corner", {3, 3}, {{4, 4, Direction::Top}, {3, 4, Direction::Top}}, true},
      {"TL L at V only", {3, 3}, {{4, 4, Direction::Top}, {4, 3, Direction::Left}}, false},
      {"TL L at H only", {3, 3}, {{4, 4, Direction::Left}, {3, 4, Direction::Top}}, false},
      // Top-right: H = (5, 4), V = (4, 3).
      {"TR L at from", {5, 3}, {{4, 4, Direction::Right}, {4, 4, Direction::Top}}, true},
      {"TR L at to", {5, 3}, {{4, 3, Direction::Right}, {5, 4, Direction::Top}}, true},
      {"TR horizontal", {5, 3}, {{4, 4, Direction::Top}, {5, 4, Direction::Top}}, true},
      {"TR vertical", {5, 3}, {{4, 3, Direction::Right}, {4, 4, Direction::Right}}, true},
      {"TR L at V only", {5, 3}, {{4, 4, Direction::Top}, {4, 3, Direction::Right}}, false},
      {"TR wrong side", {5, 3}, {{4, 4, Direction::Left}, {4, 4, Direction::Top}}, false},
      // Bottom-left: H = (3, 4), V = (4, 5).
      {"BL L at from", {3, 5}, {{4, 4, Direction::Left}, {4, 4, Direction::Bottom}}, true},
      {"BL L at to", {3, 5}, {{3, 4, Direction::Bottom}, {4, 5, Direction::Left}}, true},
      {"BL vertical", {3, 5}, {{4, 4, Direction::Left}, {4, 5, Direction::Left}}, true},
      {"BL horizontal", {3, 5}, {{4, 4, Direction::Bottom}, {3, 4, Direction::Bottom}}, true},
      {"BL L at H only", {3, 5}, {{4, 4, Direction::Left}, {3, 4, Direction::Bottom}}, false},
      // Bottom-right: H = (5, 4), V = (4, 5).
      {"BR L at from", {5, 5}, {{4, 4, Direction::Right}, {4, 4, Direction::Bottom}}, true},
      {"BR L at to", {5, 5}, {{5, 4, Direction::Bottom}, {4, 5, Direction::Right}}, true},
      {"BR vertical", {5, 5}, {{4, 4, Direction::Right}, {4, 5, Direction::Right}}, true},
      {"BR horizontal", {5, 5}, {{4, 4, Direction::Bottom}, {5, 4, Direction::Bottom}}, true},
      {"BR L at V only", {5, 5}, {{4, 4, Direction::Bottom}, {4, 5, Direction::Right}}, false},
      {"BR open", {5, 5}, {{4, 4, Direction::Top}, {4, 4, Direction::Left}}, false},
  };
  int dummy = 0;
  Entity* border = reinterpret_cast<Entity*>(&dummy);
  for (const BlockCase& c : cases) {
    // Clears the walls of the case before, which would otherwise add to this one.
    MapData::GetInstance()->Reset(9, 9);
    // GetBorderCell returns a reference to the slot, so assigning to it sets the wall.
    for (const Edge& e : c.edges) BorderHelper::GetBorderCell({e.x, e.y}, e.side) = border;
    EXPECT_EQ(BorderHelper::IsBlocked(from, c.to), c.blocked) << c.what;
  }
}

TEST(BorderHelper, DiagonalStepsAtTheBoardEdgeStayInTheGrid) {
  MapData::GetInstance()->Reset(3, 3);
  int dummy = 0;
  BorderHelper::GetBorderCell({0, 0}, Direction::Left) = reinterpret_cast<Entity*>(&dummy);
  // Both cells beside the corner, (-1, 0) and (0, -1), are off the grid and have no slots to read.
  // The one wall cuts just one way, so the step is not blocked; that the target is off the board
  // is for the caller to test.
  EXPECT_FALSE(BorderHelper::IsBlocked({0, 0}, {-1, -1}));
  EXPECT_FALSE(BorderHelper::IsBlocked({2, 2}, {3, 3}));
}

TEST(TileExpandHelper, NeighbourOrderAndNoWrapAtTheEdge) {
  engine::Vec2 four[4];
  TileExpandHelper::Expand4Direction({0, 0}, four);
  // Top, right, bottom, left, with y growing downwards.
  const engine::Vec2 want4[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(four[i], want4[i]) << i;

  // Filled beforehand to show that the call replaces the content and does not append to it.
  std::vector<engine::Vec2> eight{{9, 9}};
  TileExpandHelper::Expand8Direction({2, 5}, eight);
  // The four straight neighbours come first in the same order, then the diagonals: top right,
  // bottom right, bottom left, top left.
  const std::vector<engine::Vec2> want8 = {{2, 4}, {3, 5}, {2, 6}, {1, 5}, {3, 4}, {3, 6}, {1, 6}, {1, 4}};
  EXPECT_EQ(eight, want8);

  // A caller testing the bounds sees the negative neighbours as off the map.
  MapData::GetInstance()->Reset(9, 9);
  int inside = 0;
  for (const engine::Vec2& n : four) {
    if (MapData::GetInstance()->GetCell(n.x, n.y) != nullptr) ++inside;
  }
  // Of the corner's four neighbours just (1, 0) and (0, 1) are on the board.
  EXPECT_EQ(inside, 2);
}

TEST(OrthoTileMapHelper, CellAndPositionRoundTripOnANineByNineBoard) {
  const engine::Size map(9, 9), tile(80, 80);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
      engine::Vec2 p = OrthoTileMapHelper::CellCenter(map, tile, cell);
      engine::Vec2 back;
      ASSERT_TRUE(OrthoTileMapHelper::CellAt(map, tile, p, back));
      EXPECT_EQ(back, cell);
    }
  }
  // Rows count from the top but y from the bottom, so row 0 is centred at 9 * 80 - 40 = 680 and
  // row 8 at 40.
  EXPECT_EQ(OrthoTileMapHelper::CellCenter(map, tile, {0, 0}), engine::Vec2(40, 680));
  EXPECT_EQ(OrthoTileMapHelper::CellCenter(map, tile, {8, 8}), engine::Vec2(680, 40));
}

TEST(OrthoTileMapHelper, PointsOffTheBoardAreOffTheMap) {
  struct Case {
    engine::Vec2 point;
    bool onMap;
    engine::Vec2 cell;
  };
  // The column is x / 80 rounded down, the row 8 minus y / 80 rounded down: (85, 715) gives column
  // 1 and row 8 - 8 = 0. Rounding down, not towards zero, makes -10 column -1 instead of 0. The
  // upper bound is exclusive: 719.9 is still in column 8, while 720 is in column 9 and off the
  // map.
  const Case cases[] = {
      {{85, 715}, true, {1, 0}},
      {{0, 0}, true, {0, 8}},
      {{719.9f, 719.9f}, true, {8, 0}},
      {{-10, 10}, false, {-1, 8}},   // left of the board
      {{10, -10}, false, {0, 9}},    // below the board
      {{720, 10}, false, {9, 8}},    // right of it
      {{10, 720}, false, {0, -1}},   // above it
  };
  const engine::Size map(9, 9), tile(80, 80);
  for (const Case& c : cases) {
    engine::Vec2 cell;
    EXPECT_EQ(OrthoTileMapHelper::CellAt(map, tile, c.point, cell), c.onMap) << c.point.x << "," << c.point.y;
    // The cell is written for points off the map as well, so a caller has to look at the returned
    // flag.
    EXPECT_EQ(cell, c.cell) << c.point.x << "," << c.point.y;
  }
}

TEST(OrthoTileMapHelper, WorksOnALoadedMapNode) {
  LoadedMap m("board9.tmx");
  ASSERT_NE(m.map, nullptr);
  engine::Vec2 p, cell;
  EXPECT_TRUE(OrthoTileMapHelper::GetTileCenterPosition(m.map, {3, 2}, p));
  // Column 3 is centred at 3 * 80 + 40 = 280, row 2 at 720 - (2 * 80 + 40) = 520.
  EXPECT_EQ(p, engine::Vec2(280, 520));
  EXPECT_TRUE(OrthoTileMapHelper::GetTileCoord(m.map, p, cell));
  EXPECT_EQ(cell, engine::Vec2(3, 2));
  // A null map is answered with false.
  EXPECT_FALSE(OrthoTileMapHelper::GetTileCoord(nullptr, p, cell));
}
