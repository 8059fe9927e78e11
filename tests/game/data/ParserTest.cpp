/*
 * Runs small tables of text and expected results through Parser, Convert and StringHelper, so one
 * loop covers a rule together with its edge cases. Outputs often start from a value that differs
 * from the expected one, which tells a written result from an untouched one. Where two classes
 * offer the same conversion, a single expected column holds both to one rule; booleans need two
 * columns because the classes differ on "0".
 */
#include "data/Parser.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>

#include "data/Convert.h"
#include "data/StringHelper.h"

namespace {

using Pieces = std::vector<std::string>;

// Text is cut from left to right and only an empty piece at the very end is dropped: ",," makes
// three empty pieces and keeps two, while "a:::b" is cut at the first "::" and leaves ":b".
TEST(Parser, SplitKeepsInnerEmptyPiecesAndDropsAFinalOne) {
  struct Case {
    std::string text, separator;
    Pieces pieces;
  } cases[] = {
      {"a,b", ",", {"a", "b"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,b,", ",", {"a", "b"}},
      {",a", ",", {"", "a"}},
      {"", ",", {}},
      {",", ",", {""}},
      {",,", ",", {"", ""}},
      {"a", ",", {"a"}},
      {"a::b::", "::", {"a", "b"}},
      {"a:::b", "::", {"a", ":b"}},
  };
  for (const auto& c : cases) {
    // The list must be replaced, not extended; the second call likewise starts from the first
    // call's result.
    Pieces out{"stale"};
    Parser::Split(c.text, c.separator, out);
    EXPECT_EQ(out, c.pieces) << c.text;
    StringHelper::Split(c.text, c.separator, out);
    EXPECT_EQ(out, c.pieces) << c.text;
  }
}

TEST(Parser, IntsFollowTheCConversionAndSaturate) {
  struct Case {
    std::string text;
    int value;
  } cases[] = {
      {"", 0},           {"12", 12},       {"-7", -7},        {"+5", 5},
      {"  42", 42},      {"12abc", 12},    {"abc", 0},        {"3.9", 3},
      {"- 1", 0},        {"2147483647", INT_MAX},             {"2147483648", INT_MAX},
      {"99999999999999999999", INT_MAX},   {"-2147483648", INT_MIN}, {"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    // No case expects 123, so a parser that left its output alone on "" or "abc" would fail.
    int out = 123;
    Parser::ParseInt(c.text, out);
    EXPECT_EQ(out, c.value) << c.text;
    EXPECT_EQ(Convert::ToInt32(c.text), c.value) << c.text;
  }
}

// 1e39 fits a double but not a float, and 1e400 fits neither; both must end at FLT_MAX, not
// infinity.
TEST(Parser, FloatsFollowTheCConversionAndSaturate) {
  struct Case {
    std::string text;
    float value;
  } cases[] = {
      {"", 0.0f},     {"1.5", 1.5f},         {"-0.25", -0.25f},    {"  2", 2.0f},
      {"3e2", 300.0f}, {"1.5x", 1.5f},       {"x", 0.0f},          {"0x10", 16.0f},
      {"1e39", FLT_MAX}, {"-1e39", -FLT_MAX}, {"1e400", FLT_MAX}, {"-1e400", -FLT_MAX},
      {"1e-400", 0.0f},
  };
  for (const auto& c : cases) {
    float out = 9.0f;
    Parser::ParseFloat(c.text, out);
    EXPECT_EQ(out, c.value) << c.text;
    EXPECT_EQ(Convert::ToFloat(c.text), c.value) << c.text;
  }
  // The clamp is for numerals out of range; the word itself still reads as infinity.
  float inf = 0;
  Parser::ParseFloat("inf", inf);
  EXPECT_TRUE(std::isinf(inf));
}

TEST(Parser, FloatsIgnoreTheProcessLocale) {
  // A locale with a decimal comma must not change how "1.5" reads.
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
  // Copied into a string because a later setlocale call may overwrite the text returned here.
  std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  const char* set = nullptr;
  for (const char* n : names)
    if ((set = std::setlocale(LC_NUMERIC, n))) break;
  if (!set) GTEST_SKIP() << "no locale with a decimal comma installed";
  float out = 0;
  Parser::ParseFloat("1.5", out);
  // EXPECT, not ASSERT, so that a mismatch still reaches the restore below.
  EXPECT_EQ(out, 1.5f);
  std::setlocale(LC_NUMERIC, previous.c_str());
}

// The whole text is compared, so " false" and "00" read true. Only ParseBoolean takes "0" as
// false; Convert::ToBoolean reads it as true.
TEST(Parser, BooleansReadTrueUnlessFalseOrZero) {
  struct Case {
    std::string text;
    bool parse, convert;
  } cases[] = {
      {"", true, true},       {"false", false, false}, {"FALSE", false, false}, {"False", false, false},
      {"0", false, true},     {"true", true, true},    {"no", true, true},      {"00", true, true},
      {" false", true, true}, {"1", true, true},
  };
  for (const auto& c : cases) {
    bool out = !c.parse;
    Parser::ParseBoolean(c.text, out);
    EXPECT_EQ(out, c.parse) << c.text;
    EXPECT_EQ(Convert::ToBoolean(c.text), c.convert) << c.text;
  }
}

TEST(Parser, PointsAndSizes) {
  struct Case {
    std::string text;
    float x, y;
  } cases[] = {
      {"", 7, 8},  // unchanged
      {"1.5,2", 1.5f, 2},
      {"3", 3, 0},  // one piece: the missing one reads 0
      {",", 0, 0},
      {",4", 0, 4},
      {"1,2,3", 1, 2},
  };
  for (const auto& c : cases) {
    float x = 7, y = 8;
    Parser::ParsePoint(c.text, x, y);
    EXPECT_EQ(x, c.x) << c.text;
    EXPECT_EQ(y, c.y) << c.text;
    float w = 7, h = 8;
    Parser::ParseSize(c.text, w, h);
    EXPECT_EQ(w, c.x) << c.text;
    EXPECT_EQ(h, c.y) << c.text;
  }
}

TEST(Parser, VectorsAppendAndSetsReplace) {
  std::vector<std::string> strings{"keep"};
  Parser::ParseVector("a,,b,", strings);
  EXPECT_EQ(strings, (Pieces{"keep", "a", "", "b"}));
  Parser::ParseVector("", strings);
  EXPECT_EQ(strings.size(), 4u);

  // Unlike a final empty piece, an empty piece in the middle counts: it becomes 0, as does the
  // unreadable "x".
  std::vector<int> ints{1};
  Parser::ParseVector("2,,x,-3", ints);
  EXPECT_EQ(ints, (std::vector<int>{1, 2, 0, 0, -3}));

  std::unordered_set<std::string> set{"old"};
  Parser::ParseSet("a,b,a", set);
  EXPECT_EQ(set, (std::unordered_set<std::string>{"a", "b"}));
  Parser::ParseSet("", set);
  EXPECT_TRUE(set.empty());
}

// The second Idle line replaces "stand" and its third piece is ignored. The blank line adds no
// key, the CR does not end up in "stand", and "old" is gone because the map is cleared first.
TEST(Parser, MapsOfStrings) {
  std::unordered_map<std::string, std::string> map{{"old", "x"}};
  Parser::ParseMap("Idle,stand\r\nRun\nIdle,idle2,extra\n\nHit,\n", map);
  EXPECT_EQ(map, (std::unordered_map<std::string, std::string>{{"Idle", "idle2"}, {"Run", ""}, {"Hit", ""}}));
}

TEST(Parser, MapsOfListsAccumulate) {
  std::unordered_map<std::string, std::vector<std::string>> map{{"old", {}}};
  Parser::ParseMap("Die,p1,p2\r\nLone\nDie,p3\n", map);
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map["Die"], (Pieces{"p1", "p2", "p3"}));
}

// "Die,arm2" has no third piece and is skipped whole, while a fourth piece such as "more" is
// ignored.
TEST(Parser, MapsOfPairsNeedThreePieces) {
  std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> map;
  Parser::ParseMap("Die,arm,move,more\nDie,arm2\nHit,a,m\r\nDie,arm3,m3", map);
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map["Die"], (Pairs{{"arm", "move"}, {"arm3", "m3"}}));
  EXPECT_EQ(map["Hit"], (Pairs{{"a", "m"}}));
}

TEST(Parser, RemoveInvisibleDropsOnlyCr) {
  std::string out = ">";
  Parser::RemoveInvisible("a\r\nb\t\r", out);
  EXPECT_EQ(out, ">a\nb\t");
}

// An empty search text matches at position 0, so the replacement lands in front: "abc" becomes
// "xabc".
TEST(StringHelper, ReplaceChangesTheFirstOccurrenceOnly) {
  struct Case {
    std::string text, what, with, result;
  } cases[] = {
      {"Level {LevelId} of {LevelId}", "{LevelId}", "3", "Level 3 of {LevelId}"},
      {"ab", "abc", "x", "ab"},
      {"abc", "z", "x", "abc"},
      {"abc", "", "x", "xabc"},
      {"", "", "x", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(StringHelper::Replace(c.text, c.what, c.with), c.result) << c.text;
}

}  // namespace
