/*
 * Exercises KeyValueData, a store of nine typed maps that writes itself as XML and reads it back.
 * Filled gives a store with content in each map, and the tests send stores through files in a
 * temporary directory or straight through ToXml and FromXml. Loading adds to what the maps already
 * hold, so loading an empty file into a filled store must leave it equal to a fresh Filled. The
 * failure tests check that a bad file leaves the store alone and that a failed save leaves the old
 * file alone.
 */
#include "data/KeyValueData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/FileAccess.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

class KeyValueDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel out of each other's
    // directory.
    dir_ = std::filesystem::temp_directory_path() /
           ("qm_kvd_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::string s;
    FileAccess::ReadAll(path, s);
    return s;
  }
  std::filesystem::path dir_;
};

// Gathers what is hard to carry through XML: markup characters, a tab, both kinds of line end, two
// bytes that are not valid UTF-8 and the end mark of a CDATA section. It serves as a key as well
// as a value.
const std::string kAwkward = "<&\"'>\tline1\nline2\r\nend \xB2\xE2 ]]>";

KeyValueData Filled() {
  KeyValueData d;
  // The value for "neg" is the smallest int, written as a subtraction because 2147483648 does not
  // fit an int.
  d.IntMap = {{"BossLevelEnterCount", 3}, {"neg", -2147483647 - 1}, {kAwkward, 1}};
  // These values are exact in binary and need at most six decimals, so they compare equal after
  // the trip through text.
  d.DoubleMap = {{"half", 0.5}, {"big", 123456.25}, {"neg", -1.125}};
  d.StringMap = {{"s", kAwkward}, {"empty", ""}};
  d.BoolMap = {{"GuideUiLevelStart", true}, {"off", false}};
  // The repeated "a" and the empty text show that order, duplicates and empty items survive, and
  // "none" that a key with an empty list is kept.
  d.VectorStringMap = {{"list", {"a", "", kAwkward, "a"}}, {"none", {}}};
  d.VectorIntMap = {{"ints", {1, -2, 3}}, {"none", {}}};
  d.UnorderedSetStringMap = {{"set", {"x", "y", kAwkward}}};
  d.MapStringStringMap = {{"map", {{"k", "v"}, {kAwkward, kAwkward}}}};
  d.MapStringIntMap = {{"counts", {{"a", 1}, {"b", -5}}}};
  return d;
}

TEST_F(KeyValueDataTest, EveryKindRoundTripsThroughAFile) {
  KeyValueData saved = Filled();
  ASSERT_TRUE(saved.Save(Path("kv.txt")));
  KeyValueData loaded;
  ASSERT_TRUE(loaded.Load(Path("kv.txt")));
  EXPECT_EQ(loaded.IntMap, saved.IntMap);
  EXPECT_EQ(loaded.DoubleMap, saved.DoubleMap);
  EXPECT_EQ(loaded.StringMap, saved.StringMap);
  EXPECT_EQ(loaded.BoolMap, saved.BoolMap);
  EXPECT_EQ(loaded.VectorStringMap, saved.VectorStringMap);
  EXPECT_EQ(loaded.VectorIntMap, saved.VectorIntMap);
  EXPECT_EQ(loaded.UnorderedSetStringMap, saved.UnorderedSetStringMap);
  EXPECT_EQ(loaded.MapStringStringMap, saved.MapStringStringMap);
  EXPECT_EQ(loaded.MapStringIntMap, saved.MapStringIntMap);
}

TEST_F(KeyValueDataTest, ABooleanTrueWritesOneBoolElement) {
  KeyValueData d;
  d.BoolMap["GuideUiLevelStart"] = true;
  // The outer element and its entries share one name, and a kind without entries writes nothing,
  // which is why an empty store gives an empty text.
  EXPECT_EQ(d.ToXml(), "<bool>\n    <bool key=\"GuideUiLevelStart\" val=\"1\"/>\n</bool>\n");
  KeyValueData back;
  ASSERT_TRUE(back.FromXml(d.ToXml()));
  EXPECT_TRUE(back.BoolMap.at("GuideUiLevelStart"));
  EXPECT_EQ(KeyValueData().ToXml(), "");
}

TEST_F(KeyValueDataTest, DoublesAreWrittenWithSixDecimals) {
  KeyValueData d;
  d.DoubleMap["x"] = 1.0 / 3.0;
  // Digits past the sixth decimal are lost on saving, so a value such as 1/3 does not come back
  // exactly.
  EXPECT_NE(d.ToXml().find("val=\"0.333333\""), std::string::npos);
}

TEST_F(KeyValueDataTest, LoadingMergesIntoWhatIsThere) {
  KeyValueData d;
  d.IntMap = {{"kept", 1}, {"replaced", 2}};
  d.VectorIntMap = {{"list", {9, 9, 9}}};
  // Merging works by key: "kept" stays, "replaced" goes from 2 to 5 and "new" is added. A list is
  // replaced as a whole, so {9, 9, 9} becomes {1}.
  ASSERT_TRUE(d.FromXml(
      "<int><int key=\"replaced\" val=\"5\"/><int key=\"new\" val=\"6\"/></int>"
      "<vector_int><vector_int key=\"list\"><item val=\"1\"/></vector_int></vector_int>"));
  EXPECT_EQ(d.IntMap, (KeyValueData::Map<int>{{"kept", 1}, {"replaced", 5}, {"new", 6}}));
  EXPECT_EQ(d.VectorIntMap["list"], (std::vector<int>{1}));
}

TEST_F(KeyValueDataTest, ReadsHandWrittenFiles) {
  // Missing attributes read as empty texts; values follow the C conversions;
  // only the first element of a kind is read.
  KeyValueData d;
  ASSERT_TRUE(d.FromXml(
      "<?xml version=\"1.0\"?>\r\n<int>\r\n  <int key=\"a\"/>\r\n  <int val=\"7\"/>\r\n  <int key=\"b\" val=\"12x\"/>\r\n"
      "</int>\r\n<int><int key=\"second\" val=\"1\"/></int>\r\n"
      "<bool><bool key=\"t\" val=\"2\"/><bool key=\"f\" val=\"no\"/></bool>\r\n"
      "<double><double key=\"d\" val=\"2.5e1\"/></double>"));
  // No val gives 0, no key gives the empty key, and "12x" stops at the x and gives 12.
  EXPECT_EQ(d.IntMap, (KeyValueData::Map<int>{{"a", 0}, {"", 7}, {"b", 12}}));
  EXPECT_EQ(d.BoolMap, (KeyValueData::Map<bool>{{"t", true}, {"f", false}}));
  EXPECT_EQ(d.DoubleMap["d"], 25.0);
}

TEST_F(KeyValueDataTest, AMissingOrMalformedFileChangesNothing) {
  KeyValueData d = Filled();
  EXPECT_FALSE(d.Load(Path("missing.txt")));
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // opens it. The outer element is left unclosed.
  std::ofstream(Path("bad.txt")) << "<int><int key=\"a\" val=\"1\"/>";
  EXPECT_FALSE(d.Load(Path("bad.txt")));
  EXPECT_EQ(d, Filled());
}

TEST_F(KeyValueDataTest, AnEmptyStoreSavesAndLoadsBack) {
  ASSERT_TRUE(KeyValueData().Save(Path("empty.txt")));
  KeyValueData d = Filled();
  EXPECT_TRUE(d.Load(Path("empty.txt")));
  // A file with nothing but white space loads as an empty store and is no error.
  std::ofstream(Path("blank.txt")) << "\r\n  \n";
  EXPECT_TRUE(d.Load(Path("blank.txt")));
  EXPECT_EQ(d, Filled());
}

TEST_F(KeyValueDataTest, SaveIsAtomicAndReportsFailure) {
  KeyValueData d = Filled();
  ASSERT_TRUE(d.Save(Path("kv.txt")));
  std::string before = Read(Path("kv.txt"));
  KeyValueData other;
  other.IntMap["x"] = 1;
  engine::LogCapture log;
  // Makes the write fail part way. The setting outlives the call, so it is switched off with -1
  // before the next save, which must fail for its missing directory alone.
  engine::setAtomicWriteFailAfter(3);
  EXPECT_FALSE(other.Save(Path("kv.txt")));
  engine::setAtomicWriteFailAfter(-1);
  EXPECT_EQ(Read(Path("kv.txt")), before);
  EXPECT_FALSE(other.Save(Path("no/such/dir/kv.txt")));
}

TEST_F(KeyValueDataTest, ClearEmptiesEveryKind) {
  KeyValueData d = Filled();
  d.Clear();
  EXPECT_EQ(d, KeyValueData());
}

}  // namespace
