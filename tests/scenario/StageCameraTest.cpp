// The bot plays sample levels 2 (two waves) and 12 (five waves, a boss at
// the end) through the real level scene. Whenever the level opens input,
// every living role and every living enemy of the current wave stands
// inside the visible area, whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "board/GameState.h"
#include "board/LyrStage.h"
#include "common/InstanceGlobalAccess.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "entity/ComBoundingRect.h"
#include "entity/ComLife.h"
#include "entity/Entity.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"

namespace {

// The stage is inspected from inside a running game: a test puts a lambda into the inputOpened
// slot, lets RoundSimulator play a whole level, and looks at the stage whenever the slot is
// called. What the lambda finds wrong is gathered as text and asserted after the run, so one run
// reports its faults together. The lambdas hold references to the test's local variables, so the
// slot must be emptied before the test returns. The game folder and the ready flag are shared by
// the tests of a suite.
struct Play {
  const char* level;
  long seed;  // level 12 with seed 7: the greedy bot fights through several waves
};

class StageCamera : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("qm_camera_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ready_ = RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error);
    EXPECT_TRUE(ready_) << error;
  }
  static void TearDownTestSuite() {
    // The tests empty the slot after their own runs; doing it here too leaves no callback behind
    // for a later suite.
    GameplaySlots::Get().inputOpened = nullptr;
    std::filesystem::remove_all(dir_);
  }

  static inline std::filesystem::path dir_;
  static inline bool ready_ = false;
};

// An entity without a life component counts as alive, so it is checked rather than skipped. Zero
// hit points already count as dead.
bool Alive(Entity* e) {
  auto* life = e->FindComponent<ComLife>();
  return life == nullptr || life->GetHp() > 0;
}

// What of the actor lies outside the visible area, or "" when it is all in.
std::string OutOfView(Entity* actor, const engine::Rect& view) {
  auto* box = actor->FindComponent<ComBoundingRect>();
  // Without a bounding rectangle there is nothing to measure, so the actor passes as in view.
  if (box == nullptr) return "";
  // A living actor that has been taken off the stage is a fault in itself, reported before any
  // rectangle is asked for.
  if (actor->getParent() == nullptr) return "detached from the stage";
  const engine::Rect r = box->GetFixedRectInWorldSpace();
  std::ostringstream out;
  // Half a unit of overhang is tolerated on each side. With a view starting at x 0, a box starting
  // at -0.4 passes and one starting at -0.6 is reported.
  if (r.getMinX() < view.getMinX() - 0.5f || r.getMaxX() > view.getMaxX() + 0.5f || r.getMinY() < view.getMinY() - 0.5f ||
      r.getMaxY() > view.getMaxY() + 0.5f) {
    out << "box x " << r.getMinX() << ".." << r.getMaxX() << ", y " << r.getMinY() << ".." << r.getMaxY()
        << " outside x " << view.getMinX() << ".." << view.getMaxX() << ", y " << view.getMinY() << ".."
        << view.getMaxY();
  }
  return out.str();
}

// The level parameter is added in a subclass so that the plain fixture stays usable for the test
// without one. The two are separate suites, and each runs the inherited setup and teardown for
// itself.
class StageCameraFollows : public StageCamera, public ::testing::WithParamInterface<Play> {};

TEST_P(StageCameraFollows, EveryLivingRoleAndEnemyOfTheWaveIsInViewWhenInputOpens) {
  ASSERT_TRUE(ready_);
  engine::LogCapture quiet;
  int checks = 0;
  std::vector<int> wavesSeen;
  std::vector<std::string> faults;
  GameplaySlots::Get().inputOpened = ([&] {
    LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
    if (stage == nullptr) {
      faults.push_back("no stage");
      return;
    }
    ++checks;
    engine::Director* director = engine::Director::getInstance();
    const engine::Rect view(director->getVisibleOrigin(), director->getVisibleSize());
    const int wave = GameState::GetInstance()->WaveIndex;
    // A wave is noted only when it differs from the last one noted: checks in waves 0, 0, 1, 1
    // leave the list 0, 1. More than one entry therefore means that the wave changed.
    if (wavesSeen.empty() || wavesSeen.back() != wave) wavesSeen.push_back(wave);
    auto check = [&](Entity* actor, const std::string& what) {
      if (actor == nullptr || !Alive(actor)) return;
      std::string why = OutOfView(actor, view);
      if (!why.empty())
        faults.push_back("check " + std::to_string(checks) + ", wave " + std::to_string(wave) + ": " + what + " " +
                         actor->GetConfigId() + " " + why);
    };
    for (auto& [id, role] : stage->roles) check(role, "role");
    // The index is tested for being negative before the cast, which would turn -1 into a huge
    // number. With an index outside the list only the roles are checked.
    if (wave >= 0 && static_cast<size_t>(wave) < stage->enemyWaves.size())
      for (Entity* enemy : stage->enemyWaves[static_cast<size_t>(wave)]) check(enemy, "enemy");
  });
  // Long frames play the same rules in fewer frames; the camera's moves
  // end before input opens whatever the frame length.
  SimRunResult r = RoundSimulator::RunLevel(GetParam().level, "greedy", GetParam().seed, 0.25f, 3600.0, false);
  // The lambda refers to local variables of this test, so it must not stay in the slot after they
  // are gone.
  GameplaySlots::Get().inputOpened = nullptr;
  EXPECT_TRUE(r.outcome == "win" || r.outcome == "loss") << r.outcome << ": " << r.detail;
  // An empty fault list would prove nothing if the callback had hardly run.
  EXPECT_GT(checks, 1);
  std::string waves;
  for (int w : wavesSeen) waves += " " + std::to_string(w);
  EXPECT_GT(wavesSeen.size(), 1u) << "the bot reached a later wave, so the camera had to follow; waves seen:" << waves;
  std::string all;
  // At most twelve faults are printed, while the message still gives the full number.
  for (size_t i = 0; i < faults.size() && i < 12; ++i) all += faults[i] + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " actors out of view, the first:\n" << all;
}

// A beaten enemy's body leaves the stage once its death clip has played;
// its tombstone stays in its place.
TEST_F(StageCamera, ABeatenEnemyLeavesOnlyItsTombstone) {
  ASSERT_TRUE(ready_);
  engine::LogCapture quiet;
  std::vector<std::string> faults;
  int deadSeen = 0;
  GameplaySlots::Get().inputOpened = ([&] {
    LyrStage* stage = InstanceGlobalAccess<LyrStage>::GetInstance();
    if (stage == nullptr || stage->middleNode == nullptr) return;
    int dead = 0;
    // All waves are walked, not just the current one, because tombstones of earlier waves are
    // still expected on the stage.
    for (const LyrStage::Wave& wave : stage->enemyWaves)
      for (Entity* enemy : wave) {
        if (Alive(enemy)) continue;
        ++dead;
        if (enemy->getParent() != nullptr) faults.push_back(enemy->GetConfigId() + " is still on the stage");
      }
    int tombstones = 0;
    for (engine::Node* child : stage->middleNode->getChildren()) {
      // The middle node may hold other kinds of children; the cast gives null for those, and
      // armatures with another data name are not counted either.
      auto* armature = dynamic_cast<engine::Armature*>(child);
      if (armature != nullptr && armature->getArmatureData().name == "tombstone") ++tombstones;
    }
    // The counts must agree both ways: two beaten enemies with one tombstone are a fault, and so
    // is a tombstone without a beaten enemy.
    if (tombstones != dead)
      faults.push_back(std::to_string(dead) + " beaten, " + std::to_string(tombstones) + " tombstones");
    // The highest count is kept for the end of the test, where a value above 0 shows that at least
    // one check really met a beaten enemy.
    deadSeen = std::max(deadSeen, dead);
  });
  SimRunResult r = RoundSimulator::RunLevel("2", "greedy", 3, 1.f / 30.f, 3600.0, false);
  GameplaySlots::Get().inputOpened = nullptr;
  EXPECT_TRUE(r.outcome == "win" || r.outcome == "loss") << r.outcome << ": " << r.detail;
  EXPECT_GT(deadSeen, 0) << "the bot beat an enemy while the level went on";
  std::string all;
  for (size_t i = 0; i < faults.size() && i < 8; ++i) all += faults[i] + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

// A row added here needs a seed that carries the greedy bot past its first wave, or the check on
// the waves seen fails.
INSTANTIATE_TEST_SUITE_P(Levels, StageCameraFollows, ::testing::Values(Play{"2", 3}, Play{"12", 7}));

}  // namespace
