// Pieces go back to their pool when a level ends and come out again in the
// next one: they launch their effects above the new board, and while
// pooled they hold none of the old level's containers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "entity/ComEffectArmature.h"
#include "entity/ComEffectParticle.h"
#include "entity/Entity.h"
#include "entity/EntityCache.h"
#include "entity/GameEntityFind.h"
#include "entity/LevelSceneNodes.h"
#include "engine/Log.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/RoundSimulator.h"

namespace {

class PooledPieces : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("qm_pooled_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ASSERT_TRUE(RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error)) << error;
  }
  void TearDown() override {
    GameplaySlots::Get().inputOpened = nullptr;
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(PooledPieces, LaunchTheirEffectsAboveTheNewBoardAndHoldNothingOfTheOldOne) {
  engine::LogCapture quiet;
  SimRunResult first = RoundSimulator::RunLevel("1", "greedy", 2, 0.25f, 3600.0, false);
  ASSERT_TRUE(first.outcome == "win" || first.outcome == "loss") << first.outcome << ": " << first.detail;
  ASSERT_EQ(LevelSceneNodes::GetTopContainer(), nullptr) << "the level is gone";
  size_t pooled = 0;
  for (Entity* e : EntityCache::GetInstance()->GetAllEntities()) {
    if (e->IsInUse()) continue;
    ++pooled;
    if (auto* c = e->FindComponent<ComEffectArmature>()) {
      EXPECT_EQ(c->GetTargetNode(), nullptr) << e->GetConfigId();
    }
    if (auto* c = e->FindComponent<ComEffectParticle>()) {
      EXPECT_EQ(c->GetTargetNode(), nullptr) << e->GetConfigId();
    }
  }
  EXPECT_GT(pooled, 0u) << "the first level left pieces in the pools";

  // The next level refills its board from the pools: every piece on it,
  // reused or new, aims its effects at the new board's top container.
  int checks = 0;
  GameplaySlots::Get().inputOpened = ([&] {
    if (checks++ > 2) return;
    engine::Node* top = LevelSceneNodes::GetTopContainer();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(LevelSceneNodes::GetEffectNode(), top);
    int pieces = 0;
    GameEntityFind::TraverseEntitiesOnGround(
        [](Entity* e, void* data) {
          auto* top = static_cast<engine::Node*>(data);
          if (auto* c = e->FindComponent<ComEffectArmature>()) {
            EXPECT_EQ(c->GetTargetNode(), top) << e->GetConfigId();
          }
          if (auto* c = e->FindComponent<ComEffectParticle>()) {
            EXPECT_EQ(c->GetTargetNode(), top) << e->GetConfigId();
          }
        },
        top);
    GameEntityFind::TraverseEntitiesOnGround([](Entity*, void* n) { ++*static_cast<int*>(n); }, &pieces);
    EXPECT_GT(pieces, 0);
  });
  SimRunResult second = RoundSimulator::RunLevel("1", "greedy", 3, 0.25f, 3600.0, false);
  EXPECT_TRUE(second.outcome == "win" || second.outcome == "loss") << second.outcome << ": " << second.detail;
  EXPECT_GT(checks, 1);
}

}  // namespace
