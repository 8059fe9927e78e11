// The caches build through the factories and hand pooled enemies and cached
// roles out again with their combat displays reset.
#include <memory>

#include "../combat/CombatFixture.h"
#include "entity/ComHpBar.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "entity/ComLife.h"
#include "entity/EntityCache.h"
#include "entity/FactoryRegistration.h"
#include "entity/RoleCache.h"

namespace {
// Checks that the entity and role caches build through the installed factories and reset an object
// before handing it out again. SetUp puts one enemy row and one role row into the tables, both on
// the same skeleton animation, then installs the factories. The tests dirty an object, ask the
// cache for the same id and compare pointers as well as state. TearDown removes objects, factories
// and restore steps from both cache singletons, so Install has to run again for the next test.
class FactoryRegistrationTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    CiAnimation animation;
    animation.Id = "AnimHero";
    animation.AnimationNameMapping = {{"Idle", "stand"}};
    animation.SkeletonData = {"skeletons/hero.skeleton.xml", "skeletons/hero.atlas"};
    (*TableAnimation::GetInstance())["AnimHero"] = animation;
    CiEnemy enemy;
    enemy.Id = "Slime";
    enemy.AnimationId = "AnimHero";
    enemy.Hp = enemy.HpMax = 40;
    (*TableEnemy::GetInstance())["Slime"] = enemy;
    CiPlayerRole role;
    role.Id = "Hero";
    role.AnimationId = "AnimHero";
    (*TablePlayerRole::GetInstance())["Hero"] = role;
    FactoryRegistration::Install();
  }
  void TearDown() override {
    EntityCache::GetInstance()->Clear();
    EntityCache::GetInstance()->SetFactory(nullptr);
    EntityCache::GetInstance()->ClearRestoreSteps();
    RoleCache::GetInstance()->Clear();
    RoleCache::GetInstance()->SetFactory(nullptr);
    RoleCache::GetInstance()->ClearRestoreSteps();
    CombatTest::TearDown();
  }
};
}  // namespace

TEST_F(FactoryRegistrationTest, PooledEnemyComesBackWithAFullBarAndNoCharge) {
  Entity* enemy = EntityCache::GetInstance()->GetEntity("Slime");
  ASSERT_NE(enemy, nullptr);
  scene->addChild(enemy);
  auto life = enemy->GetComponent<ComLife>();
  // Writing false through the second pointer refuses a death. The hit itself leaves 10 of 40
  // points, which is the 25 percent read below.
  life->dyingCallback = [](void*, void* mayDie) { *static_cast<bool*>(mayDie) = false; };
  life->TakeDamage(30);
  Frames(40);
  auto bar = enemy->GetComponent<ComHpBar>();
  EXPECT_EQ(bar->GetPercent(), 25);
  enemy->GetComponent<ComSkillable>()->charge = 3;
  enemy->removeFromParentAndCleanup(true);

  Entity* again = EntityCache::GetInstance()->GetEntity("Slime");
  // The same pointer comes back, so the bar fetched before the removal is still the component
  // under test.
  EXPECT_EQ(again, enemy);
  EXPECT_EQ(bar->GetPercent(), 100);
  EXPECT_FLOAT_EQ(bar->GetCurrentStencil()->getScaleX(), 1.f);
  EXPECT_EQ(again->GetComponent<ComSkillable>()->charge, 0);
  EXPECT_EQ(again->GetComponent<ComLife>()->GetHp(), 40);
}

TEST_F(FactoryRegistrationTest, CachedRoleComesBackWithItsPromptHidden) {
  Entity* role = RoleCache::GetInstance()->GetRole("Hero");
  ASSERT_NE(role, nullptr);
  auto prompt = role->GetComponent<ComSkillPrompt>();
  prompt->Show();
  role->GetComponent<ComSkillable>()->charge = 5;
  EXPECT_TRUE(prompt->GetRootNode()->isVisible());
  // This second request is what hides the prompt and clears the charge, so the checks after it
  // depend on its place here. The role was not put into a scene or handed back first.
  EXPECT_EQ(RoleCache::GetInstance()->GetRole("Hero"), role);
  EXPECT_FALSE(prompt->GetRootNode()->isVisible());
  EXPECT_EQ(role->GetComponent<ComSkillable>()->charge, 0);
  EXPECT_EQ(RoleCache::GetInstance()->GetRole("Nobody"), nullptr);
}
