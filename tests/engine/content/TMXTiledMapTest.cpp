/*
 * Follows a parsed map into the node tree: layers become children, and tiles, properties and
 * objects are read back through the map's own calls. What differs from the parser's output is
 * checked most closely, namely flip flags split from gids, y turned to grow upwards, and text
 * values read as numbers. Drawing is judged by the quads in the Director's draw list after a
 * frame. The last test rewrites a file on disk to see when maps made from it share parsed data and
 * when they don't.
 */
#include "engine/TMXTiledMap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ContentTestUtil.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParsedCache.h"

using namespace engine;

namespace {

class TMXMapTest : public qmtest::ContentScene {};

TEST_F(TMXMapTest, LayersAreChildrenInFileOrderWithTopRowGids) {
  auto* map = TMXTiledMap::create("tmx/map_zlib.tmx");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getMapSize(), Size(4, 3));
  EXPECT_EQ(map->getTileSize(), Size(16, 16));
  // Map size times tile size: 4 * 16 = 64 and 3 * 16 = 48.
  EXPECT_EQ(map->getContentSize(), Size(64, 48));
  ASSERT_EQ(map->getChildrenCount(), 2u);
  EXPECT_EQ(map->getChildren()[0], map->getLayer("Ground"));
  EXPECT_EQ(map->getChildren()[1], map->getLayer("Top"));
  EXPECT_EQ(map->getLayer("Nope"), nullptr);
  TMXLayer* ground = map->getLayer("Ground");
  // The last three cells lie just outside the 4 x 3 grid on the right, below and on the left, and
  // read as 0 like an empty cell.
  struct Cell {
    float x, y;
    uint32_t gid;
  } cells[] = {{0, 0, 1}, {3, 0, 2}, {0, 1, 3}, {3, 1, 4}, {0, 2, 3}, {3, 2, 4}, {4, 0, 0}, {0, 3, 0}, {-1, 0, 0}};
  for (auto& c : cells) EXPECT_EQ(ground->getTileGIDAt(Vec2(c.x, c.y)), c.gid) << c.x << "," << c.y;
  // Rows count down but y counts up, so row 0 of three sits at (3 - 1 - 0) * 16 = 32.
  EXPECT_EQ(ground->getPositionAt(Vec2(0, 0)), Vec2(0, 32)) << "row 0 is the top row";
  EXPECT_EQ(ground->getProperty("Role").asString(), "floor");
  // The file's 0.5 becomes a byte: 0.5 * 255 = 127.5, rounded up.
  EXPECT_EQ(map->getLayer("Top")->getOpacity(), 128);
}

TEST_F(TMXMapTest, FlippedTilesAreMaskedAndKeepTheirProperties) {
  auto* map = TMXTiledMap::create("tmx/map_csv.tmx");
  ASSERT_NE(map, nullptr);
  TMXLayer* top = map->getLayer("Top");
  TMXTileFlags flags;
  // The stored value is split in two: the plain gid is returned and the flip bits come back
  // through the second argument.
  EXPECT_EQ(top->getTileGIDAt(Vec2(2, 1), &flags), 6u);
  EXPECT_EQ(flags, kTMXTileHorizontalFlag);
  EXPECT_EQ(top->getTileGIDAt(Vec2(0, 2), &flags), 5u);
  EXPECT_EQ(static_cast<uint32_t>(flags), kTMXFlipVertical | kTMXFlipDiagonal);
  Value props = map->getPropertiesForGID(top->getTileGIDAt(Vec2(2, 1)));
  ASSERT_EQ(props.getType(), Value::Type::MAP);
  EXPECT_EQ(props.asValueMap().at("Info").asString(), "Type:Crate;Hp:2");
  EXPECT_EQ(props.asValueMap().at("Weight").asInt(), 3);
  // A tile without properties gives a value of type NONE, not an empty map, so callers have to
  // test the type before asValueMap.
  EXPECT_EQ(map->getPropertiesForGID(2).getType(), Value::Type::NONE);
  EXPECT_EQ(map->getProperty("Moves").asInt(), 20);
}

TEST_F(TMXMapTest, ObjectsGetABottomLeftOriginSoTheirCentreIsExact) {
  auto* map = TMXTiledMap::create("tmx/map_gzip.tmx");
  ASSERT_NE(map, nullptr);
  TMXObjectGroup* group = map->getObjectGroup("Spawns");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->getObjects().size(), 3u);
  ValueMap hero = group->getObject("hero");
  // In the file: x 8, y 4 (top edge, y down), 16 x 8, on a 48-pixel-high map.
  EXPECT_FLOAT_EQ(hero["x"].asFloat(), 8.f);
  // The top edge is flipped and the height taken off to reach the bottom edge: 48 - 4 - 8 = 36.
  EXPECT_FLOAT_EQ(hero["y"].asFloat(), 36.f);
  EXPECT_FLOAT_EQ(hero["x"].asFloat() + hero["width"].asFloat() / 2, 16.f);
  EXPECT_FLOAT_EQ(hero["y"].asFloat() + hero["height"].asFloat() / 2, 40.f) << "48 - (4 + 8 / 2)";
  EXPECT_EQ(hero["Info"].asString(), "Type:Role;Index:0");
  EXPECT_EQ(hero["type"].asString(), "Spawn");
  // A tile object's y is its bottom edge already.
  ValueMap coin = group->getObject("coin");
  // No height is subtracted for a tile object; doing so would put it one tile too low.
  EXPECT_FLOAT_EQ(coin["y"].asFloat(), 0.f);
  EXPECT_EQ(coin["gid"].asInt(), 6);
  ValueMap path = group->getObject("path");
  auto& pts = path["polylinePoints"].asValueVector();
  ASSERT_EQ(pts.size(), 3u);
  // Points are relative to their object, so only the sign of y changes and the map height plays no
  // part: 8 in the file becomes -8.
  EXPECT_FLOAT_EQ(pts[1].asValueMap().at("y").asFloat(), -8.f);
  // An unknown object gives an empty map, while an unknown group gives null.
  EXPECT_TRUE(group->getObject("nobody").empty());
  EXPECT_EQ(map->getObjectGroup("Other"), nullptr);
}

TEST_F(TMXMapTest, DrawsTilesAndMissingImagesAreNoError) {
  // One filled cell and one empty one, so exactly one quad is expected; the sheet named here
  // doesn't exist.
  std::string xml = R"(<map width="2" height="1" tilewidth="8" tileheight="8">
    <tileset firstgid="1" name="t" tilewidth="8" tileheight="8" columns="2"><image source="nowhere.png" width="16" height="8"/></tileset>
    <layer name="L" width="2" height="1"><data encoding="csv">1,0</data></layer></map>)";
  LogCapture capture;
  auto* map = TMXTiledMap::createWithXML(xml, qmtest::fixtures() + "tmx/");
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(capture.lines().empty());
  scene->addChild(map);
  frames(1);
  auto quads = Director::getInstance()->getDrawList().all<QuadCommand>();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0]->texture, "") << "placeholder for the missing sheet";

  auto* real = TMXTiledMap::create("tmx/map_csv.tmx");
  scene->addChild(real);
  // Tile layers are batches: switching the sheet's sampling reaches every tile.
  ASSERT_NE(real->getLayer("Ground")->getTexture(), nullptr);
  real->getLayer("Ground")->getTexture()->setAliasTexParameters();
  // The switch is seen in the quads, so a frame has to run before the draw list can show it.
  frames(1);
  EXPECT_FALSE(Director::getInstance()->getDrawList().all<QuadCommand>().back()->smooth);
  real->getLayer("Ground")->getTexture()->setAntiAliasTexParameters();
  frames(1);
  size_t withTexture = 0;
  for (auto* q : Director::getInstance()->getDrawList().all<QuadCommand>()) withTexture += !q->texture.empty();
  // Ground fills all 12 cells and Top fills 4. The first map is still in the scene, but its
  // placeholder quad has no texture name and isn't counted.
  EXPECT_EQ(withTexture, 12u + 4u);
}

TEST_F(TMXMapTest, DamagedMapGivesNull) {
  LogCapture capture;
  EXPECT_EQ(TMXTiledMap::create("tmx/broken/truncated.tmx"), nullptr);
  EXPECT_EQ(TMXTiledMap::create("tmx/absent.tmx"), nullptr);
  // One message for each failed map: the damaged file and the absent one.
  EXPECT_EQ(capture.messages("tmx").size(), 2u);
}

// Maps made from one parsed file share its object lists; a map made after the
// file changed must list the new objects, and earlier maps keep theirs.
TEST_F(TMXMapTest, MapsMadeAfterTheFileChangedListItsNewObjects) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("qm_tmx_objects" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  FileUtils::getInstance()->setContentRoot(dir.string());
  const std::string path = "m.tmx";
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before a map is made from it.
  auto write = [&](const std::string& objects) {
    std::ofstream(dir / path) << R"(<map width="2" height="1" tilewidth="8" tileheight="8"><objectgroup name="G">)"
                        << objects << "</objectgroup></map>";
  };
  write(R"(<object id="1" name="a" x="0" y="0" width="8" height="8"/>)");
  auto names = [](TMXTiledMap* map) {
    std::vector<std::string> out;
    for (const Value& v : map->getObjectGroup("G")->getObjects()) out.push_back(v.asValueMap().at("name").asString());
    return out;
  };
  TMXTiledMap* first = TMXTiledMap::create(path);
  ASSERT_NE(first, nullptr);
  // This map is in no scene but is read again after later maps are made, so the test holds it
  // until the release below.
  first->retain();
  TMXTiledMap* again = TMXTiledMap::create(path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(names(again), std::vector<std::string>{"a"});
  write(R"(<object id="1" name="b" x="0" y="0" width="8" height="8"/><object id="2" name="c" x="8" y="0"/>)");
  purgeParsedContent();  // content files are taken as fixed until then
  TMXTiledMap* changed = TMXTiledMap::create(path);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(names(changed), (std::vector<std::string>{"b", "c"}));
  // The purge and the new parse must not reach into a map that already exists.
  EXPECT_EQ(names(first), std::vector<std::string>{"a"});
  first->release();
  fs::remove_all(dir);
}

}  // namespace
