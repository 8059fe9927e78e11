/*
 * Checks how Value converts between scalar types and copies nested containers, then how plist text
 * becomes a ValueMap. Most plist cases parse text held in memory, while the last goes through the
 * shared FileUtils, which it resets before and after so no search path leaks into another test.
 * Malformed input is expected to yield an empty map.
 */
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/Value.h"

using namespace engine;

TEST(Value, ScalarConversions) {
  struct Case {
    Value v;
    bool b;
    int i;
    double d;
    std::string s;
  };
  // Read as int, the wide row keeps its low 32 bits: 5000000000 - 4294967296 = 705032704. The text
  // "false" reads as false though it is not empty, and fractions are cut toward zero, so "2.75"
  // gives 2.
  const Case cases[] = {
      {Value(), false, 0, 0.0, ""},
      {Value(true), true, 1, 1.0, "true"},
      {Value(42), true, 42, 42.0, "42"},
      {Value(int64_t(5000000000LL)), true, 705032704, 5e9, "5000000000"},
      {Value(1.5), true, 1, 1.5, "1.5"},
      {Value("12"), true, 12, 12.0, "12"},
      {Value("2.75"), true, 2, 2.75, "2.75"},
      {Value("false"), false, 0, 0.0, "false"},
      {Value(""), false, 0, 0.0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v.getDescription());
    EXPECT_EQ(c.v.asBool(), c.b);
    EXPECT_EQ(c.v.asInt(), c.i);
    EXPECT_DOUBLE_EQ(c.v.asDouble(), c.d);
    EXPECT_EQ(c.v.asString(), c.s);
  }
  EXPECT_EQ(Value(int64_t(5000000000LL)).asInt64(), 5000000000LL);
  // Where int64_t is long, this literal has a different type from the line above, so both
  // constructions need checking.
  EXPECT_EQ(Value(5000000000LL).asInt64(), 5000000000LL);
  EXPECT_EQ(Value(size_t(7)).asInt(), 7);
  EXPECT_EQ(Value(3u).getType(), Value::Type::INT64);
}

TEST(Value, ContainersCopyDeeplyAndSelfAssignSafely) {
  ValueMap inner{{"x", Value(1)}};
  Value v{ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value(1), Value("a")})}}};
  Value copy = v;
  // The edit goes two maps deep: a copy that shared its inner map would turn v's x into 2 as well.
  copy.asValueMap()["inner"].asValueMap()["x"] = Value(2);
  EXPECT_EQ(v.asValueMap().at("inner").asValueMap().at("x").asInt(), 1);
  EXPECT_NE(copy, v);
  // Assigning a value from inside itself must not read freed memory.
  v = v.asValueMap().at("inner");
  EXPECT_EQ(v.asValueMap().at("x").asInt(), 1);
  const Value scalar(3);
  EXPECT_TRUE(scalar.asValueMap().empty());
}

TEST(Plist, ReadsEveryKindOfNode) {
  const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>120</integer>
  <key>duration</key><real>-1</real>
  <key>textureFileName</key><string>spark.png</string>
  <key>blend</key><true/>
  <key>off</key><false/>
  <key>big</key><integer>9000000000</integer>
  <key>nested</key><dict><key>a</key><array><integer>1</integer><string>two</string></array></dict>
</dict></plist>)";
  ValueMap m = plistDataToValueMap(xml);
  EXPECT_EQ(m.at("maxParticles"), Value(120));
  EXPECT_DOUBLE_EQ(m.at("duration").asDouble(), -1.0);
  EXPECT_EQ(m.at("textureFileName").asString(), "spark.png");
  EXPECT_TRUE(m.at("blend").asBool());
  EXPECT_FALSE(m.at("off").asBool());
  EXPECT_EQ(m.at("big").asInt64(), 9000000000LL);
  const auto& arr = m.at("nested").asValueMap().at("a").asValueVector();
  ASSERT_EQ(arr.size(), 2u);
  EXPECT_EQ(arr[1].asString(), "two");
}

TEST(Plist, BadInputGivesAnEmptyMapAndALogLine) {
  LogCapture log;
  // In turn: no text, elements left open, and a root that is an array where a dict is needed.
  for (const char* bad : {"", "<plist><dict><key>a</key>", "<plist><array/></plist>"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(plistDataToValueMap(bad).empty());
  }
  EXPECT_TRUE(plistToValueMap("/nonexistent/particle.plist").empty());
  EXPECT_FALSE(log.messages("file").empty());
}

TEST(Plist, ReadsAFileThroughTheSearchPaths) {
  auto* fu = FileUtils::getInstance();
  fu->reset();
  fu->setContentRoot(QM_FIXTURES_DIR);
  // The bare file name below is found only by joining the content root with this path.
  fu->addSearchPath("engine");
  ValueMap m = plistToValueMap("spark.plist");
  EXPECT_EQ(m.size(), 6u);
  EXPECT_EQ(m.at("maxParticles").asInt(), 40);
  EXPECT_FLOAT_EQ(m.at("startColorGreen").asFloat(), 0.5f);
  fu->reset();
}
