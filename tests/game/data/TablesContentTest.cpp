// The sample game's tables load without a single data error, and the content
// check finds each kind of fault when one is put into a copy of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "data/ConfigLoader.h"
#include "data/TableCheck.h"
#include "data/TanbrookDataEncryption.h"
#include "data/TableEnemy.h"
#include "data/TableGameplayGuide.h"
#include "data/TableLevel.h"
#include "data/TablePlayerRole.h"
#include "data/TablePlayerRoleGrowth.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// Points the shared FileUtils at dir and runs the check over the tables there. The reset has to
// come before the root and search path are set, so that it cannot undo them. The loaded tables and
// the file settings stay in place after the return, and callers query both.
TableCheckReport CheckContent(const std::string& dir) {
  auto* files = engine::FileUtils::getInstance();
  files->reset();
  files->setContentRoot(dir + "/");
  files->addSearchPath("studio");
  TableCheckReport report = TableCheck::Run();
  return report;
}

// Gives one "file: message" line per issue, so a failed expectation shows what was reported; an
// empty list gives an empty text.
std::string Joined(const std::vector<std::pair<std::string, std::string>>& issues) {
  std::string text;
  for (auto& [file, message] : issues) text += file + ": " + message + "\n";
  return text;
}

class TablesContent : public ::testing::Test {
 protected:
  // Tables and FileUtils are singletons that outlive the test. GoogleTest calls TearDown after a
  // failed ASSERT too, so the next test does not inherit this one's rows or content root.
  void TearDown() override {
    TableCheck::ClearTables();
    engine::FileUtils::getInstance()->reset();
  }
};

TEST_F(TablesContent, SampleGameLoadsWithoutErrors) {
  TableCheckReport report = CheckContent(QM_CONTENT_DIR);
  // An exact count: adding or removing a table means changing it here and in
  // ScrambledTablesLoadLikePlainOnes. The row count below is only a lower bound, so the sample
  // data can grow freely.
  EXPECT_EQ(report.tables, 27);
  EXPECT_GT(report.rows, 200);
  EXPECT_TRUE(report.errors.empty()) << Joined(report.errors);
}

TEST_F(TablesContent, SampleGameHasItsHeroesEnemiesAndLevels) {
  // The report is dropped on purpose; the call is made to fill the table singletons read below.
  CheckContent(QM_CONTENT_DIR);
  std::set<std::string> colours;
  for (auto& [id, role] : *TablePlayerRole::GetInstance()) {
    colours.insert(role.Color);
    // Grades 1 to 20: the growth scene's last station is grade 20.
    EXPECT_EQ(TablePlayerRoleGrowth::GetInstance()->GradesOf(id).size(), 20u) << id;
  }
  // Compares whole sets, so a role with a sixth colour fails just as a missing colour does.
  EXPECT_EQ(colours, (std::set<std::string>{"Red", "Green", "Blue", "Yellow", "Purple"}));
  EXPECT_NE(TablePlayerRole::GetInstance()->Find("PlayerRoleTiger"), nullptr);
  EXPECT_NE(TablePlayerRole::GetInstance()->Find("PlayerRoleFox"), nullptr);

  int resisting = 0;
  for (auto& [id, enemy] : *TableEnemy::GetInstance()) resisting += enemy.AttackResistanceColors.empty() ? 0 : 1;
  EXPECT_GE(resisting, 3);

  const auto& levels = *TableLevel::GetInstance();
  ASSERT_NE(levels.Find("Demo"), nullptr);
  // Target names are pooled over the twelve levels, so each kind below only has to occur in one of
  // them.
  std::set<std::string> targets;
  for (int n = 1; n <= 12; ++n) {
    const CiLevel* level = levels.Find(std::to_string(n));
    // ASSERT, because the pointer is dereferenced on the next line.
    ASSERT_NE(level, nullptr) << n;
    targets.insert(level->TargetNames.begin(), level->TargetNames.end());
  }
  for (const char* kind : {"Enemy", "Diamond", "GoldBox", "EliminationRed"}) EXPECT_EQ(targets.count(kind), 1u) << kind;
  EXPECT_FALSE(TableGameplayGuide::GetInstance()->StepsOfLevel("Demo").empty());
}

// --- each fault, put into a copy of the sample tables ------------------------

std::string ReadText(const fs::path& path) {
  // Binary mode keeps "\r\n" as it is in the file; the CsvSyntax case searches for those very
  // bytes.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the text is written out before
  // the check opens the file.
  std::ofstream(path, std::ios::binary) << text;
}

// One way to spoil the copied tables and the error it must cause. The name also becomes part of
// the test name and of the folder name, so it must be unique and made of letters and digits.
struct FaultCase {
  const char* name;
  std::function<void(const fs::path& root)> breakIt;
  std::string file;     // where the error is filed
  std::string message;  // a part of its message
};

// GoogleTest finds this overload by argument lookup and prints the case name in its output instead
// of the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Replaces the first occurrence of what in a file of the copy.
std::function<void(const fs::path&)> Edit(std::string file, std::string what, std::string with) {
  // Captures by value, because the function runs long after the parameters of Edit are gone.
  return [=](const fs::path& root) {
    fs::path path = root / file;
    std::string text = ReadText(path);
    auto at = text.find(what);
    // A failed ASSERT leaves only this lambda. It fails the test with a message that the sample
    // table no longer holds the searched text, rather than letting the edit pass unnoticed.
    ASSERT_NE(at, std::string::npos) << file << " lacks " << what;
    WriteText(path, text.replace(at, what.size(), with));
  };
}

class TablesContentFault : public ::testing::TestWithParam<FaultCase> {
 protected:
  void TearDown() override {
    TableCheck::ClearTables();
    engine::FileUtils::getInstance()->reset();
    // With an error code, remove_all reports a failed delete through ec instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_P(TablesContentFault, IsReported) {
  const FaultCase& c = GetParam();
  root_ = fs::path(::testing::TempDir()) / ("qm_tables_" + std::string(c.name));
  // Clears what an interrupted run may have left; without this the copy below would stop at files
  // that already exist.
  fs::remove_all(root_);
  fs::create_directories(root_);
  fs::copy(fs::path(QM_CONTENT_DIR) / "config", root_ / "config", fs::copy_options::recursive);
  c.breakIt(root_);

  TableCheckReport report = CheckContent(root_.string());
  // Looks for one error with the right file and message part. Further errors are tolerated, since
  // a single edit can upset several rows or tables.
  bool found = false;
  for (auto& [file, message] : report.errors)
    if (file == c.file && message.find(c.message) != std::string::npos) found = true;
  EXPECT_TRUE(found) << "expected " << c.file << ": ..." << c.message << "...\ngot:\n" << Joined(report.errors);
}

// The edits rely on the exact text of the sample tables and hit its first occurrence, so a change
// to those tables may need a new search text here. Expected messages show the value after parsing:
// 99999999999999999999 saturates to 2147483647, falls outside 1 to 4096 and is replaced by 3. In
// RateNotRising, 650 becomes 350, which is below the 400 of the row before it.
INSTANTIATE_TEST_SUITE_P(
    Check, TablesContentFault,
    ::testing::Values(
        FaultCase{"MissingFile", [](const fs::path& root) { fs::remove(root / "config/dialogue.csv"); },
                  "config/dialogue.csv", "missing file"},
        FaultCase{"MissingColumn", Edit("config/bullet.csv", "EffectAnimation,Speed", "EffectAnimation,Sped"),
                  "config/bullet.csv", "missing column Speed"},
        FaultCase{"UnparsableInt", Edit("config/level.csv", "\"0,800\",12,", "\"0,800\",twelve,"), "config/level.csv",
                  "Id Demo: Steps: \"twelve\" is not a whole number"},
        FaultCase{"UnparsablePoint", Edit("config/level.csv", "\"0,800\"", "\"0;800\""), "config/level.csv",
                  "SceneMapPosition: \"0;800\" is not two numbers"},
        FaultCase{"AllZeroWeights", Edit("config/level.csv", "\"25,25,25,25,0\"", "\"0,0,0,0,0\""), "config/level.csv",
                  "Id 1: EliminationAppearingProbabilities are all zero"},
        FaultCase{"EmptyWeights", Edit("config/level.csv", "\"25,25,25,25,0\"", ""), "config/level.csv",
                  "Id 1: EliminationAppearingProbabilities is empty"},
        FaultCase{"MissingAttackRow", Edit("config/player_role.csv", "AttackTiger2", "AttackTigre2"),
                  "config/player_role.csv", "AttackIds names missing PlayerRoleAttack row \"AttackTigre2\""},
        FaultCase{"EntityWithoutAnimation", Edit("config/entity.csv", "AnimDiamond", "AnimDiamant"),
                  "config/entity.csv", "Id Diamond: AnimationId names missing Animation row \"AnimDiamant\""},
        FaultCase{"RateNotRising", Edit("config/loot/bonus.csv", "\"Small,2\",2,100,650", "\"Small,2\",2,100,350"),
                  "config/loot/bonus.csv", "Id Small,2: Rate 350 must be above the previous row's 400"},
        FaultCase{"GuideOfUnknownLevel", Edit("config/gameplay_guide.csv", "\n3.1,", "\n33.1,"),
                  "config/gameplay_guide.csv", "Id 33.1: Id names missing Level row \"33\""},
        FaultCase{"UnknownAttackType", Edit("config/player_role_attack.csv", ",Melee,", ",Punch,"),
                  "config/player_role_attack.csv", "AttackType \"Punch\" is not Melee"},
        FaultCase{"BrokenParticleDescription",
                  [](const fs::path& root) { WriteText(root / "particles/piece_burst.plist", "<plist><dict>"); },
                  "config/particle.csv", "particle description not found, Id: ParticlePieceBurst"},
        FaultCase{"HugeEliminationLimit", Edit("config/general.csv", "\n1,0.08,3,", "\n1,0.08,99999999999999999999,"),
                  "config/general.csv", "Id 1: EliminationLimitNum 2147483647 is outside its range (between 1 and 4096); using 3"},
        FaultCase{"NoRecoverySeconds", Edit("config/general.csv", ",0.3,600,", ",0.3,0,"), "config/general.csv",
                  "ActionPointsRecoverySeconds 0 is outside its range"},
        FaultCase{"NegativeGold", Edit("config/general.csv", "True,False,False,500,", "True,False,False,-500,"),
                  "config/general.csv", "Gold -500 is outside its range"},
        FaultCase{"TooManySteps", Edit("config/level.csv", "\"0,800\",12,", "\"0,800\",100000,"), "config/level.csv",
                  "Id Demo: Steps 100000 is outside its range (between 1 and 9999); using 20"},
        FaultCase{"HugeTargetValue", Edit("config/level.csv", "\"6,1\"", "\"6,99999999999\""), "config/level.csv",
                  "Id Demo: TargetValues entry 2 2147483647 is outside its range"},
        FaultCase{"SpriteOutsideContent", Edit("config/sprite.csv", ",pictures/", ",../../../etc/"),
                  "config/sprite.csv", "leads outside the content folder"},
        FaultCase{"CsvSyntax", Edit("config/dialogue.csv", "\r\nDialogueDemo2", "\r\n\r\nDialogueDemo2"),
                  "config/dialogue.csv", "row"}),
    [](const auto& info) { return info.param.name; });

// The check reads files as the game does: a table scrambled in the data
// container loads like its plain copy.
TEST_F(TablesContent, ScrambledTablesLoadLikePlainOnes) {
  fs::path root = fs::path(::testing::TempDir()) / "qm_tables_scrambled";
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy(fs::path(QM_CONTENT_DIR) / "config", root / "config", fs::copy_options::recursive);
  // Only two tables are scrambled, one of them in a subfolder, so a single load has to cope with
  // scrambled and plain files side by side.
  for (const char* file : {"config/level.csv", "config/loot/bonus.csv"}) {
    TanbrookDataEncryption encryption;
    // The key must be the one ConfigLoader uses by default, as nothing here hands the check
    // another.
    encryption.SetKey(ConfigLoader::DefaultFileKey());
    encryption.AlgorithmName = TanbrookDataCryptBase::NameSimpleXor();
    std::string scrambled;
    ASSERT_TRUE(encryption.Encrypt(ReadText(root / file), scrambled));
    WriteText(root / file, scrambled);
  }
  TableCheckReport report = CheckContent(root.string());
  // The folder can go before the expectations because the rows are already in memory; the lookup
  // of level 12 below still works.
  fs::remove_all(root);
  EXPECT_EQ(report.tables, 27);
  EXPECT_TRUE(report.errors.empty()) << Joined(report.errors);
  EXPECT_NE(TableLevel::GetInstance()->Find("12"), nullptr);
}

TEST_F(TablesContent, AssetsNotMadeYetArePendingNotErrors) {
  TableCheckReport report = CheckContent(QM_CONTENT_DIR);
  std::set<std::string> pending;
  // The set folds repeated files together, so it is smaller than the list if a file was reported
  // twice.
  for (auto& [file, who] : report.pending) pending.insert(file);
  // Only what is really absent is pending, each file once.
  EXPECT_EQ(pending.size(), report.pending.size());
  // Asks through the content root and search path that CheckContent left set; TearDown resets them
  // only after this loop.
  for (auto& file : pending) EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(file)) << file;
}

}  // namespace
