// A role's grade: the rows it is built from, the moves between grades and
// everything a grade change sets.
#include <memory>

#include "CombatFixture.h"
#include "entity/ComAttack.h"
#include "entity/ComGrade.h"
#include "entity/ComSkillPrompt.h"
#include "entity/ComSkillable.h"
#include "engine/ProgressTimer.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "entity/ComAdditionalData.h"
#include "entity/ComSkeletonAnimation.h"

namespace {
class Grade : public CombatTest {
 protected:
  // A role as the role factory gives it, under the id "Hero".
  Entity* MakeRole() {
    Entity* role = Entity::create();
    // The growth rows are keyed by this id, for example "Hero_2", so it has to match the name
    // passed to AddGrowthRows.
    role->SetConfigId("Hero");
    auto skeleton = std::make_shared<ComSkeletonAnimation>();
    skeleton->SetSkeletonAnimation(engine::SkeletonAnimation::createWithJsonFile("skeletons/hero.skeleton.xml",
                                                                                 "skeletons/hero.atlas"));
    // Rows name a skin such as "Lv2", while the skeleton knows it as "hero_b"; this mapping joins
    // the two. "Lv3", used by one test, has no entry here.
    skeleton->SetSkinsMapping({{"Lv1", "hero_a"}, {"Lv2", "hero_b"}});
    role->AddComponent(skeleton);
    role->AddComponent(std::make_shared<ComAttack>());
    role->AddComponent(std::make_shared<ComAdditionalData>());
    role->AddComponent(std::make_shared<ComSkillable>());
    role->AddComponent(std::make_shared<ComSkillPrompt>());
    // Added after the components that a grade change writes to. The tests also fill the growth
    // table before they call this method.
    role->AddComponent(std::make_shared<ComGrade>());
    scene->addChild(role);
    return role;
  }
};
}  // namespace

// The list of rows is indexed by grade, so slot 0 is null and two usable grades give a size of 3.
// Row 4 exists, but the gap at 3 ends the list before it.
TEST_F(Grade, RowsStopAtTheFirstMissingGrade) {
  AddGrowthRows("Hero", {"Lv1", "Lv1", "", "Lv2"});  // _1, _2, _4
  auto grade = MakeRole()->GetComponent<ComGrade>();
  EXPECT_EQ(grade->GetHighestGrade(), 2);
  ASSERT_EQ(grade->GetAllConfigItems().size(), 3u);
  EXPECT_EQ(grade->GetAllConfigItems()[0], nullptr);
  EXPECT_EQ(grade->GetAllConfigItems()[2]->Id, "Hero_2");
  // The refused call leaves the role as it was built: grade 0 and no row.
  grade->SetGrade(4);  // has a row, but beyond the gap
  EXPECT_EQ(grade->GetGrade(), 0);
  EXPECT_EQ(grade->GetConfigItem(), nullptr);
}

TEST_F(Grade, UpgradeMovesOnlyWithinTheRows) {
  AddGrowthRows("Hero", {"Lv1", "Lv1", "Lv2", "Lv2", "Lv2"});
  auto grade = MakeRole()->GetComponent<ComGrade>();
  struct Case {
    int from, k;
    bool can;
    // Upgrade returns 0 when the grade was moved and 1 when it was refused, in which case the
    // grade stays as it was.
    int result, after;
  } cases[] = {
      {5, 1, false, 1, 5}, {4, 1, true, 0, 5}, {4, 2, false, 1, 4}, {1, 4, true, 0, 5},
      {3, -2, true, 0, 1}, {1, -1, false, 1, 1}, {2, 0, true, 0, 2},
  };
  for (const Case& c : cases) {
    // Sets the start again for each case, because the Upgrade before it may have moved the grade.
    grade->SetGrade(c.from);
    EXPECT_EQ(grade->CanUpgrade(c.k), c.can) << c.from << "+" << c.k;
    EXPECT_EQ(grade->Upgrade(c.k), c.result) << c.from << "+" << c.k;
    EXPECT_EQ(grade->GetGrade(), c.after) << c.from << "+" << c.k;
  }
  grade->SetGrade(5);
  EXPECT_TRUE(grade->IsHighestGrade());
  grade->SetGrade(4);
  EXPECT_FALSE(grade->IsHighestGrade());
}

// The skin of the row k grades above is compared with the current one. From 1, one step stays at
// "Lv1" and two steps reach "Lv2". A target beyond the last row counts as no change.
TEST_F(Grade, SkinChangeLooksOnlyAtRowsThatExist) {
  AddGrowthRows("Hero", {"Lv1", "Lv1", "Lv2", "Lv2", "Lv3"});
  auto grade = MakeRole()->GetComponent<ComGrade>();
  struct Case {
    int from, k;
    bool changes;
  } cases[] = {
      {1, 1, false}, {2, 1, true}, {1, 2, true}, {3, 1, false}, {4, 1, true},
      {5, 1, false},  // highest grade: nothing above
      {4, 2, false},  // grade 6 has no row
      {3, 5, false},
  };
  for (const Case& c : cases) {
    grade->SetGrade(c.from);
    EXPECT_EQ(grade->CanChangeSkinByUpgrade(c.k), c.changes) << c.from << "+" << c.k;
  }
}

TEST_F(Grade, InvalidGradeChangesNothing) {
  AddGrowthRows("Hero", {"Lv1", "Lv2"});
  Entity* role = MakeRole();
  auto grade = role->GetComponent<ComGrade>();
  grade->SetGrade(2);
  engine::Sprite* head = grade->GetHead();
  ASSERT_NE(head, nullptr);
  // Both sides of the valid range 1 to 2 are tried. The same head pointer shows that the picture
  // is not rebuilt either, and the attack value stays at 10 * 2.
  for (int bad : {0, -1, 3, 99}) {
    grade->SetGrade(bad);
    EXPECT_EQ(grade->GetGrade(), 2);
    EXPECT_EQ(grade->GetConfigItem()->Id, "Hero_2");
    EXPECT_EQ(grade->GetHead(), head);
    EXPECT_EQ(role->GetComponent<ComAttack>()->attackValue, 20);
  }
  // A refused grade is not a data error, so nothing may be logged.
  EXPECT_TRUE(DataErrors().empty());
}

TEST_F(Grade, ValidGradeAppliesEverySideEffect) {
  AddGrowthRows("Hero", {"Lv1", "Lv2"});
  Entity* role = MakeRole();
  auto grade = role->GetComponent<ComGrade>();
  auto skillable = role->GetComponent<ComSkillable>();
  auto prompt = role->GetComponent<ComSkillPrompt>();
  // Set before any grade, so that the cover at the end has to combine this charge with the need
  // the grade brings.
  skillable->charge = 6;

  // Grade 1 first gives the prompt an icon, so that the next change has one to replace.
  grade->SetGrade(1);
  engine::Sprite* firstIcon = prompt->GetIconSprite();
  grade->SetGrade(2);
  EXPECT_EQ(grade->GetGrade(), 2);
  EXPECT_EQ(role->GetComponent<ComAttack>()->attackValue, 20);
  EXPECT_EQ(skillable->skillEntityId, "Skill2");
  EXPECT_EQ(skillable->need, 12);
  EXPECT_EQ(skillable->skillFormNames, (std::vector<std::string>{"Cross", "Row2"}));
  EXPECT_EQ(skillable->additionalAttackValue, 2);
  EXPECT_EQ(role->GetComponent<ComAdditionalData>()->GetText("SkillIconId"), "skill_icon_2");
  // Row 2 says "Lv2"; the skeleton must get the mapped name.
  EXPECT_EQ(role->GetComponent<ComSkeletonAnimation>()->GetSkeletonAnimation()->getSkin(), "hero_b");
  ASSERT_NE(grade->GetHead(), nullptr);
  EXPECT_EQ(grade->GetHead()->getFileName(), "pictures/dot.png");
  // The prompt got a fresh icon (a copy of the template, at its scale) and
  // its cover shows the charge: 6 of 12 leaves a 50 % cover.
  ASSERT_NE(prompt->GetIconSprite(), nullptr);
  EXPECT_NE(prompt->GetIconSprite(), firstIcon);
  EXPECT_EQ(prompt->GetIconSprite()->getParent(), prompt->GetRootNode());
  EXPECT_FLOAT_EQ(prompt->GetChargeCover()->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(prompt->GetChargeCover()->getPercentage(), 50.f);
  // A grade change keeps the charge already collected; only the need goes from 11 to 12.
  EXPECT_EQ(prompt->GetProgress(), 6);
  EXPECT_TRUE(DataErrors().empty());
}

TEST_F(Grade, MissingIconsAreReportedAndSkipped) {
  AddGrowthRows("Hero", {"Lv1", "Lv1"});
  (*TablePlayerRoleGrowth::GetInstance())["Hero_2"].SkillPromptIconId = "no_such_prompt";
  (*TablePlayerRoleGrowth::GetInstance())["Hero_2"].IconId = "no_such_head";
  Entity* role = MakeRole();
  auto grade = role->GetComponent<ComGrade>();
  auto prompt = role->GetComponent<ComSkillPrompt>();
  // Grade 1 still has good icons, so both errors expected below come from grade 2.
  grade->SetGrade(1);
  engine::Sprite* icon = prompt->GetIconSprite();
  ASSERT_NE(icon, nullptr);
  grade->SetGrade(2);
  // A missing picture does not stop the change. The two displays differ, though: the prompt keeps
  // its previous icon, while the head is left with none.
  EXPECT_EQ(grade->GetGrade(), 2);
  EXPECT_EQ(prompt->GetIconSprite(), icon);
  EXPECT_EQ(grade->GetHead(), nullptr);
  auto errors = DataErrors();
  ASSERT_EQ(errors.size(), 2u);
  // The order of the reports shows that the head is handled before the prompt.
  EXPECT_NE(errors[0].find("no_such_head"), std::string::npos);
  EXPECT_NE(errors[1].find("no_such_prompt"), std::string::npos);
}
