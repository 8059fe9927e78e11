// The praise after an elimination and the combo display while drawing.
#include <gtest/gtest.h>

#include "OutcomeFixture.h"
#include "engine/Timeline.h"
#include "outcome/CtrlCombo.h"
#include "outcome/CtrlEvaluate.h"
#include "outcome/GameDataPass.h"

namespace {

using outcometest::OutcomeTest;

// The two ranges meet at 11 and 12 and leave every total below 8 and above 999 uncovered, and the
// boundary cases depend on both properties.
const char* const kTwoItems =
    "Good(Min=\"8\",Max=\"11\",ArmatureDataName=\"Evaluate\",AnimationName=\"Good\",SoundEffect=\"EvaluateGood\"); "
    "Great(Min=\"12\",Max=\"999\",ArmatureDataName=\"Evaluate\",AnimationName=\"Great\",SoundEffect=\"EvaluateGreat\");";

// Parse must keep the items in the order of the string, because the test reads Good as items[0]
// and Great as items[1]. The size is asserted first, since indexing a shorter list would be
// undefined.
TEST(EvaluateRanges, BoundariesPickTheItemsWhoseRangeHoldsTheTotal) {
  const auto items = CtrlEvaluate::Parse(kTwoItems);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].min, 8);
  EXPECT_EQ(items[1].max, 999);
  struct Case {
    int total;
    std::vector<std::string> shown;
  };
  // Both ends of a range belong to it: 8 and 11 give Good, 12 and 999 give Great. The neighbours 7
  // and 1000 give an empty list, as does a negative total.
  const Case cases[] = {{0, {}},        {7, {}},         {8, {"Good"}},  {10, {"Good"}}, {11, {"Good"}},
                        {12, {"Great"}}, {999, {"Great"}}, {1000, {}}, {-1, {}}};
  for (const auto& c : cases) {
    std::vector<std::string> shown;
    for (const auto* item : CtrlEvaluate::Match(items, c.total)) shown.push_back(item->animationName);
    EXPECT_EQ(shown, c.shown) << "total " << c.total;
  }
}

// The total 6 lies in 5 to 9 and also in 1 to 6, so both items match. B is expected first because
// it is written first, so Match may neither stop at the first hit nor sort by Min or by name.
TEST(EvaluateRanges, OverlappingItemsAllShowInConfigurationOrder) {
  const auto items = CtrlEvaluate::Parse(
      "B(Min=\"5\",Max=\"9\",AnimationName=\"B\",SoundEffect=\"b\"); A(Min=\"1\",Max=\"6\",AnimationName=\"A\",SoundEffect=\"a\");");
  std::vector<std::string> shown;
  for (const auto* item : CtrlEvaluate::Match(items, 6)) shown.push_back(item->animationName);
  EXPECT_EQ(shown, (std::vector<std::string>{"B", "A"}));
}

// Of the three totals, 7 matches nothing and stays silent, 10 plays EvaluateGood and 12 plays
// EvaluateGreat. The names arrive through the sound hook that the fixture installs.
TEST_F(OutcomeTest, EvaluatePlaysTheSoundOfEachMatchingItem) {
  Singleton<CfgGeneral>::GetInstance()->Evaluate = kTwoItems;
  CtrlEvaluate* evaluate = CtrlEvaluate::create();
  root_->addChild(evaluate);
  for (int total : {7, 10, 12}) {
    evaluate->SetEliminatedTotal(total);
    evaluate->Evaluate();
  }
  EXPECT_EQ(sounds, (std::vector<std::string>{"EvaluateGood", "EvaluateGreat"}));
}

// A clip holds from its threshold up to the next one: 6 to 9, 10 to 14, and 15 upwards. Below 6
// the name is empty, which means no combo is shown.
TEST(ComboClips, BoundariesChooseTheClip) {
  struct Case {
    int count;
    const char* clip;
  };
  const Case cases[] = {{0, ""},
                        {5, ""},
                        {6, "Comber12_Idle"},
                        {9, "Comber12_Idle"},
                        {10, "Comber15_Idle"},
                        {14, "Comber15_Idle"},
                        {15, "Comber20_Idle"},
                        {40, "Comber20_Idle"}};
  for (const auto& c : cases) EXPECT_EQ(CtrlCombo::ClipFor(c.count), c.clip) << "count " << c.count;
}

TEST_F(OutcomeTest, TheComboPopsUpChangesClipAndFadesAway) {
  CtrlCombo combo;
  combo.SetParent(root_);
  combo.Init();
  ASSERT_NE(combo.GetNode(), nullptr);
  EXPECT_EQ(combo.GetNode()->getOpacity(), 0);
  // Five is below the first threshold, so the node must not even join the parent set by SetParent.
  combo.Show(5);
  EXPECT_EQ(combo.GetNode()->getParent(), nullptr);
  combo.Show(6);
  EXPECT_EQ(combo.GetNode()->getParent(), root_);
  EXPECT_EQ(combo.GetPlayingClip(), "Comber12_Idle");
  // Runs 19 frames, enough for the fade-in to take the opacity from 0 to 255.
  Seconds(0.3f);
  EXPECT_EQ(combo.GetNode()->getOpacity(), 255);
  combo.Show(9);
  EXPECT_EQ(combo.GetPlayingClip(), "Comber12_Idle");
  combo.Show(10);
  EXPECT_EQ(combo.GetPlayingClip(), "Comber15_Idle");
  combo.Show(15);
  EXPECT_EQ(combo.GetPlayingClip(), "Comber20_Idle");
  // Falling below the threshold starts a fade, and the node leaves its parent only when that ends,
  // hence the frames before the check.
  combo.Show(0);
  Seconds(0.6f);
  EXPECT_EQ(combo.GetNode()->getParent(), nullptr);
  // The same object must be usable again after a fade, including its first clip.
  combo.Show(6);
  EXPECT_EQ(combo.GetNode()->getParent(), root_);
  EXPECT_EQ(combo.GetPlayingClip(), "Comber12_Idle");
}

}  // namespace

namespace {

TEST_F(OutcomeTest, HudPointsComeFromTheLocationLayout) {
  // The fixture does not restore this shared object, so the test itself assigns a default one at
  // the end.
  GameDataPass* points = GameDataPass::GetInstance();
  // Recognisable values that differ from the layout's, so a failed load that cleared or overwrote
  // evaluationPoint would show.
  points->evaluationPoint = engine::Vec2(1.f, 2.f);
  points->comboPoint = engine::Vec2(3.f, 4.f);
  EXPECT_FALSE(points->LoadFromLayout("studio/no/such/layout.csb"));
  EXPECT_EQ(points->evaluationPoint, engine::Vec2(1.f, 2.f)) << "a missing layout keeps the points";
  ASSERT_TRUE(points->LoadFromLayout());
  EXPECT_EQ(points->evaluationPoint, engine::Vec2(360.f, 700.f)) << "nested positions add up";
  EXPECT_EQ(points->comboPoint, engine::Vec2(600.f, 640.f));
  *points = GameDataPass();
}

}  // namespace
