/*
 * Builds the win window once, plays its opening and leaves the level from its exit button. Create
 * loads the layout hidden and wires its parts; Show needs that done and returns without a root.
 * The opening is a chain of callbacks: the show clip, then the collected items, then the exit.
 * OnClickExit picks between lottery and world map.
 */
#include "hud/UiWin.h"

#include "app/Audio.h"
#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Helper.h"
#include "hud/EndWindowOpening.h"
#include "hud/HudNodes.h"
#include "hud/UiGame.h"
#include "rewards/RewardHeader.h"
#include "rewards/SceneLeave.h"
#include "rewards/SceneLottery.h"
#include "services/CtrlAd.h"

// Constructor and destructor are defined here because the header merely declares RewardHeader, and
// unique_ptr needs the complete type to delete it.
UiWin::UiWin() = default;
UiWin::~UiWin() = default;

// With the setting on, a repeat win goes to the map even if the lottery could show. In the other
// cases lotteryCanShow decides alone.
bool UiWin::ExitGoesToLottery(bool noLotteryOnPassedLevel, bool firstWin, bool lotteryCanShow) {
  if (noLotteryOnPassedLevel && !firstWin) return false;
  return lotteryCanShow;
}

bool UiWin::Create() {
  // A window already built is kept, so calling again adds no second one.
  if (root_) return true;
  engine::Node* parent = InstanceGlobalAccess<UiGame>::GetInstance();
  if (parent == nullptr) parent = engine::Director::getInstance()->getRunningScene();
  root_.reset(engine::CSLoader::createNode(kLayout));
  if (!root_ || parent == nullptr) return false;
  const engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  root_->setAnchorPoint({0.5f, 0.5f});
  // The centre is computed in world coordinates, then converted, so the window is centred on the
  // visible area wherever its parent sits. With origin 0,0 and a visible size of 720 by 1280 that
  // is 360,640 in the world.
  root_->setPosition(parent->convertToNodeSpace({origin.x + visible.width / 2, origin.y + visible.height / 2}));
  parent->addChild(root_.get(), 10);
  timeline_.reset(engine::CSLoader::createTimeline(kLayout));
  // The timeline has to run as an action on the node before play can drive it; the exit's own
  // timeline is attached the same way below.
  if (timeline_) root_->runAction(timeline_.get());
  header_ = RewardHeader::Make();
  header_->Init(HudNodes::Seek(root_.get(), "HeaderLayout"));
  header_->Refresh();
  collected_.Init(root_.get());
  root_->setVisible(false);
  HudNodes::OnClick(HudNodes::Seek(root_.get(), "btnExit"), [this] { OnClickExit(); });
  // This and exitEntry_ are plain pointers into the tree that root_ keeps alive.
  txtLevel_ = HudNodes::Seek(root_.get(), "txtLevel");
  exitEntry_ = HudNodes::Seek(root_.get(), "ExitEntry");
  exitTimeline_.reset(engine::CSLoader::createTimeline(kExitLayout));
  if (exitEntry_ != nullptr && exitTimeline_) exitEntry_->runAction(exitTimeline_.get());
  language_.Init(root_.get());
  language_.Refresh();
  return true;
}

void UiWin::Show() {
  if (!root_) return;
  root_->setVisible(true);
  UiTrace::OpenOf(*this);
  // Hidden until the collected items are through, so the player cannot leave while they are still
  // rolling in.
  if (exitEntry_ != nullptr) exitEntry_->setVisible(false);
  auto afterShow = [this] {
    if (timeline_) timeline_->play("ShowLoop", false);
    collected_.SetNumericalColorIfHasNumerical({255, 255, 255, 255});
    // The exit appears from this callback, not from a timer, so it waits however long the sequence
    // takes.
    collected_.RefreshBySequence([this] {
      if (exitEntry_ == nullptr) return;
      exitEntry_->setVisible(true);
      if (exitTimeline_) exitTimeline_->play("Show", false);
    });
  };
  // The contents are set up before the show clip starts, so the window does not open on the
  // layout's placeholder values.
  EndWindowOpening::Present(collected_, *header_, txtLevel_);
  Singleton<CtrlAd>::GetInstance()->OnShowUiWin(GameState::GetInstance()->Id, GameState::GetInstance()->JudgeResult);
  EndWindowOpening::PlayShowThen(timeline_.get(), afterShow);
}

void UiWin::OnClickExit() {
  // A second tap during the scene change would leave twice. The flag is not reset, so the exit
  // works once per window.
  if (leaving_) return;
  leaving_ = true;
  Audio* audio = Singleton<Audio>::GetInstance();
  audio->StopBackground();
  audio->Play("ClosePage");
  const GameState* level = GameState::GetInstance();
  if (ExitGoesToLottery(Singleton<CfgGeneral>::GetInstance()->NoLotteryOnPassedLevel, level->FirstWin,
                        SceneLottery::CanShow())) {
    SceneLeave::ToLottery();
  } else {
    SceneLeave::ToWorldMap();
  }
}
