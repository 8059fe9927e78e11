// Skill throws and the skill charge display.
#include <memory>

#include "CombatFixture.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "entity/ComArmature.h"
#include "entity/SpriteFactory.h"

namespace {
// Puts a thrower into the scene whose skillable waits 0.1 s before launching; the pieces it throws
// are separate entities made by MakeThrown.
class Skill : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    thrower = Entity::create();
    skillable = std::make_shared<ComSkillable>();
    skillable->launchDelay = 0.1f;
    thrower->AddComponent(skillable);
    scene->addChild(thrower);
  }
  // A skill piece with an armature body that can land.
  Entity* MakeThrown(const engine::Vec2& at) {
    Entity* e = Entity::create();
    auto armature = std::make_shared<ComArmature>();
    // Mapping Ground to the clip land lets the landing test recognise a finished throw by its
    // movement ID.
    armature->SetMapping({{"Idle", "idle"}, {"Ground", "land"}});
    armature->SetArmatureMain(engine::Armature::create("Gem"));
    e->AddComponent(armature);
    e->setPosition(at);
    scene->addChild(e);
    return e;
  }
  // The callback keeps a reference to the caller's int, so that int must stay in scope for as long
  // as the throw can still call back.
  ComSkillable::Callback Counter(int& calls) {
    return [&calls](void*, void*) { ++calls; };
  }
  Entity* thrower = nullptr;
  std::shared_ptr<ComSkillable> skillable;
};
}  // namespace

TEST_F(Skill, ArcOfAThrow) {
  // The duration is the distance from control1 to the end point at 1500 units a second: from (30,
  // 300) to (100, 0) is about 308 units, which gives 0.205 s.
  ComSkillable::Arc arc = ComSkillable::ArcFor({0, 0}, {100, 0});
  EXPECT_FLOAT_EQ(arc.control1.x, 30.f);
  EXPECT_FLOAT_EQ(arc.control1.y, 300.f);
  EXPECT_FLOAT_EQ(arc.control2.x, 100.f);
  EXPECT_FLOAT_EQ(arc.control2.y, 50.f);
  EXPECT_NEAR(arc.duration, std::sqrt(70.f * 70.f + 300.f * 300.f) / 1500.f, 1e-6);
  EXPECT_NEAR(arc.duration, 0.205f, 0.001f);
  EXPECT_FLOAT_EQ(arc.peakScale, 1.3f);
}

TEST_F(Skill, ThrowLandsAndFinishesOnce) {
  Entity* piece = MakeThrown({0, 0});
  int calls = 0;
  void* sender = nullptr;
  void* data = nullptr;
  skillable->ThrowSkill(piece, {100, 0}, [&](void* s, void* d) {
    ++calls;
    sender = s;
    data = d;
  });
  // The piece counts as in flight from the call itself, although it starts hidden and at half
  // scale; it ends visible at scale 1.
  EXPECT_EQ(skillable->GetThrowsInFlight(), 1u);
  EXPECT_FALSE(piece->isVisible());
  EXPECT_FLOAT_EQ(piece->getScaleX(), 0.5f);
  Frames(3);  // still waiting out the launch delay
  EXPECT_FALSE(piece->isVisible());
  // The launch delay of 0.1 s and the arc of about 0.205 s add up to some 0.305 s, which these
  // frames have to outlast.
  Frames(40);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(sender, skillable.get());
  EXPECT_EQ(data, piece);
  EXPECT_EQ(skillable->GetThrowsInFlight(), 0u);
  EXPECT_TRUE(piece->isVisible());
  EXPECT_NEAR(piece->getPositionX(), 100.f, 0.01f);
  EXPECT_NEAR(piece->getPositionY(), 0.f, 0.01f);
  EXPECT_FLOAT_EQ(piece->getScaleX(), 1.f);
  EXPECT_EQ(piece->GetComponent<ComArmature>()->GetArmatureMain()->getAnimation()->getCurrentMovementID(), "land");
  Frames(30);
  EXPECT_EQ(calls, 1);
}

TEST_F(Skill, ThrowingTheSameEntityAgainFinishesTheFirstThrow) {
  Entity* piece = MakeThrown({0, 0});
  int first = 0, second = 0;
  skillable->ThrowSkill(piece, {100, 0}, Counter(first));
  Frames(10);
  // A new throw of the same piece ends the old one inside the call: the first callback has run
  // before another frame passes, and one throw is left in the count.
  skillable->ThrowSkill(piece, {200, 50}, Counter(second));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(skillable->GetThrowsInFlight(), 1u);
  Frames(60);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(piece->getPositionX(), 200.f, 0.01f);
  EXPECT_NEAR(piece->getPositionY(), 50.f, 0.01f);
  EXPECT_EQ(skillable->GetThrowsInFlight(), 0u);
}

TEST_F(Skill, AnEntityRemovedInFlightStillFinishesItsThrowOnce) {
  struct Case {
    const char* name;
    bool removeEntity;  // else: only its actions are stopped
  } cases[] = {{"removed", true}, {"actions stopped", false}};
  for (const Case& c : cases) {
    Entity* piece = MakeThrown({0, 0});
    int calls = 0;
    skillable->ThrowSkill(piece, {100, 0}, Counter(calls));
    Frames(8);
    if (c.removeEntity)
      piece->removeFromParentAndCleanup(true);
    else
      piece->stopAllActions();
    // Neither removal nor stopping the actions calls back on the spot; the throw is closed within
    // the next two frames. After a removal the piece pointer is not used again, since the scene no
    // longer holds it.
    EXPECT_EQ(calls, 0) << c.name;
    Frames(2);
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(skillable->GetThrowsInFlight(), 0u) << c.name;
    // Runs past the time of an undisturbed landing, so that a late second callback would be
    // counted.
    Frames(40);
    EXPECT_EQ(calls, 1) << c.name;
    if (!c.removeEntity) piece->removeFromParentAndCleanup(true);
  }
}

TEST_F(Skill, ThrowOfNothingFinishesAtOnce) {
  int calls = 0;
  // With no entity there is nothing to fly, so the callback runs inside the call and no frame is
  // needed.
  skillable->ThrowSkill(nullptr, {10, 10}, Counter(calls));
  EXPECT_EQ(calls, 1);
}

TEST_F(Skill, CoverShrinksAsTheChargeGrows) {
  // The cover is the share still missing, in whole percent: 3 of 10 leaves 70 and 1 of 3 leaves
  // 67. Results stay within 0 to 100, and a total of zero or less counts as full.
  struct Case {
    int value, total, cover;
  } cases[] = {
      {3, 10, 70}, {10, 10, 0}, {1, 3, 67}, {0, 10, 100},
      {12, 10, 0},   // overcharged: no negative cover
      {-1, 10, 100},
      {0, 0, 0},     // a need of 0 is always full
      {5, -2, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComSkillPrompt::CoverPercent(c.value, c.total), c.cover) << c.value << "/" << c.total;
}

TEST_F(Skill, PromptCoversFollowTheCharge) {
  auto prompt = std::make_shared<ComSkillPrompt>();
  thrower->AddComponent(prompt);
  EXPECT_EQ(prompt->GetRootNode()->getParent(), thrower);
  prompt->SetProgress(3, 10);  // no icon yet: remembered, nothing drawn
  EXPECT_EQ(prompt->GetChargeCover(), nullptr);
  prompt->SetIconSprite(SpriteFactory::CreateFromCsb("icon_skill_prompt"));
  ASSERT_NE(prompt->GetChargeCover(), nullptr);
  // Setting the icon builds both covers from the remembered 3 of 10: 70 is the part still missing,
  // while the expected cover reads 30, the part already charged.
  EXPECT_FLOAT_EQ(prompt->GetChargeCover()->getPercentage(), 70.f);
  EXPECT_FLOAT_EQ(prompt->GetExpectedCover()->getPercentage(), 30.f);
  EXPECT_TRUE(prompt->GetChargeCover()->isReverseDirection());
  EXPECT_EQ(prompt->GetChargeCover()->getColor(), engine::Color3B(153, 153, 153));
  EXPECT_EQ(prompt->GetExpectedCover()->getColor(), engine::Color3B(76, 76, 76));
  EXPECT_EQ(prompt->GetChargeCover()->getLocalZOrder(), 2);
  EXPECT_EQ(prompt->GetExpectedCover()->getLocalZOrder(), 3);

  // RefreshProgress takes charge and need from the skillable on the same entity: 4 of 0 counts as
  // full, 4 of 8 leaves half covered.
  skillable->charge = 4;
  skillable->need = 0;
  prompt->RefreshProgress();
  EXPECT_FLOAT_EQ(prompt->GetChargeCover()->getPercentage(), 0.f);
  skillable->need = 8;
  prompt->RefreshProgress();
  EXPECT_FLOAT_EQ(prompt->GetChargeCover()->getPercentage(), 50.f);
  prompt->SetProgressExpected(6, 8);
  EXPECT_FLOAT_EQ(prompt->GetExpectedCover()->getPercentage(), 25.f);
  prompt->SetIconSprite(nullptr);  // a missing icon keeps the old one
  EXPECT_NE(prompt->GetIconSprite(), nullptr);
}

TEST_F(Skill, HideAllFadesEveryPrompt) {
  std::vector<std::shared_ptr<ComSkillPrompt>> prompts;
  for (int i = 0; i < 2; ++i) {
    Entity* role = Entity::create();
    auto prompt = std::make_shared<ComSkillPrompt>();
    role->AddComponent(prompt);
    prompt->SetIconSprite(SpriteFactory::CreateFromCsb("icon_skill_prompt"));
    prompt->GetRootNode()->setVisible(false);
    scene->addChild(role);
    prompt->Show();
    prompts.push_back(prompt);
  }
  Frames(20);
  for (auto& p : prompts) {
    EXPECT_TRUE(p->GetRootNode()->isVisible());
    EXPECT_EQ(p->GetIconSprite()->getOpacity(), 255);
  }
  // One static call reaches both prompts, though they sit on different entities. It fades the
  // opacity to 0 and leaves the visible flag set, so isVisible does not tell whether a prompt is
  // hidden.
  ComSkillPrompt::HideAll();
  Frames(20);
  for (auto& p : prompts) {
    EXPECT_TRUE(p->GetRootNode()->isVisible());
    EXPECT_EQ(p->GetRootNode()->getOpacity(), 0);
    EXPECT_EQ(p->GetIconSprite()->getOpacity(), 0);
  }
}
