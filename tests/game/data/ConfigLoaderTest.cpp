/*
 * Loads small CSV fixtures through ConfigLoader and checks where their rows end up. The loader
 * walks a fixed list of files and hands each file's rows to the converter registered for it; a
 * file without one is kept as a raw table. The registry is shared, so tests that want to watch or
 * block a converter swap it through ScopedConverter, which restores it. The last tests need no
 * full load: they try the column binding alone and read one file both plain and encrypted.
 */
#include "data/ConfigLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "common/Singleton.h"
#include "common/TextEncoding.h"
#include "data/CfgGeneral.h"
#include "data/CsvTableConvert.h"
#include "data/CsvTableConvertGeneral.h"
#include "data/TanbrookDataEncryption.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

const std::string kFixtures = std::string(QM_FIXTURES_DIR) + "/data";

// Puts a recording converter in place of whatever is registered for a file,
// and puts the original back afterwards.
class ScopedConverter {
 public:
  // The old converter is copied before Add, because Add replaces the entry that Find points to.
  ScopedConverter(std::string file, ConfigConvertFn fn) : file_(std::move(file)) {
    if (auto* old = ConfigConverterRegistry::Find(file_)) saved_ = *old;
    ConfigConverterRegistry::Add(file_, std::move(fn));
  }
  ~ScopedConverter() {
    if (saved_)
      ConfigConverterRegistry::Add(file_, *saved_);
    else
      ConfigConverterRegistry::Remove(file_);
  }

 private:
  std::string file_;
  // Empty when no converter was registered for the file; the destructor then removes the entry
  // instead of restoring one.
  std::optional<ConfigConvertFn> saved_;
};

class ConfigLoaderTest : public ::testing::Test {
 protected:
  // The loader's paths, such as config/general.csv, are resolved below this root.
  void SetUp() override {
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setContentRoot(kFixtures);
  }
  void TearDown() override { engine::FileUtils::getInstance()->reset(); }
};

TEST_F(ConfigLoaderTest, ListsTheFilesInLoadOrder) {
  const auto& files = ConfigLoader::Files();
  // Position counts as well as number, since files are loaded in this order; a new file shifts the
  // indexes checked here.
  ASSERT_EQ(files.size(), 27u);
  EXPECT_EQ(files[0], "config/particle.csv");
  EXPECT_EQ(files[3], "config/general.csv");
  EXPECT_EQ(files[13], "config/animation.csv");
  EXPECT_EQ(files[26], "config/loot/bonus.csv");
}

TEST_F(ConfigLoaderTest, ReportsProgressBeforeEachFileAfterTheFirstAndAtTheEnd) {
  std::vector<std::pair<int, int>> seen;
  std::vector<size_t> seenWhenEntityRead;
  ConfigLoader loader;
  // The data pointer leads to a pair of files done and files in total, which is copied here
  // because it is only read during the call.
  loader.SetProgressCallback([&](void* sender, void* data) {
    EXPECT_EQ(sender, &loader);
    seen.push_back(*static_cast<std::pair<int, int>*>(data));
  });
  ScopedConverter entity("config/audio.csv", [&](const CsvKeyedTable&, const std::string&) {
    seenWhenEntityRead.push_back(seen.size());
  });
  engine::LogCapture log;
  loader.Load();
  // With 27 files there are 26 reports before the second to the last file and one at the end, so
  // the pairs run from (1, 27) to (27, 27).
  ASSERT_EQ(seen.size(), 27u);
  for (int i = 0; i < 27; ++i) EXPECT_EQ(seen[i], std::make_pair(i + 1, 27));
  // audio.csv is the fifth file: four reports came before it was read.
  EXPECT_EQ(seenWhenEntityRead, (std::vector<size_t>{4}));
}

TEST_F(ConfigLoaderTest, GeneralRowOneBecomesTheLiveSettings) {
  ConfigLoader loader;
  engine::LogCapture log;
  loader.Load();
  // Loading copies the row with Id 1 into this singleton; the other rows are reached through
  // TableGeneral, as row 2 is below.
  const CfgGeneral& g = *Singleton<CfgGeneral>::GetInstance();
  EXPECT_EQ(g.Id, "1");
  EXPECT_FLOAT_EQ(g.FallUnitDuration, 0.12f);
  EXPECT_EQ(g.EliminationLimitNum, 3);
  EXPECT_FLOAT_EQ(g.SerialEliminationInterval, 0.08f);
  EXPECT_FLOAT_EQ(g.ExplodingInterval, 0.25f);
  // Booleans: only false/0 read false; the empty cell reads true.
  EXPECT_FALSE(g.CoreGameplayShowOnly);
  EXPECT_FALSE(g.ShowDebugInfo);
  EXPECT_TRUE(g.ActionPointsLimit);
  EXPECT_TRUE(g.LevelLimit);
  EXPECT_FALSE(g.NotSettleOnPassedLevel);
  EXPECT_FALSE(g.NoLotteryOnPassedLevel);
  EXPECT_FALSE(g.ShowDegrade);
  EXPECT_TRUE(g.ShowConsole);
  EXPECT_TRUE(g.SlotMachineTimeLimit);
  EXPECT_TRUE(g.ShowTestLevels);
  EXPECT_FALSE(g.AdEnabled);
  EXPECT_EQ(g.Gold, 500);
  EXPECT_EQ(g.Diamond, 20);
  EXPECT_EQ(g.EnergyCurrent, 30);
  EXPECT_EQ(g.EnergyMax, 30);
  EXPECT_EQ(g.GrowthMaterial1, 5);
  EXPECT_EQ(g.GrowthMaterial2, 6);
  using StringMap = std::unordered_map<std::string, std::string>;
  EXPECT_EQ(g.OwnedPlayerRoles, (StringMap{{"PlayerRoleTiger", "1"}, {"PlayerRoleFox", "2"}}));
  EXPECT_EQ(g.DemoLevelShowRoles, (StringMap{{"PlayerRoleTiger", "3"}}));
  EXPECT_FLOAT_EQ(g.TombstoneDelayShow, 1.5f);
  using Set = std::unordered_set<std::string>;
  EXPECT_EQ(g.EliminationIds, (Set{"EliminationRed", "EliminationGreen", "EliminationBlue"}));
  EXPECT_EQ(g.AttachmentIds, (Set{"AttachmentIce"}));
  EXPECT_FLOAT_EQ(g.EliminatingHintInterval, 4.0f);
  EXPECT_FLOAT_EQ(g.EliminatingHintAnimationInterval, 0.2f);
  EXPECT_FLOAT_EQ(g.EliminationCollectingFlySpeed, 900.0f);
  EXPECT_FLOAT_EQ(g.SenceViewportShowFightSpeed, 1200.5f);
  EXPECT_EQ(g.PlayerRoleAttackLv2Quantity, 6);
  EXPECT_FLOAT_EQ(g.PlayerRoleMoveDelay, 0.3f);
  EXPECT_EQ(g.ActionPointsRecoverySeconds, 600);
  EXPECT_EQ(g.SlotMachineTimeRecoverySeconds, 86400);
  EXPECT_EQ(g.Evaluate, "Evaluate(Star1=\"10\",Star2=\"20\");");
  EXPECT_EQ(g.UiQuitPopupMode, "Ostra");
  EXPECT_TRUE(g.ShowRating);
  EXPECT_TRUE(g.VideoAdEnabled);

  // Rows with the same Id merge; the later cells win, short rows read empty.
  const CiGeneral* two = TableGeneral::GetInstance()->Find("2");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->EliminationLimitNum, 7);
  EXPECT_FLOAT_EQ(two->FallUnitDuration, 2.0f);
  EXPECT_TRUE(two->AdEnabled);
  EXPECT_EQ(two->Gold, 0);
}

TEST_F(ConfigLoaderTest, BadFilesAreReportedAndNeverHandOnOtherRows) {
  // sprite.csv has an unknown marker, entity.csv a syntax error, most files
  // are missing. A converter only ever sees its own file's rows.
  std::map<std::string, std::vector<std::string>> keysSeen;
  // Held by pointer because ScopedConverter has a destructor and so no implicit move: a growing
  // vector would copy the objects and destroy the old ones, which would put the original
  // converters back too early. The vector is declared after keysSeen, so the converters are gone
  // before the map they write to.
  std::vector<std::unique_ptr<ScopedConverter>> scoped;
  for (const auto& file : ConfigLoader::Files()) {
    // The general file keeps its real converter and so never appears in keysSeen.
    if (file == "config/general.csv") continue;
    scoped.push_back(std::make_unique<ScopedConverter>(file, [&keysSeen](const CsvKeyedTable& rows, const std::string& f) {
      auto& keys = keysSeen[f];
      for (auto& [k, row] : rows) keys.push_back(k);
      // Sorted so that the expected lists do not depend on the order in which the table is walked.
      std::sort(keys.begin(), keys.end());
    }));
  }
  ConfigLoader loader;
  engine::LogCapture log;
  loader.Load();
  // Two files reach a converter. A missing file or one without an orientation marker calls none,
  // while a file with a syntax error still passes on the rows read before it.
  EXPECT_EQ(keysSeen.size(), 2u);
  EXPECT_EQ(keysSeen["config/audio.csv"], (std::vector<std::string>{"A1", "A2"}));
  // The rows before the error are kept, and the error is reported with its
  // row, in UTF-8 like every log line.
  EXPECT_EQ(keysSeen["config/entity.csv"], (std::vector<std::string>{"E1"}));
  EXPECT_TRUE(log.contains("config/entity.csv: row 5: " + TextEncoding::GbkToUtf8(Csv::ErrorLoneCr())));
  EXPECT_TRUE(log.contains("config/sprite.csv: no orientation marker"));
  EXPECT_TRUE(log.contains("config/level.csv: file not found"));
  EXPECT_TRUE(log.contains("config/loot/bonus.csv: file not found"));
}

TEST_F(ConfigLoaderTest, FilesWithoutConverterAreKeptAsRawRows) {
  // This guard is here to save the present converter and restore it later; the Remove that follows
  // is what leaves the file without one.
  ScopedConverter none("config/audio.csv", nullptr);
  ConfigConverterRegistry::Remove("config/audio.csv");
  ConfigLoader loader;
  engine::LogCapture log;
  loader.Load();
  const CsvKeyedTable* raw = loader.GetRawTable("config/audio.csv");
  ASSERT_NE(raw, nullptr);
  ASSERT_EQ(raw->count("A2"), 1u);
  EXPECT_EQ(raw->at("A2").at("FileName"), "b.ogg");
  EXPECT_EQ(raw->at("A2").at("IsLoop"), "0");
  EXPECT_EQ(loader.GetRawTable("config/general.csv"), nullptr);  // converted instead
}

TEST(CsvTableConvert, MissingColumnsKeepDefaultsAndAreReportedOnce) {
  // Row a lacks AdEnabled and row b lacks both AdEnabled and Gold. Each column is reported once,
  // however many rows lack it, and one row without it is enough.
  CsvKeyedTable rows{{"a", {{"Id", "a"}, {"Gold", "9"}}}, {"b", {{"Id", "b"}}}};
  TableGeneral table;
  engine::LogCapture log;
  CsvTableConvertGeneral::Convert(rows, table, "config/general.csv");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table["a"].Gold, 9);
  EXPECT_EQ(table["b"].Gold, 0);
  EXPECT_FALSE(table["a"].AdEnabled);  // missing, not empty: stays false
  auto messages = log.messages("data");
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "config/general.csv: missing column AdEnabled"), 1);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "config/general.csv: missing column Gold"), 1);
}

TEST(CsvTableConvert, BindsPointAndSizeLikeMembers) {
  // Local types are used to show that binding goes by the members x and y or width and height, not
  // by an engine type.
  struct P {
    float x = 0, y = 0;
  };
  struct S {
    float width = 0, height = 0;
  };
  struct Item {
    std::string Id;
    P At;
    S Box;
    std::vector<int> Counts;
    std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> Pairs;
  };
  CsvColumnTable<Item> columns{CsvBind("Id", &Item::Id), CsvBind("At", &Item::At), CsvBind("Box", &Item::Box),
                               CsvBind("Counts", &Item::Counts), CsvBind("Pairs", &Item::Pairs)};
  // A missing second number keeps 0, so Box "3" is 3 by 0. An empty piece in a list keeps its
  // place, so "1,,2" gives 1, 0, 2. In "e,a,m" the first piece is the key and the other two form
  // its pair.
  Item item = columns.Read({{"Id", "x"}, {"At", "1.5,2"}, {"Box", "3"}, {"Counts", "1,,2"}, {"Pairs", "e,a,m\n"}});
  EXPECT_EQ(item.At.x, 1.5f);
  EXPECT_EQ(item.At.y, 2.0f);
  EXPECT_EQ(item.Box.width, 3.0f);
  EXPECT_EQ(item.Box.height, 0.0f);
  EXPECT_EQ(item.Counts, (std::vector<int>{1, 0, 2}));
  ASSERT_EQ(item.Pairs["e"].size(), 1u);
  EXPECT_EQ(item.Pairs["e"][0], std::make_pair(std::string("a"), std::string("m")));
}

TEST(ConfigFileBytes, EncryptedAndPlainCopiesReadAlike) {
  // Opened in binary mode so that line endings reach the loader unchanged, as the CSV reader is
  // strict about them.
  std::ifstream in(kFixtures + "/config/general.csv", std::ios::binary);
  std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ConfigLoader loader;
  // The loader and the encryptor must be given the same key, or the container could not be read
  // back.
  loader.SetFileKey("another key");
  TanbrookDataEncryption e;
  e.SetKey("another key");
  e.AlgorithmName = TanbrookDataCryptBase::NameSimpleXor();
  std::string container;
  ASSERT_TRUE(e.Encrypt(plain, container));

  CsvKeyedTable fromPlain, fromContainer;
  // Both forms go through the same LoadBytes call; the caller does not say which one it passes.
  ASSERT_TRUE(loader.GetCsvLoader().LoadBytes("plain", plain, fromPlain));
  ASSERT_TRUE(loader.GetCsvLoader().LoadBytes("container", container, fromContainer));
  EXPECT_EQ(fromPlain, fromContainer);
  // Makes sure the equality above did not come from two empty tables.
  EXPECT_EQ(fromPlain.size(), 2u);

  // The default key is the documented one.
  EXPECT_EQ(ConfigLoader().GetFileKey(), "ZX5081624937");
}

}  // namespace
