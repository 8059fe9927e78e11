// An enemy's hit-point bar and resistance icons.
#include <memory>

#include "CombatFixture.h"
#include "entity/ComAttackResistance.h"
#include "entity/ComHpBar.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "entity/ComLife.h"

namespace {
class Displays : public CombatTest {
 protected:
  // A bare entity already on the scene; each test adds just the components it is about.
  Entity* MakeEnemy() {
    Entity* enemy = Entity::create();
    scene->addChild(enemy);
    return enemy;
  }
};
}  // namespace

// The result is a whole percentage held between 0 and 100: 7 of 30 is 23.3 and comes out as 23.
TEST_F(Displays, PercentOfHitPoints) {
  struct Case {
    int hp, max, percent;
  } cases[] = {
      {7, 30, 23}, {30, 30, 100}, {0, 30, 0},
      {-12, 30, 0},   // overkill never gives a negative bar
      {45, 30, 100},  // healed past the maximum
      {5, 0, 0},      // no maximum: empty, no division
      {5, -3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ComHpBar::PercentOf(c.hp, c.max), c.percent) << c.hp << "/" << c.max;
}

// Follows one enemy from full life through a wound and an overkill to a reset. Two stencils are
// compared: the current one slides to the new value over some frames, the expected one is lowered
// at once so that it never promises more life than is left.
TEST_F(Displays, BarShrinksToTheLifeLeftAndTheExpectedBarNeverShowsMore) {
  Entity* enemy = MakeEnemy();
  auto bar = std::make_shared<ComHpBar>();
  enemy->AddComponent(bar);
  // Fatal checks, because these pointers are dereferenced further down.
  ASSERT_NE(bar->GetCurrentStencil(), nullptr);
  ASSERT_NE(bar->GetExpectedStencil(), nullptr);
  ASSERT_NE(bar->GetParticle(), nullptr);
  EXPECT_EQ(bar->GetBarNode()->getParent(), enemy);
  EXPECT_EQ(bar->GetBarNode()->getLocalZOrder(), 10);
  EXPECT_FALSE(bar->GetParticle()->isActive());
  EXPECT_EQ(bar->GetParticle()->getPositionType(), engine::ParticleSystem::PositionType::RELATIVE);
  EXPECT_FALSE(bar->GetLabel()->isVisible());
  EXPECT_EQ(bar->GetLabel()->getString(), "000/000");
  EXPECT_TRUE(DataErrors().empty());

  auto life = std::make_shared<ComLife>();
  enemy->AddComponent(life);
  life->SetHpMax(30);
  life->SetHp(30);
  ComHpBar* raw = bar.get();
  // Installed after the hit points are filled, so the bar first hears of the damage below. The
  // callback keeps a plain pointer and is no further owner; the local bar keeps the component
  // alive for the whole test body.
  life->hpCallback = [raw](void* s, void* d) { raw->OnHpChanged(s, d); };
  // The second argument points to a bool that the callback may overwrite. Without the refusal the
  // overkill below could end the enemy while its bar is still being checked.
  life->dyingCallback = [](void*, void* mayDie) { *static_cast<bool*>(mayDie) = false; };  // stays on stage
  bar->SetPercentExpected(60);
  Frames(30);
  EXPECT_NEAR(bar->GetExpectedStencil()->getScaleX(), 0.6f, 1e-4);

  // 30 - 23 leaves 7, which is 23 percent. The expected bar stood at 0.6 and is checked before any
  // frame runs, so its drop to 0.23 cannot be an animation.
  life->TakeDamage(23);  // 7 of 30 left
  EXPECT_EQ(bar->GetPercent(), 23);
  EXPECT_NEAR(bar->GetExpectedStencil()->getScaleX(), 0.23f, 1e-4);  // at once
  // The particle belongs to the slide: it is active two frames in, and off again once the current
  // stencil has reached 0.23.
  Frames(2);
  EXPECT_TRUE(bar->GetParticle()->isActive());
  Frames(40);
  EXPECT_NEAR(bar->GetCurrentStencil()->getScaleX(), 0.23f, 1e-4);
  EXPECT_FLOAT_EQ(bar->GetCurrentStencil()->getScaleY(), 1.f);
  EXPECT_FALSE(bar->GetParticle()->isActive());

  life->TakeDamage(50);  // overkill
  Frames(40);
  EXPECT_EQ(bar->GetPercent(), 0);
  EXPECT_FLOAT_EQ(bar->GetCurrentStencil()->getScaleX(), 0.f);
  EXPECT_FLOAT_EQ(bar->GetExpectedStencil()->getScaleX(), 0.f);

  // No frame runs after Reset, so the full bar has to be set directly instead of sliding back.
  bar->Reset();
  EXPECT_EQ(bar->GetPercent(), 100);
  EXPECT_FLOAT_EQ(bar->GetCurrentStencil()->getScaleX(), 1.f);
}

TEST_F(Displays, TextShowsAndHides) {
  auto bar = std::make_shared<ComHpBar>();
  MakeEnemy()->AddComponent(bar);
  bar->SetText("7/30");
  bar->ShowText();
  // A third of a second is enough for the label to end at full opacity and its normal scale.
  // Hiding gets the same time, and the string has to survive it.
  Frames(20);
  EXPECT_TRUE(bar->GetLabel()->isVisible());
  EXPECT_EQ(bar->GetLabel()->getOpacity(), 255);
  EXPECT_FLOAT_EQ(bar->GetLabel()->getScaleX(), 1.f);
  bar->HideText();
  Frames(20);
  EXPECT_FALSE(bar->GetLabel()->isVisible());
  EXPECT_EQ(bar->GetLabel()->getString(), "7/30");
}

TEST_F(Displays, ResistanceIconsSitInARowWithTheFirstColourRightmost) {
  struct Case {
    int index, count;
    float x;
  } cases[] = {{0, 1, 0.f}, {0, 2, 25.f}, {1, 2, -25.f}, {0, 3, 50.f}, {2, 3, -50.f}, {4, 5, -100.f}};
  // The icons stand 50 apart and the row is centred on 0, so x is 25 * (count - 1) - 50 * index.
  // Index 2 of 3 gives 50 - 100 = -50.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ComAttackResistance::IconX(c.index, c.count), c.x);

  Entity* enemy = MakeEnemy();
  auto resistance = std::make_shared<ComAttackResistance>();
  enemy->AddComponent(resistance);
  EXPECT_EQ(resistance->GetNode()->getParent(), enemy);
  // With a vector the given order decides the places: Red comes first and gets 25, Blue gets -25.
  resistance->SetColors(std::vector<std::string>{"Red", "Blue"});
  EXPECT_TRUE(resistance->GetIcon("Red")->isVisible());
  EXPECT_TRUE(resistance->GetIcon("Blue")->isVisible());
  EXPECT_FALSE(resistance->GetIcon("Green")->isVisible());
  EXPECT_FLOAT_EQ(resistance->GetIcon("Red")->getPositionX(), 25.f);
  EXPECT_FLOAT_EQ(resistance->GetIcon("Blue")->getPositionX(), -25.f);
  EXPECT_EQ(resistance->GetColors(), (std::set<std::string>{"Blue", "Red"}));

  // A second call replaces the colours instead of adding to them. Red disappears, and Yellow, now
  // alone, moves to the centre.
  resistance->SetColors(std::set<std::string>{"Yellow"});
  EXPECT_FALSE(resistance->GetIcon("Red")->isVisible());
  EXPECT_FLOAT_EQ(resistance->GetIcon("Yellow")->getPositionX(), 0.f);
  EXPECT_EQ(resistance->GetColorList(), std::vector<std::string>{"Yellow"});
  EXPECT_TRUE(DataErrors().empty());
}

TEST_F(Displays, UnknownResistanceColoursAreReportedAndSkipped) {
  auto resistance = std::make_shared<ComAttackResistance>();
  MakeEnemy()->AddComponent(resistance);
  // Only Green and Purple remain of the five entries, since a repeated colour counts once. The
  // places are worked out from the two that are kept, hence 25 and -25.
  resistance->SetColors(std::vector<std::string>{"Green", "Pink", "Green", "", "Purple"});
  EXPECT_EQ(resistance->GetColorList(), (std::vector<std::string>{"Green", "Purple"}));
  EXPECT_EQ(resistance->GetColors(), (std::set<std::string>{"Green", "Purple"}));
  EXPECT_FLOAT_EQ(resistance->GetIcon("Green")->getPositionX(), 25.f);
  EXPECT_FLOAT_EQ(resistance->GetIcon("Purple")->getPositionX(), -25.f);
  EXPECT_FALSE(resistance->Resists("Pink"));
  auto errors = DataErrors();
  // The repeated Green, the empty entry and Pink together give only two reports, and Pink's is the
  // first.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Pink"), std::string::npos);
}

TEST_F(Displays, AHitOnAResistedColourPulsesItsIcon) {
  auto resistance = std::make_shared<ComAttackResistance>();
  MakeEnemy()->AddComponent(resistance);
  resistance->SetColors(std::vector<std::string>{"Red"});
  engine::Node* icon = resistance->GetIcon("Red");
  resistance->AttackByColor("Red");
  // The icon is raised above its neighbours at once, before any frame has run, so its growth is
  // not covered by them.
  EXPECT_EQ(icon->getLocalZOrder(), 10);
  // Two checkpoints on one pulse: after 12 frames (0.2 s) the icon is clearly enlarged, and after
  // 32 it is back at its normal scale and order.
  Frames(12);
  EXPECT_GT(icon->getScaleX(), 1.2f);
  Frames(20);
  EXPECT_FLOAT_EQ(icon->getScaleX(), 1.f);
  EXPECT_EQ(icon->getLocalZOrder(), 0);
  resistance->AttackByColor("Pink");  // no icon: nothing happens
}
