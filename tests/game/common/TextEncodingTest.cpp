// Data messages reach the log as UTF-8, whether they were written in UTF-8
// or built from the game's GBK texts.
#include "common/TextEncoding.h"

#include <gtest/gtest.h>

#include "common/InformationBox.h"
#include "data/Csv.h"
#include "data/CsvLoader.h"
#include "engine/Log.h"

namespace {

TEST(TextEncoding, TextBecomesUtf8WhateverItWasWritten) {
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"ascii", "config/level.csv: row 3", "config/level.csv: row 3"},
      {"utf-8 stays", "Particle\xE8\xA1\xA8", "Particle\xE8\xA1\xA8"},  // "Particle表"
      {"gbk", Csv::ErrorEmptyLine(), "\xE8\xAF\xAD\xE6\xB3\x95\xE9\x94\x99\xE8\xAF\xAF\xEF\xBC\x9A"
                                     "\xE6\x9C\x89\xE7\xA9\xBA\xE8\xA1\x8C"},  // "语法错误：有空行"
      {"ascii around gbk", "a.csv: \xD3\xD0\xBF\xD5 end", "a.csv: \xE6\x9C\x89\xE7\xA9\xBA end"},  // "有空"
      // A GBK pair that is also a valid UTF-8 pair on its own ("未" is CE B4):
      // the whole text is not UTF-8, so it is read as GBK throughout.
      {"gbk looking like utf-8", "\xCE\xB4\xD3\xD0", "\xE6\x9C\xAA\xE6\x9C\x89"},  // "未有"
      {"four-byte gb18030", "\x95\x32\x82\x36", "\xF0\xA0\x80\x80"},
      {"broken bytes", "x\xFF" "y\x81", "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string got = TextEncoding::ToUtf8(c.in);
    EXPECT_EQ(got, c.out);
    EXPECT_TRUE(TextEncoding::IsUtf8(got));
  }
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE8\xAF", "\xF5\x80\x80\x80"})  // overlong, surrogate, cut, too high
    EXPECT_FALSE(TextEncoding::IsUtf8(bad)) << bad;
}

// The loader's syntax message and any GBK message given to the information
// box reach the log readable.
TEST(TextEncoding, CsvSyntaxErrorsAndDataMessagesReachTheLogAsUtf8) {
  engine::LogCapture capture;
  CsvKeyedTable rows;
  CsvLoader().LoadBytes("config/x.csv", "FieldOrientation=Landscape\r\nfree\r\nId,A\r\n\"open,1\r\n", rows);
  InformationBox::Show(std::string("config/y.csv: ") + Csv::ErrorLoneCr());
  auto messages = capture.messages("data");
  ASSERT_GE(messages.size(), 2u);
  for (const auto& m : messages) EXPECT_TRUE(TextEncoding::IsUtf8(m)) << m;
  // "语法错误： 引号字段未闭合" (quoted field not closed)
  EXPECT_TRUE(capture.contains("config/x.csv: row 4: \xE8\xAF\xAD\xE6\xB3\x95\xE9\x94\x99\xE8\xAF\xAF\xEF\xBC\x9A "
                               "\xE5\xBC\x95\xE5\x8F\xB7\xE5\xAD\x97\xE6\xAE\xB5\xE6\x9C\xAA\xE9\x97\xAD\xE5\x90\x88"));
  EXPECT_TRUE(capture.contains("config/y.csv: \xE8\xAF\xAD\xE6\xB3\x95"));
}

}  // namespace
