#include "data/CsvLoader.h"

#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

class CsvLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setContentRoot(std::string(QM_FIXTURES_DIR) + "/data");
  }
  void TearDown() override { engine::FileUtils::getInstance()->reset(); }
};

TEST_F(CsvLoaderTest, ReportsEachKindOfProblemWithTheFileName) {
  struct Case {
    const char* file;
    bool loaded;
    size_t rows;  // left in the table
    std::string message;
  } cases[] = {
      {"config/audio.csv", true, 2, ""},
      {"config/entity.csv", true, 1, "config/entity.csv: row 5: "},
      {"config/sprite.csv", false, 1, "config/sprite.csv: no orientation marker"},
      {"config/none.csv", false, 1, "config/none.csv: file not found"},
  };
  CsvLoader loader;
  for (const auto& c : cases) {
    CsvKeyedTable table{{"previous", {}}};
    engine::LogCapture log;
    EXPECT_EQ(loader.Load(c.file, table), c.loaded) << c.file;
    EXPECT_EQ(table.size(), c.rows) << c.file;
    auto messages = log.messages("data");
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << c.file;
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.file;
      EXPECT_EQ(messages[0].compare(0, c.message.size(), c.message), 0) << messages[0];
    }
  }
}

TEST_F(CsvLoaderTest, TransformRunsOnTheBytesBeforeParsing) {
  CsvLoader loader;
  loader.SetTransform([](std::string& bytes) {
    for (char& c : bytes)
      if (c == ';') c = ',';
  });
  CsvKeyedTable table;
  ASSERT_TRUE(loader.LoadBytes("x", "FieldOrientation=Landscape\nfree\nId;A\nk;v\n", table));
  EXPECT_EQ(table["k"]["A"], "v");
}

}  // namespace
