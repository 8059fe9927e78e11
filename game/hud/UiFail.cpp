/*
 * Builds the window shown after a lost level, plays its opening and leads the player to the next
 * scene. Create loads the layout and wires the header, the reward counts and the lottery together;
 * Show then starts the music and the opening animation. The exit buttons appear by one of two
 * paths: straight after the opening when no lottery was drawn, or through the lottery's callback
 * once a box is opened. The leaving_ flag is shared by the three ways out, so only one of them
 * takes effect.
 */
#include "hud/UiFail.h"

#include "app/Audio.h"
#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Helper.h"
#include "hud/EndWindowOpening.h"
#include "hud/HudNodes.h"
#include "hud/UiGame.h"
#include "rewards/ObtainItem.h"
#include "rewards/RewardHeader.h"
#include "rewards/SceneLeave.h"
#include "services/CtrlAd.h"

UiFail::UiFail() = default;
UiFail::~UiFail() {
  if (root_ && root_->isRunning()) root_->removeFromParent();
}

bool UiFail::Create() {
  if (root_) root_->removeFromParent();
  // The window hangs under the HUD when there is one and under the running scene otherwise. With
  // neither, Create returns false.
  engine::Node* parent = InstanceGlobalAccess<UiGame>::GetInstance();
  if (parent == nullptr) parent = engine::Director::getInstance()->getRunningScene();
  root_.reset(engine::CSLoader::createNode(kLayout));
  if (!root_ || parent == nullptr) return false;
  const engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  root_->setAnchorPoint({0.5f, 0.5f});
  // The centre of the visible area is computed in world space and then converted, because the
  // parent may itself be shifted. With origin (0, 0) and a visible size of 640 x 960, the world
  // point is (320, 480).
  root_->setPosition(parent->convertToNodeSpace({origin.x + visible.width / 2, origin.y + visible.height / 2}));
  parent->addChild(root_.get(), 10);
  timeline_.reset(engine::CSLoader::createTimeline(kLayout));
  if (timeline_) root_->runAction(timeline_.get());
  root_->setVisible(false);
  // The header is made before the ObtainItem and the lottery because both are handed its raw
  // pointer.
  header_ = RewardHeader::Make();
  header_->Init(HudNodes::Seek(root_.get(), "HeaderLayout"));
  header_->Refresh();
  obtain_ = std::make_unique<ObtainItem>(header_.get(), nullptr);
  collected_.Init(root_.get());
  engine::ui::Helper::doLayout(root_.get(), root_->getContentSize());
  // This already draws the prizes, so HasLottery() is settled before Show asks for it.
  lottery_.Init(root_.get(), [this] { ShowButtons(); }, header_.get(), obtain_.get());
  HudNodes::OnClick(HudNodes::Seek(root_.get(), "btnExit"), [this] { OnClickExit(); });
  HudNodes::OnClick(HudNodes::Seek(root_.get(), "btnLottery"), [this] { OnClickLottery(); });
  HudNodes::OnClick(HudNodes::Seek(root_.get(), "btnRestart"), [this] { OnClickRestart(); });
  HudNodes::SetText(HudNodes::Seek(root_.get(), "txtEnergy"), std::to_string(GameState::GetInstance()->ActionPoints));
  txtLevel_ = HudNodes::Seek(root_.get(), "txtLevel");
  language_.Init(root_.get());
  return true;
}

void UiFail::ShowButtons() {
  // Both the end of the opening and the lottery callback can lead here; the flag keeps the
  // animation from starting twice.
  if (buttonsShown_) return;
  buttonsShown_ = true;
  if (timeline_) timeline_->play("ShowButtons", false);
}

// Does nothing without a layout, so a failed load in Create shows no window. The reward counts
// roll only after the opening animation, through afterShow.
void UiFail::Show() {
  if (!root_) return;
  language_.Refresh();
  Singleton<Audio>::GetInstance()->PlayBackground("GameFail", false);
  root_->setVisible(true);
  UiTrace::OpenOf(*this);
  auto afterShow = [this] {
    collected_.SetNumericalColorIfHasNumerical({255, 255, 255, 255});
    collected_.RefreshBySequence(nullptr);
    // Without a lottery the buttons come up with the window; with one,
    // once a box is opened.
    if (!lottery_.HasLottery()) ShowButtons();
  };
  EndWindowOpening::Present(collected_, *header_, txtLevel_);
  Singleton<CtrlAd>::GetInstance()->OnShowUiFail(GameState::GetInstance()->Id, GameState::GetInstance()->JudgeResult);
  EndWindowOpening::PlayShowThen(timeline_.get(), afterShow);
}

void UiFail::OnClickExit() {
  if (leaving_) return;
  leaving_ = true;
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  SceneLeave::ToWorldMap();
}

void UiFail::OnClickRestart() {
  if (leaving_) return;
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  // The flag takes the result of the attempt: if the level cannot be started, it stays false and
  // all three buttons go on working.
  leaving_ = SceneLeave::ToLevel(GameState::GetInstance()->Id);
}

void UiFail::OnClickLottery() {
  if (leaving_) return;
  leaving_ = true;
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  SceneLeave::ToLottery();
}
