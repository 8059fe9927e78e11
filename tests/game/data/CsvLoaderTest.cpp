/*
 * Checks loading CSV fixtures into keyed and row tables, with the result, the rows left behind and
 * the logged messages compared for good and bad files. The fixture points the process-wide file
 * utilities at the test data before each test and resets them afterwards, so tests don't inherit
 * each other's root. The last test passes bytes directly and needs no fixture file.
 */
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
    // Starts with one row, so a failed load that leaves the table alone still counts 1.
    CsvKeyedTable table{{"previous", {}}};
    engine::LogCapture log;
    EXPECT_EQ(loader.Load(c.file, table), c.loaded) << c.file;
    EXPECT_EQ(table.size(), c.rows) << c.file;
    auto messages = log.messages("data");
    if (c.message.empty()) {
      EXPECT_TRUE(messages.empty()) << c.file;
    } else {
      ASSERT_EQ(messages.size(), 1u) << c.file;
      // Only the start is compared, so the entity case pins file and row 5 but not the wording
      // after it.
      EXPECT_EQ(messages[0].compare(0, c.message.size(), c.message), 0) << messages[0];
    }
  }
}

// The configuration loader goes through its files with two row tables it
// keeps: each file reads as into fresh tables, and one that does not load
// leaves the rows read before.
TEST_F(CsvLoaderTest, RowTablesKeptFromFileToFileReadAsFreshOnes) {
  CsvLoader loader;
  CsvRowTable rows, spare;
  for (const char* file :
       {"config/audio.csv", "config/entity.csv", "config/sprite.csv", "config/none.csv", "config/audio.csv"}) {
    engine::LogCapture log;
    CsvRowTable fresh;
    const bool freshLoaded = loader.Load(file, fresh);
    // Taken before the reusing load, since a failed one must leave exactly these rows.
    const CsvKeyedTable before = rows.ToKeyed();
    EXPECT_EQ(loader.Load(file, rows, spare), freshLoaded) << file;
    EXPECT_EQ(rows.ToKeyed(), freshLoaded ? fresh.ToKeyed() : before) << file;
    const auto messages = log.messages("data");
    // Both loads log here, fresh first: with two messages, 0 is compared with 1.
    ASSERT_EQ(messages.size() % 2, 0u) << file;
    for (size_t i = 0; i < messages.size() / 2; ++i) EXPECT_EQ(messages[i], messages[i + messages.size() / 2]) << file;
  }
}

TEST_F(CsvLoaderTest, TransformRunsOnTheBytesBeforeParsing) {
  CsvLoader loader;
  loader.SetTransform([](std::string& bytes) {
    for (char& c : bytes)
      if (c == ';') c = ',';
  });
  CsvKeyedTable table;
  // The transform turns "k;v" into "k,v", giving row k a separate A cell.
  ASSERT_TRUE(loader.LoadBytes("x", "FieldOrientation=Landscape\nfree\nId;A\nk;v\n", table));
  EXPECT_EQ(table["k"]["A"], "v");
}

}  // namespace
