// The level HUD and the end-of-level windows on the real level scene of
// sample level "1", driven by taps through the UI driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/SceneTransition.h"
#include "app/SceneNavigator.h"
#include "board/ConfiguratorLevelData.h"
#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiDriver.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "entity/EffectHelper.h"
#include "entity/EntityCache.h"
#include "entity/FactoryHooks.h"
#include "entity/RoleCache.h"
#include "gameplay/CtrlGameplay.h"
#include "gameplay/GameplaySlots.h"
#include "gameplay/GameTouchUserConnection.h"
#include "gameplay/RoundSimulator.h"
#include "hud/LevelWindows.h"
#include "hud/UiAddSteps.h"
#include "hud/UiCollected.h"
#include "hud/UiFail.h"
#include "hud/UiGame.h"
#include "hud/UiPause.h"
#include "hud/UiSteps.h"
#include "hud/UiTarget.h"
#include "hud/UiTargetPrompt.h"
#include "hud/UiWin.h"
#include "outcome/CtrlGameEnd.h"
#include "outcome/GameDataPass.h"
#include "platform/HostMethods.h"
#include "player/UserData.h"
#include "services/Ad.h"
#include "engine/Log.h"

namespace {

// Plays the real level scene and stubs only its way out: the navigator's exits count calls instead
// of changing scenes. Tests start a level, force an outcome or edit the shared GameState, run
// frames, then check windows, profile and saved file.
class LevelWindowsScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("qm_hud_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    ready_ = RoundSimulator::PrepareGame(QM_CONTENT_DIR, dir_.string(), error);
    ASSERT_TRUE(ready_) << error;
    SceneNavigator::Get().Reset();
    SceneNavigator::Get().toWorldMap = [this] { ++toMap_; };
    SceneNavigator::Get().toLottery = [this] { ++toLottery_; };
    UiTrace::ClearHistory();
    // Runs posted work at once on the caller, so an advertisement's report arrives inside the call
    // that made it and needs no extra frame.
    Ad::SetMainThreadPoster([](std::function<void()> fn) { fn(); });
  }
  void TearDown() override {
    platform::HostMethods::Instance().Clear();
    Ad::SetMainThreadPoster(nullptr);
    Ad::ClearVideoCallback();
    // The navigator's callbacks capture this fixture and must be gone before it is destroyed. The
    // pools, caches and singletons cleared here outlive a test, so entities of one level would
    // otherwise turn up in the next.
    SceneNavigator::Get().Reset();
    GameplaySlots::Get().Reset();
    FactoryHooks::Clear();
    EntityCache::GetInstance()->Clear();
    RoleCache::GetInstance()->Clear();
    EffectHelper::ClearPools();
    SceneTransition::Reset();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->reset();
    std::filesystem::remove_all(dir_);
  }

  void Frames(float seconds) {
    // Time passes only through these fixed steps, so waits are measured in game time, however fast
    // the machine is. A single step of 1/60 s runs exactly one frame.
    for (float t = 0; t < seconds; t += 1.f / 60.f) engine::Director::getInstance()->mainLoop(1.f / 60.f);
  }
  // Starts level 1 and runs until it waits for the first connection.
  void StartLevel() {
    UserData* profile = Singleton<UserData>::GetInstance();
    profile->SetEnergy(100);
    ASSERT_TRUE(ConfiguratorLevelData::StartLevel("1"));
    // One frame per pass, so the level gets 20 s of game time to build, show its targets and
    // settle.
    for (int i = 0; i < 60 * 20; ++i) {
      Frames(1.f / 60.f);
      // The new level, once the scene change has opened over it.
      CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
      if (round != nullptr && round->GetState() == CtrlGameplay::State::WaitingForInput &&
          !SceneTransition::IsCovered())
        return;
    }
    // This ends the helper only; the calling test goes on after it.
    FAIL() << "level 1 never waited for input";
  }
  static UiGame* Hud() { return InstanceGlobalAccess<UiGame>::GetInstance(); }
  // Counts openings since the history was last cleared, not the windows now on screen, so a window
  // that opened twice shows even after it has closed.
  static int Opened(const std::string& name) {
    auto h = UiTrace::History();
    return static_cast<int>(std::count(h.begin(), h.end(), name));
  }
  // Reads the profile from disk, so a test can tell a saved change from one that is only in
  // memory. If there is no file the text is empty and a search in it fails.
  std::string ProfileFile() const {
    std::ifstream in(dir_ / "defualt_user.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
  bool ready_ = false;
  int toMap_ = 0;
  int toLottery_ = 0;
  engine::LogCapture quiet_;
};

TEST_F(LevelWindowsScenario, TheHudShowsStepsTargetsAndPlacesTheFeedbackPoints) {
  StartLevel();
  UiGame* hud = Hud();
  ASSERT_NE(hud, nullptr);
  const GameState* level = GameState::GetInstance();
  engine::Node* steps = engine::ui::Helper::seekNodeByName(hud, "txtSteps");
  ASSERT_NE(steps, nullptr);
  // Level 1 asks for two targets, 80 points apart around the centre.
  ASSERT_EQ(level->TargetNames.size(), 2u);
  const UiTarget::Item* first = hud->GetTargetPanel().GetItem(level->TargetNames[0]);
  const UiTarget::Item* second = hud->GetTargetPanel().GetItem(level->TargetNames[1]);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->node->isVisible());
  // The positions fit (index - (count - 1) / 2) * 80, which keeps the row centred. The first of
  // two sits at -40 and the first of three at -80.
  EXPECT_FLOAT_EQ(first->node->getPositionX(), -40.f);
  EXPECT_FLOAT_EQ(second->node->getPositionX(), 40.f);
  EXPECT_FLOAT_EQ(UiTarget::ItemX(0, 1), 0.f);
  EXPECT_FLOAT_EQ(UiTarget::ItemX(0, 3), -80.f);
  EXPECT_FLOAT_EQ(UiTarget::ItemX(2, 3), 80.f);
  // The praise and combo appear where the location layout puts them, not at the corner.
  EXPECT_GT(GameDataPass::GetInstance()->evaluationPoint.y, 100.f);
  EXPECT_GT(GameDataPass::GetInstance()->comboPoint.x, 100.f);
  EXPECT_NE(hud->GetStepsWorldPosition().y, 0.f);
}

TEST_F(LevelWindowsScenario, StepsClipsFollowTheStepsLeft) {
  StartLevel();
  UiSteps& steps = Hud()->GetSteps();
  GameState* level = GameState::GetInstance();
  struct Case {
    int steps;
    int result;
    const char* clip;
    int warnStarts;
  } cases[] = {{6, 2, "Normal", 0}, {5, 2, "Warn", 1}, {5, 2, "Warn", 1}, {8, 2, "Normal", 1}, {2, 0, "Normal", 1}};
  // The rows run in order on the same panel, and the warning count adds up. Going from 6 to 5
  // steps starts the warning, a second refresh at 5 must not restart it, and 8 returns to normal.
  // In the last row 2 steps are few enough to warn, but the judge's result is 0, so the clip stays
  // normal.
  for (const Case& c : cases) {
    level->StepsLeft = c.steps;
    level->JudgeResult = c.result;
    steps.RefreshUi();
    Frames(0.05f);
    EXPECT_EQ(steps.GetClip(), c.clip) << c.steps;
    EXPECT_EQ(steps.GetWarnStarts(), c.warnStarts) << c.steps;
  }
}

TEST_F(LevelWindowsScenario, ATargetPulsesOncePerDecreaseAndFinishesOnce) {
  StartLevel();
  UiTarget& panel = Hud()->GetTargetPanel();
  GameState* level = GameState::GetInstance();
  const std::string name = level->TargetNames[0];
  // The panel may have pulsed while the level was starting, so only the difference counts.
  const int pulses = panel.GetPulseCount();
  level->Targets[name] = 3;
  panel.RefreshChange();
  level->Targets[name] = 2;
  panel.RefreshChange();
  panel.RefreshChange();
  // One pulse for the drop to 3 and one for the drop to 2; the repeated refresh finds no change
  // and adds none.
  EXPECT_EQ(panel.GetPulseCount(), pulses + 2);
  level->Targets[name] = 0;
  panel.RefreshChange();
  panel.RefreshChange();
  // The second refresh at zero must not play the sound again. From now on the flag stands in place
  // of the number.
  EXPECT_EQ(panel.GetFinishSounds(), 1);
  EXPECT_TRUE(panel.GetItem(name)->finishFlag->isVisible());
  EXPECT_FALSE(panel.GetItem(name)->count->isVisible());
}

TEST_F(LevelWindowsScenario, ATapEarlyOnTheTargetPromptFinishesItOnce) {
  int finished = 0;
  // Registered before the level starts so that no event is missed. The callback refers to a local
  // counter, so the listener has to be removed before the test returns.
  engine::EventListenerCustom* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "OnTargetPromptFinished", [&](engine::EventCustom*) { ++finished; });
  UserData* profile = Singleton<UserData>::GetInstance();
  profile->SetEnergy(100);
  ASSERT_TRUE(ConfiguratorLevelData::StartLevel("1"));
  // StartLevel is not used here, since it waits until the level takes input, and by then the
  // prompt is over.
  Frames(2.f / 60.f);
  ASSERT_NE(Hud(), nullptr);
  Frames(0.3f);
  UiDriver::TapAt({360, 640});
  UiDriver::TapAt({360, 640});
  // Leaves enough time for a second finish event, from the other tap or from the prompt's own
  // timing, to show up in the count.
  Frames(6.f);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(Hud()->GetTargetPrompt().IsFinished());
  engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(LevelWindowsScenario, PauseOpensOnceAndReallyPausesTheLevel) {
  StartLevel();
  ASSERT_TRUE(UiDriver::Tap("btnPause"));
  // The second tap comes before any frame has run, so the button itself must refuse to open
  // another window.
  ASSERT_TRUE(UiDriver::Tap("btnPause"));
  Frames(0.5f);
  EXPECT_EQ(Opened("UiPause"), 1);
  UiPause* pause = Hud()->GetPause();
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->IsLevelPaused());
  auto* touch = InstanceGlobalAccess<GameTouchUserConnection>::GetInstance();
  ASSERT_NE(touch, nullptr);
  // The scheduler is asked as well as the window, because the window's own flag would not prove
  // that the level's updates have stopped.
  EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isTargetPaused(touch));
  ASSERT_TRUE(UiDriver::Tap("btnContinue"));
  Frames(0.5f);
  EXPECT_FALSE(Hud()->IsPauseOpen());
  EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isTargetPaused(touch));
  EXPECT_EQ(UiDriver::Find("btnContinue"), nullptr);
}

TEST_F(LevelWindowsScenario, AWonLevelShowsTheWinWindowAndCreditsTheRewards) {
  StartLevel();
  UserData* profile = Singleton<UserData>::GetInstance();
  const int goldBefore = profile->GetGolds();
  const int materialBefore = profile->GetGrowthMaterial1();
  GameState::GetInstance()->GoldObtained = 50;  // as if an enemy had carried gold
  ASSERT_TRUE(LevelWindows::ForceEnd("win"));
  // The window counts its rewards up before it offers the exit, and this wait covers that.
  Frames(12.f);
  EXPECT_EQ(Opened("UiWin"), 1);
  const GameState* level = GameState::GetInstance();
  EXPECT_GT(level->GoldObtained, 0);
  // Compared with the level's final totals and not with the 50 set above, so the check still holds
  // if the end of the level adds gold.
  EXPECT_EQ(profile->GetGolds(), goldBefore + level->GoldObtained);
  EXPECT_EQ(profile->GetGrowthMaterial1(), materialBefore + level->GrowthMaterial1Obtained);
  EXPECT_NE(ProfileFile().find("Gold=\"" + std::to_string(profile->GetGolds()) + "\""), std::string::npos);
  // Crediting happens once however often it is asked.
  EXPECT_FALSE(UiCollected::AddToUserData());
  ASSERT_NE(UiDriver::Find("btnExit"), nullptr) << "the exit comes up once the counts have rolled";
  ASSERT_TRUE(UiDriver::Tap("btnExit"));
  Frames(0.3f);
  // Level 1's Loot row has prizes: the exit leads to the lottery or the map.
  EXPECT_EQ(toLottery_, 1);
  EXPECT_EQ(toMap_, 0);
}

TEST_F(LevelWindowsScenario, ALostLevelOffersStepsThenShowsTheFailWindow) {
  StartLevel();
  UserData* profile = Singleton<UserData>::GetInstance();
  // One short of the price of 10, so the purchase must change neither the steps nor the gold. The
  // window stays open, and its exit is tapped next.
  profile->SetGolds(9);
  ASSERT_TRUE(LevelWindows::ForceEnd("loss"));
  Frames(0.5f);
  EXPECT_EQ(Opened("UiAddSteps"), 1);
  ASSERT_TRUE(UiDriver::Tap("btnAddSteps"));
  Frames(0.5f);
  EXPECT_EQ(GameState::GetInstance()->StepsLeft, 0) << "9 gold buys nothing";
  EXPECT_EQ(profile->GetGolds(), 9);
  ASSERT_TRUE(UiDriver::Tap("btnExit"));
  Frames(1.f);
  EXPECT_EQ(Opened("UiFail"), 1);
  LevelWindows* windows = LevelWindows::Current();
  ASSERT_NE(windows, nullptr);
  UiFail* fail = windows->GetFail();
  ASSERT_NE(fail, nullptr);
  ASSERT_TRUE(fail->GetLottery().HasLottery());
  // Holding the buttons back keeps the player from leaving before the free box has been opened.
  EXPECT_FALSE(fail->ButtonsShown()) << "the buttons wait for a box";
  // The box gives the prize it shows, at once and saved.
  const LotteryRetItem prize = fail->GetLottery().GetPrize("10");
  ASSERT_TRUE(prize.IsPrize());
  // The prize decides which balance to watch. It is read before the tap because opening the box
  // credits the prize at once.
  const int before = prize.name == "Gold" ? profile->GetGolds() : profile->GetDiamonds();
  ASSERT_TRUE(UiDriver::Tap("10"));
  // There is one chance and the first box used it, so this tap must neither open the second box
  // nor pay out again.
  ASSERT_TRUE(UiDriver::Tap("11"));
  const int after = prize.name == "Gold" ? profile->GetGolds() : profile->GetDiamonds();
  if (prize.name == "Gold" || prize.name == "Diamond") {
    EXPECT_EQ(after, before + prize.count);
  }
  EXPECT_EQ(fail->GetLottery().GetChances(), 0);
  EXPECT_FALSE(fail->GetLottery().IsOpened("11"));
  EXPECT_NE(ProfileFile().find("Gold=\"" + std::to_string(profile->GetGolds()) + "\""), std::string::npos);
  Frames(1.f);
  EXPECT_TRUE(fail->ButtonsShown());
  ASSERT_TRUE(UiDriver::Tap("btnExit"));
  EXPECT_EQ(toMap_, 1);
}

TEST_F(LevelWindowsScenario, TenGoldBuysFiveStepsAndPlayGoesOn) {
  StartLevel();
  UserData* profile = Singleton<UserData>::GetInstance();
  // Exactly the price, so the purchase must succeed at the limit and leave zero.
  profile->SetGolds(10);
  ASSERT_TRUE(LevelWindows::ForceEnd("loss"));
  Frames(0.5f);
  ASSERT_TRUE(UiDriver::Tap("btnAddSteps"));
  Frames(0.5f);
  EXPECT_EQ(profile->GetGolds(), 0);
  EXPECT_NE(ProfileFile().find("Gold=\"0\""), std::string::npos) << "spent gold is saved at once";
  EXPECT_EQ(GameState::GetInstance()->StepsLeft, 5);
  // The loss has to be taken back together with the steps. If the result or the state stayed as it
  // was, the player would have 5 steps and no way to use them.
  EXPECT_EQ(GameState::GetInstance()->JudgeResult, GameState::kGoesOn);
  EXPECT_EQ(InstanceGlobalAccess<CtrlGameplay>::GetInstance()->GetState(), CtrlGameplay::State::WaitingForInput);
  // Five steps are already few enough for the warning.
  EXPECT_EQ(Hud()->GetSteps().GetClip(), "Warn");
}

TEST_F(LevelWindowsScenario, TheVideoOfferCountsDownAndAnImmediateVideoReportIsKept) {
  Singleton<CfgGeneral>::GetInstance()->VideoAdEnabled = true;
  auto& host = platform::HostMethods::Instance();
  host.RegisterBool("com/tanbrook/external/OstraAd", "HasVideo", [] { return true; });
  // The count of showings is static and kept per level, so it is cleared of what earlier tests
  // left. The window raises it as it opens, which turns the 2 into the third showing.
  UiAddSteps::m_LevelCount.clear();
  UiAddSteps::m_LevelCount["1"] = 2;  // the next showing is the third
  StartLevel();
  ASSERT_TRUE(LevelWindows::ForceEnd("loss"));
  Frames(0.2f);
  UiAddSteps* offer = LevelWindows::Current()->GetAddSteps();
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(offer->IsVideoOffered()) << "the gold offer, the gold offer, then the video";
  // With the 0.2 s above this makes 10.7 s, just before the countdown ends at 11 s. The extra
  // second brings it to 11.7 s.
  Frames(10.5f);
  EXPECT_EQ(Opened("UiFail"), 0);
  Frames(1.f);
  EXPECT_EQ(Opened("UiFail"), 1) << "the countdown ends 11 s after the window opened";

  // Another loss with a video that reports its end before PlayVideo returns.
  UiTrace::ClearHistory();
  // Five showings so far make the next one the sixth, which offers the video again.
  UiAddSteps::m_LevelCount["1"] = 5;
  // The report comes while PlayVideo is still running. The window must therefore have its callback
  // in place before it starts the video, or the reward would be lost.
  host.RegisterVoid("com/tanbrook/external/OstraAd", "PlayVideo", [] { Ad::OnPlayVideoFinished(1); });
  StartLevel();
  ASSERT_TRUE(LevelWindows::ForceEnd("loss"));
  Frames(0.2f);
  ASSERT_TRUE(UiDriver::Tap("btnPlayVideo"));
  Frames(0.5f);
  // The video gives the same five steps as the gold, and no fail window may follow.
  EXPECT_EQ(GameState::GetInstance()->StepsLeft, 5);
  EXPECT_EQ(Opened("UiFail"), 0);
  Singleton<CfgGeneral>::GetInstance()->VideoAdEnabled = false;
}

TEST_F(LevelWindowsScenario, AnUnlockableBoardEndsTheLevelAsALoss) {
  StartLevel();
  CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance();
  bool confirmed = false;
  // Opens the window directly, which saves building a board that cannot be solved. Its callback
  // stands in for the round's reaction and opens the fail window only after the player has
  // confirmed.
  round->GetParts().showDeadlockFail([&] {
    confirmed = true;
    round->GetParts().showFail();
  });
  Frames(0.5f);
  EXPECT_EQ(Opened("UiDeadlockSolveFail"), 1);
  ASSERT_TRUE(UiDriver::Tap("btnOK"));
  Frames(1.f);
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(Opened("UiFail"), 1);
  EXPECT_EQ(GameState::GetInstance()->JudgeResult, GameState::kLost);
  const CtrlGameEnd* end = InstanceGlobalAccess<CtrlGameEnd>::GetInstance();
  ASSERT_NE(end, nullptr);
  // Passing through two windows must still count as a single loss.
  EXPECT_EQ(end->GetOutcome().losses, 1);
  // The board must not take another connection once the level is lost.
  EXPECT_FALSE(InstanceGlobalAccess<GameTouchUserConnection>::GetInstance()->GetEventListenerTouch()->isEnabled());
}

TEST(LevelWindowRules, TheOfferAndExitTables) {
  struct Offer {
    // Every third showing offers the video, so 3 and 6 do and 4 does not. It also has to be
    // enabled and available; either one missing leaves the gold offer.
    int showing;
    bool enabled, hasVideo, offered;
  } offers[] = {{1, true, true, false}, {2, true, true, false}, {3, true, true, true}, {3, false, true, false},
                {3, true, false, false}, {6, true, true, true}, {4, true, true, false}};
  for (const Offer& o : offers) {
    EXPECT_EQ(UiAddSteps::OffersVideo(o.showing, o.enabled, o.hasVideo), o.offered) << o.showing;
  }
  struct Exit {
    // A lottery that cannot be shown sends the player to the map in both such rows. The first flag
    // matters only for a level won before: {true, false, true} goes to the map, while a first win
    // with the same flags still gets the lottery.
    bool noLotteryOnPassed, firstWin, canShow, lottery;
  } exits[] = {{false, true, true, true},  {false, false, true, true}, {true, false, true, false},
               {true, true, true, true},   {false, true, false, false}, {true, true, false, false}};
  for (const Exit& e : exits) {
    EXPECT_EQ(UiWin::ExitGoesToLottery(e.noLotteryOnPassed, e.firstWin, e.canShow), e.lottery);
  }
}

}  // namespace
