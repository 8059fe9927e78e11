/*
 * Checks the map reader on its own, without nodes or a scene: XML goes in, and a plain TMXMapInfo
 * or an error text comes out. Fixture files go through loadTMXFile, which also resolves tilesets
 * and images against the map's folder, while short inline documents go straight to parseTMX. One
 * expected grid serves all five encodings, so they are held to the same result. Failures are
 * checked both through the returned error and through the log.
 */
#include "engine/TMXParser.h"

#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Ends in a slash because names are appended directly, and the resolved paths expected below are
// built from it too.
const std::string kDir = std::string(QM_FIXTURES_DIR) + "/engine/tmx/";

// Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. After a
// failed load the caller therefore goes on with whatever is in info, which is why tests check
// sizes before indexing.
engine::TMXMapInfo load(const std::string& name) {
  engine::TMXMapInfo info;
  std::string error;
  EXPECT_TRUE(engine::loadTMXFile(kDir + name, info, &error)) << name << ": " << error;
  return info;
}

// Four columns by three rows, top row first: 1 1 2 2, then 3 1 2 4, then 3 3 4 4.
const std::vector<uint32_t> kGround = {1, 1, 2, 2, 3, 1, 2, 4, 3, 3, 4, 4};
// Flip flags stay in the high bits of a stored gid. Index 6 is column 2 of row 1 (1 * 4 + 2), and
// index 8 is column 0 of row 2.
const std::vector<uint32_t> kTop = {0, 5, 0, 0, 0, 0, 6 | engine::kTMXFlipHorizontal, 0,
                                    5 | engine::kTMXFlipVertical | engine::kTMXFlipDiagonal, 0, 0,
                                    2 | engine::kTMXFlipHorizontal | engine::kTMXFlipVertical};

// The parameter is the middle part of a fixture name: "csv" loads map_csv.tmx.
class TMXEncodings : public ::testing::TestWithParam<const char*> {};

TEST_P(TMXEncodings, EveryEncodingGivesTheSameMap) {
  auto map = load(std::string("map_") + GetParam() + ".tmx");
  EXPECT_EQ(map.width, 4);
  EXPECT_EQ(map.height, 3);
  EXPECT_EQ(map.tileWidth, 16);
  EXPECT_EQ(map.tileHeight, 16);
  // Fatal on purpose, since both layers are indexed right after.
  ASSERT_EQ(map.layers.size(), 2u);
  EXPECT_EQ(map.layers[0].name, "Ground");
  EXPECT_EQ(map.layers[1].name, "Top");
  EXPECT_EQ(map.layers[0].gids, kGround);
  EXPECT_EQ(map.layers[1].gids, kTop);
  EXPECT_FLOAT_EQ(map.layers[1].opacity, 0.5f);
  ASSERT_NE(engine::tmxFindProperty(map.layers[0].properties, "Role"), nullptr);
  EXPECT_EQ(engine::tmxFindProperty(map.layers[0].properties, "Role")->value, "floor");
}

INSTANTIATE_TEST_SUITE_P(AllEncodings, TMXEncodings, ::testing::Values("csv", "base64", "zlib", "gzip", "xml"));

TEST(TMXParser, MapAndTileProperties) {
  auto map = load("map_csv.tmx");
  ASSERT_EQ(map.properties.size(), 2u);
  EXPECT_EQ(map.properties[0].name, "Title");
  EXPECT_EQ(map.properties[1].type, "int");
  EXPECT_EQ(map.properties[1].value, "20");
  // Embedded tileset; multi-line text value.
  ASSERT_NE(map.tilePropertiesForGid(3), nullptr);
  // The line break inside the value must survive reading.
  EXPECT_EQ(engine::tmxFindProperty(*map.tilePropertiesForGid(3), "Note")->value, "two\nlines");
  EXPECT_EQ(engine::tmxFindProperty(*map.tilePropertiesForGid(1), "Type")->value, "Placeable");
  // Tile 2 exists but has no properties, and 0 is the empty cell; both give null rather than an
  // empty list.
  EXPECT_EQ(map.tilePropertiesForGid(2), nullptr);
  EXPECT_EQ(map.tilePropertiesForGid(0), nullptr);
}

TEST(TMXParser, ExternalTilesetAndFlippedGids) {
  auto map = load("map_csv.tmx");
  ASSERT_EQ(map.tilesets.size(), 2u);
  EXPECT_EQ(map.tilesets[1].name, "props");
  EXPECT_EQ(map.tilesets[1].firstGid, 5u);
  // The tileset path is resolved against the map's folder, and so is the image named for that
  // tileset.
  EXPECT_EQ(map.tilesets[1].source, kDir + "props.tsx");
  EXPECT_EQ(map.tilesets[1].imageSource, kDir + "props.png");
  EXPECT_EQ(map.tilesets[0].imageSource, kDir + "terrain.png");
  // A flipped GID finds the properties of the plain tile.
  uint32_t flipped = map.layers[1].gids[6];
  // Makes sure the fixture cell really carries a flag; with a plain 6 the lookups below would
  // prove nothing about masking.
  EXPECT_NE(flipped, 6u);
  EXPECT_EQ(engine::tmxStripFlags(flipped), 6u);
  const auto* props = map.tilePropertiesForGid(flipped);
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(engine::tmxFindProperty(*props, "Info")->value, "Type:Crate;Hp:2");
  // The second tileset starts at gid 5, so 6 belongs to it once the flags are stripped, while 4 is
  // still in the first.
  EXPECT_EQ(map.tilesetForGid(flipped), &map.tilesets[1]);
  EXPECT_EQ(map.tilesetForGid(4), &map.tilesets[0]);
}

TEST(TMXParser, ObjectsKeepFileCoordinatesAndShapes) {
  auto map = load("map_base64.tmx");
  const auto* group = map.findObjectGroup("Spawns");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->objects.size(), 3u);
  EXPECT_EQ(group->objects[0].name, "hero");
  EXPECT_EQ(group->objects[0].type, "Spawn");
  // The parser leaves y as the file has it, measured downwards from the top; turning it to a
  // bottom-left origin is left to TMXTiledMap.
  EXPECT_FLOAT_EQ(group->objects[0].y, 4.f);
  EXPECT_EQ(group->objects[1].shape, engine::TMXObjectShape::Tile);
  EXPECT_EQ(group->objects[1].gid, 6u);
  EXPECT_EQ(group->objects[2].shape, engine::TMXObjectShape::Polyline);
  ASSERT_EQ(group->objects[2].points.size(), 3u);
  EXPECT_FLOAT_EQ(group->objects[2].points[1].second, 8.f);
}

// A file under broken/ and a piece of the error text it must produce, so a file that fails for
// another reason is noticed.
struct BrokenCase {
  const char* file;
  const char* errorPart;
};

class TMXBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(TMXBroken, DamagedFilesFailWithALoggedError) {
  engine::LogCapture capture;
  engine::TMXMapInfo info;
  std::string error;
  EXPECT_FALSE(engine::loadTMXFile(kDir + "broken/" + GetParam().file, info, &error));
  EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
  EXPECT_FALSE(capture.messages("tmx").empty());
  // A failed load must not hand back layers, even when the damage is found inside a layer's data.
  EXPECT_TRUE(info.layers.empty());
}

// The short CSV holds 11 numbers for 12 cells. The last entry names a file that doesn't exist, so
// it fails before any parsing.
INSTANTIATE_TEST_SUITE_P(Files, TMXBroken,
                         ::testing::Values(BrokenCase{"truncated.tmx", "damaged XML"},
                                           BrokenCase{"bad_zlib.tmx", "damaged zlib"},
                                           BrokenCase{"short_csv.tmx", "11 of 12"},
                                           BrokenCase{"missing_tileset.tmx", "missing tileset"},
                                           BrokenCase{"not_a_map.tmx", "no <map>"},
                                           BrokenCase{"absent.tmx", "missing map file"}));

// A whole map document with the expected outcome; the name is used only in the failure message.
struct TextCase {
  const char* name;
  const char* xml;
  bool ok;
};

class TMXText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TMXText, EdgeCasesOfTheText) {
  engine::TMXMapInfo info;
  std::string error;
  EXPECT_EQ(engine::parseTMX(GetParam().xml, "", info, error), GetParam().ok) << GetParam().name << ": " << error;
}

// The limits are tried from both sides. 4294967295 has all 32 bits set and is accepted, while
// 4294967296 no longer fits. A 1 x 1 layer refuses two CSV values, and a 2 x 1 layer needs 8 bytes
// but its base64 text of eight characters with two pads gives 4. A map of 100000 x 100000 would
// have ten billion cells and is refused on its size alone, with no layer present. A layer with no
// data element is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, TMXText,
    ::testing::Values(
        TextCase{"csv with more tiles than the layer",
                 R"(<map width="1" height="1" tilewidth="1" tileheight="1"><layer name="a" width="1" height="1"><data encoding="csv">1,2</data></layer></map>)",
                 false},
        TextCase{"csv number over 32 bits",
                 R"(<map width="1" height="1" tilewidth="1" tileheight="1"><layer name="a" width="1" height="1"><data encoding="csv">4294967296</data></layer></map>)",
                 false},
        TextCase{"largest gid with all flags",
                 R"(<map width="1" height="1" tilewidth="1" tileheight="1"><layer name="a" width="1" height="1"><data encoding="csv">4294967295</data></layer></map>)",
                 true},
        TextCase{"huge map size",
                 R"(<map width="100000" height="100000" tilewidth="1" tileheight="1"></map>)", false},
        TextCase{"isometric", R"(<map orientation="isometric" width="1" height="1" tilewidth="1" tileheight="1"/>)",
                 false},
        TextCase{"infinite", R"(<map infinite="1" width="1" height="1" tilewidth="1" tileheight="1"/>)", false},
        TextCase{"base64 short",
                 R"(<map width="2" height="1" tilewidth="1" tileheight="1"><layer name="a" width="2" height="1"><data encoding="base64">AQAAAA==</data></layer></map>)",
                 false},
        TextCase{"base64 bad character",
                 R"(<map width="1" height="1" tilewidth="1" tileheight="1"><layer name="a" width="1" height="1"><data encoding="base64">AQ*AAA==</data></layer></map>)",
                 false},
        TextCase{"zstd",
                 R"(<map width="1" height="1" tilewidth="1" tileheight="1"><layer name="a" width="1" height="1"><data encoding="base64" compression="zstd">AQAAAA==</data></layer></map>)",
                 false},
        TextCase{"empty layer without data",
                 R"(<map width="2" height="2" tilewidth="1" tileheight="1"><layer name="a" width="2" height="2"/></map>)",
                 true},
        TextCase{"grouped layers flatten",
                 R"(<map width="1" height="1" tilewidth="1" tileheight="1"><group name="g"><layer name="a" width="1" height="1"><data encoding="csv">0</data></layer></group></map>)",
                 true},
        TextCase{"tileset without firstgid",
                 R"(<map width="1" height="1" tilewidth="1" tileheight="1"><tileset name="x" tilewidth="1" tileheight="1"/></map>)",
                 false}));

TEST(TMXParser, Base64RoundTrip) {
  std::string out;
  // Sixteen characters with one pad give 3 * 4 - 1 = 11 bytes, the length of the expected text.
  ASSERT_TRUE(engine::base64Decode("aGVsbG8gd29ybGQ=", out));
  EXPECT_EQ(out, "hello world");
  // Spaces and line breaks are skipped wherever they stand, as map files indent their data.
  ASSERT_TRUE(engine::base64Decode(" aGVs\n bG8= ", out));
  EXPECT_EQ(out, "hello");
  // Characters after a pad are an error, not the start of a second block.
  EXPECT_FALSE(engine::base64Decode("aGVs=bG8", out));
}

}  // namespace
