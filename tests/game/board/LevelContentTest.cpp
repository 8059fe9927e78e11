// The sample levels build headless with the game's factories and tables,
// without a single data error, and together use what the builders read.
#include <algorithm>
#include <gtest/gtest.h>

#include <set>

#include "board/LevelCheck.h"
#include "common/Singleton.h"
#include "data/ConfigLoader.h"
#include "data/TableCheck.h"
#include "data/TableGameplayGuide.h"
#include "data/TableLevel.h"
#include "engine/Engine.h"
#include "entity/EffectHelper.h"
#include "entity/EntityCache.h"
#include "entity/RoleCache.h"
#include "player/UserData.h"

namespace {

// The suite builds the levels once and shares the results: SetUpTestSuite fills results_, the
// tests look into it, and TearDownTestSuite frees it. A test therefore must not change a result in
// a way another test would notice.
class LevelContent : public ::testing::Test {
 protected:
  // The order counts. The content root and search path are set before the tables run, and BuildAll
  // comes last because it builds from those files, the tables and the five selected roles.
  static void SetUpTestSuite() {
    engine::Director::getInstance()->reset();
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setContentRoot(std::string(QM_CONTENT_DIR) + "/");
    files->addSearchPath("studio");
    TableCheck::Run();
    Singleton<UserData>::GetInstance()->SetSelectedRoleNames(
        {"PlayerRoleTiger", "PlayerRoleFrog", "PlayerRoleOwl", "PlayerRoleFox", "PlayerRoleBat"});
    results_ = new std::vector<LevelCheckResult>(LevelCheck::BuildAll());
  }
  // The caches, pools and tables are process-wide and would otherwise leak into the next suite.
  // They are emptied before the director is reset, and the autorelease pool is cleared last, after
  // the steps that may still hand objects to it.
  static void TearDownTestSuite() {
    delete results_;
    results_ = nullptr;
    EntityCache::GetInstance()->Clear();
    RoleCache::GetInstance()->Clear();
    EffectHelper::ClearPools();
    TableCheck::ClearTables();
    engine::FileUtils::getInstance()->reset();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
  }
  // Looks a level up by a linear search. An unknown id gives a shared default result instead of a
  // crash; it is static so that the returned reference stays valid after the call.
  static const LevelCheckResult& Level(const std::string& id) {
    for (auto& r : *results_)
      if (r.levelId == id) return r;
    static LevelCheckResult none;
    return none;
  }
  static std::vector<LevelCheckResult>* results_;
};
std::vector<LevelCheckResult>* LevelContent::results_ = nullptr;

TEST_F(LevelContent, EveryLevelBuildsWithoutADataError) {
  std::vector<std::string> ids;
  for (auto& r : *results_) ids.push_back(r.levelId);
  std::vector<std::string> expected{"Demo"};
  // The vectors are compared in order, so a level that is missing, doubled or out of place fails:
  // "Demo" first, then "1" to "30", 31 ids in all.
  for (int i = 1; i <= 30; ++i) expected.push_back(std::to_string(i));
  EXPECT_EQ(ids, expected);
  for (auto& r : *results_) {
    EXPECT_TRUE(r.built) << r.levelId;
    std::string errors;
    for (auto& e : r.errors) errors += e + "\n";
    EXPECT_TRUE(r.errors.empty()) << r.levelId << ":\n" << errors;
    EXPECT_GT(r.boardEntities, 20) << r.levelId;
  }
}

TEST_F(LevelContent, TheBoardsTogetherUseEveryLayerAndKey) {
  std::set<std::string> layers, keys;
  for (auto& r : *results_) {
    // The sets gather what the levels use between them. A single level may lack a layer or key,
    // except for "<Terrain>", which is asked of each one.
    layers.insert(r.boardLayers.begin(), r.boardLayers.end());
    keys.insert(r.infoKeys.begin(), r.infoKeys.end());
    EXPECT_TRUE(r.boardLayers.count("<Terrain>")) << r.levelId;
  }
  // Equality works both ways: a layer no level uses fails, and so does a layer name outside these
  // six. The keys below are checked for presence alone, so further keys may appear.
  EXPECT_EQ(layers, (std::set<std::string>{"<Terrain>", "<Ground>", "<Surface>", "<Attachment>", "<Border>",
                                           "<Decoration>"}));
  for (const char* key :
       {"Type", "EliminationAppearingProbabilities", "FormNames", "Hp", "GrowthMaterial1", "GrowthMaterial2",
        "Diamond", "Gold", "AdditionalAttackValue", "ActionRoundCurrent", "ActionRoundMax", "EruptedEntityQuantity",
        "EruptorEnabledCountMax", "EruptedEntityId", "EruptedEntityFormNames", "EruptingMode", "BorderType", "SpecId"})
    EXPECT_TRUE(keys.count(key)) << key;
}

TEST_F(LevelContent, TheStagesHoldStandPointsWavesAndAnimations) {
  int mostWaves = 0;
  std::set<std::string> layers;
  for (auto& r : *results_) {
    layers.insert(r.stageLayers.begin(), r.stageLayers.end());
    // Indexing the map adds a missing colour with the value 0, which then fails the check for at
    // least one stand point. This is why r is not const here.
    for (const char* colour : {"Red", "Green", "Blue", "Yellow", "Purple"})
      EXPECT_GE(r.standPoints[colour], 1) << r.levelId << " " << colour;
    EXPECT_GT(r.stageAnimations, 0) << r.levelId;
    mostWaves = std::max(mostWaves, r.waves);
    // At least as many enemies as the "Enemy" target asks for.
    const CiLevel* row = TableLevel::GetInstance()->Find(r.levelId);
    // Must stop the test, as the row is dereferenced in the next loop.
    ASSERT_NE(row, nullptr);
    for (size_t i = 0; i < row->TargetNames.size(); ++i)
      if (row->TargetNames[i] == "Enemy") {
        // A row may hold fewer values than names, so at() is used: it throws for an "Enemy" target
        // without a value instead of reading past the end.
        EXPECT_GE(r.enemies, row->TargetValues.at(i)) << r.levelId;
      }
  }
  EXPECT_EQ(layers, (std::set<std::string>{"<bg>", "<fg>", "<Entity>"}));
  EXPECT_GE(mostWaves, 3);
  for (const char* boss : {"10", "20", "30"}) EXPECT_EQ(Level(boss).waves, 5) << boss;
}

TEST_F(LevelContent, LevelSixIsTallAndTheBottomRowsGetPreviews) {
  const LevelCheckResult& six = Level("6");
  EXPECT_GE(six.boardWidth, 7);
  EXPECT_GE(six.boardHeight, 15);
  // One indicator for each cell from row 12 down. A board 7 wide and 15 high would give 7 * (15 -
  // 12) = 21.
  EXPECT_EQ(six.indicators, six.boardWidth * (six.boardHeight - 12));
  EXPECT_EQ(Level("1").indicators, 0) << "a ten-row board has no row 12";
}

TEST_F(LevelContent, GuidedConnectionsFindPiecesOfOneColour) {
  int guides = 0;
  for (auto& [id, row] : *TableGameplayGuide::GetInstance()) {
    if (row.EliminatingSequence.empty()) continue;
    // The level id is the part before the first dot, so "6.2" belongs to level "6". Without a dot,
    // find gives npos and substr keeps the whole id.
    const LevelCheckResult& level = Level(id.substr(0, id.find('.')));
    std::set<std::string> colours;
    size_t start = 0;
    // Splits at '|'. The bound includes size() and a missing bar counts as the end, so the last
    // piece is read too: for "a|b" start goes 0, 2, 4 and the loop ends after "b".
    while (start <= row.EliminatingSequence.size()) {
      size_t end = row.EliminatingSequence.find('|', start);
      if (end == std::string::npos) end = row.EliminatingSequence.size();
      const std::string cell = row.EliminatingSequence.substr(start, end - start);
      auto it = level.occupants.find(cell);
      // A cell without an occupant adds a text naming that cell, so it cannot pass as a colour: it
      // either makes the set larger than one or fails the prefix check below.
      colours.insert(it == level.occupants.end() ? "(empty " + cell + ")" : it->second);
      start = end + 1;
    }
    ++guides;
    ASSERT_EQ(colours.size(), 1u) << id;
    EXPECT_EQ(colours.begin()->rfind("Elimination", 0), 0u) << id << ": " << *colours.begin();
  }
  // Guards against passing on an empty table, where the loop would check nothing.
  EXPECT_GE(guides, 4);
}

// The first ten levels grow harder enemy by enemy; later levels draw their
// difficulty from their targets and steps, and each ten closes with a boss
// holding more hit points than any level of its ten and the boss before.
TEST_F(LevelContent, DifficultyRisesOverTheLevels) {
  long previousHp = 0;
  int previousWaves = 0;
  long chapterMost = 0;
  long previousBossHp = 0;
  for (int i = 1; i <= 30; ++i) {
    const LevelCheckResult& r = Level(std::to_string(i));
    // Hit points may stay equal from one level to the next but not fall. From level 11 on this
    // rule no longer holds, because a level after a boss may be weaker than the boss.
    if (i <= 10) {
      EXPECT_GE(r.enemyHp, previousHp) << "level " << i;
    }
    // Waves may not fall anywhere in the 30 levels. With the five waves asked of levels 10, 20 and
    // 30 in the stage test, this fixes levels 10 to 30 at five each.
    EXPECT_GE(r.waves, previousWaves) << "level " << i;
    if (i % 10 == 0) {
      EXPECT_GT(r.enemyHp, chapterMost) << "boss " << i;
      EXPECT_GT(r.enemyHp, previousBossHp) << "boss " << i;
      previousBossHp = r.enemyHp;
      // Starts the next ten afresh: boss 20 is measured against levels 11 to 19, and against boss
      // 10 through previousBossHp.
      chapterMost = 0;
    } else {
      chapterMost = std::max(chapterMost, r.enemyHp);
    }
    previousHp = r.enemyHp;
    previousWaves = r.waves;
  }
}

}  // namespace
