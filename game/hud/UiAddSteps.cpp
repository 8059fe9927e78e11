/*
 * Runs the offer of extra steps after a loss, paid for with gold or a video. Create builds the
 * hidden window and Show chooses which of the two offers appears. A paid offer goes through
 * GrantSteps, which resumes the round, and then Close. The exit button or a countdown that runs
 * out leads to OnBtnExitClicked and the fail window. closed_ marks a granted offer and exited_ a
 * refused one; either blocks further presses while the window animates out.
 */
#include "hud/UiAddSteps.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "board/GameState.h"
#include "common/InstanceGlobalAccess.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "gameplay/CtrlGameplay.h"
#include "hud/HudNodes.h"
#include "hud/UiGame.h"
#include "player/UserData.h"
#include "services/Ad.h"
#include "services/StatisticalUmeng.h"

// Counts showings per level id for all windows together, so the count goes on when a later loss
// builds a new window.
std::map<std::string, int> UiAddSteps::m_LevelCount;

namespace {
StatisticalUmeng* Analytics() { return Singleton<StatisticalUmeng>::GetInstance(); }
}  // namespace

UiAddSteps::UiAddSteps() = default;
UiAddSteps::~UiAddSteps() {
  // Not while the scene itself is being torn down: its child list is
  // being walked then.
  if (root_ && root_->isRunning()) {
    root_->unscheduleAllCallbacks();
    root_->removeFromParent();
  }
}

bool UiAddSteps::OffersVideo(int showing, bool videoEnabled, bool hasVideo) {
  // Every third showing qualifies: 3, 6 and 9 do, 1, 2 and 4 do not. Zero is excluded by hand
  // because 0 % 3 is 0 as well.
  return videoEnabled && showing > 0 && showing % 3 == 0 && hasVideo;
}

bool UiAddSteps::Create() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  root_.reset(engine::CSLoader::createNode(kLayout));
  if (!root_ || scene == nullptr) return false;
  const engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  root_->setAnchorPoint({0.5f, 0.5f});
  root_->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  scene->addChild(root_.get(), 100);
  language_.Init(root_.get());
  language_.Refresh();
  // Stays hidden until Show, which must follow a successful Create.
  root_->setVisible(false);
  HudNodes::OnClick(HudNodes::Seek(root_.get(), "btnExit"), [this] { OnBtnExitClicked(); });
  engine::Node* txtLevel = HudNodes::Seek(root_.get(), "txtLevel");
  std::string text = HudNodes::GetText(txtLevel);
  HudNodes::ReplaceAll(text, "{LevelId}", GameState::GetInstance()->Id);
  HudNodes::SetText(txtLevel, text);
  loVideo_ = HudNodes::Seek(root_.get(), "loVideo");
  loAddSteps_ = HudNodes::Seek(root_.get(), "loAddSteps");
  // Searched under loVideo_ only; if that is null, Seek gives null and the countdown runs without
  // a bar.
  lb_ = HudNodes::Seek(loVideo_, "lb");
  btnPlayVideo_ = HudNodes::Seek(root_.get(), "btnPlayVideo");
  HudNodes::OnClick(btnPlayVideo_, [this] { OnClickPlayVideo(); });
  HudNodes::OnClick(HudNodes::Seek(root_.get(), "btnAddSteps"), [this] { OnClickAddSteps(); });
  target_.Init(root_.get());
  return true;
}

void UiAddSteps::Show() {
  if (!root_) return;
  root_->setVisible(true);
  UiTrace::OpenOf(*this);
  target_.ArrangeCurrentTargets();
  target_.Refresh();
  PopupHelper::Popup(root_.get(), root_.get());
  videoOffered_ = false;
  if (Singleton<CfgGeneral>::GetInstance()->VideoAdEnabled) {
    // The count rises only while video ads are enabled. If no video is ready on showing 3, the
    // gold offer appears and the next chance is showing 6.
    const int showing = ++m_LevelCount[GameState::GetInstance()->Id];
    if (OffersVideo(showing, true, Ad::HasVideo())) {
      videoOffered_ = true;
      if (loVideo_ != nullptr) loVideo_->setVisible(true);
      if (loAddSteps_ != nullptr) loAddSteps_->setVisible(false);
      countdown_ = kCountdown;
      root_->schedule([this](float dt) { updateProgressBar(dt); }, 1.f, "updateProgressBar");
      return;
    }
  }
  if (loVideo_ != nullptr) loVideo_->setVisible(false);
  if (loAddSteps_ != nullptr) loAddSteps_->setVisible(true);
}

void UiAddSteps::updateProgressBar(float) {
  // The percentage is taken before the count drops: from 3 the ticks show 30, 20, 10 and 0, and
  // the tick that shows 0 exits.
  const int percent = countdown_ * 10;
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(lb_)) bar->setPercent(static_cast<float>(percent));
  --countdown_;
  if (percent > 0) return;
  if (auto* button = dynamic_cast<engine::ui::Widget*>(btnPlayVideo_)) button->setEnabled(false);
  root_->unschedule("updateProgressBar");
  OnBtnExitClicked();
}

void UiAddSteps::OnFinishVideoPlay() { videoFinished_->store(true); }

void UiAddSteps::OnClickPlayVideo() {
  if (!root_ || closed_ || exited_) return;
  // The countdown stops here, otherwise it would close the window while the video plays.
  root_->unschedule("updateProgressBar");
  Analytics()->event("AddSteps", "StartPlayVideo");
  // Cleared before the host is asked: a host that reports the end at once
  // must not have its report wiped.
  videoFinished_->store(false);
  // The callback holds only the shared flag and not the window, so a late report is harmless after
  // the window is gone.
  std::shared_ptr<std::atomic<bool>> flag = videoFinished_;
  Ad::PlayVideo([flag] { flag->store(true); }, std::weak_ptr<const void>(std::static_pointer_cast<const void>(life_)));
  // The report only sets an atomic flag, as it may come from another thread. This check, ten times
  // a second, does the game work from the node's own schedule.
  root_->schedule(
      [this](float) {
        if (!videoFinished_->load()) return;
        root_->unschedule("Check");
        GrantSteps();
        Close();
        Analytics()->event("AddSteps", "FinishPlayVideo");
      },
      0.1f, "Check");
}

void UiAddSteps::GrantSteps() {
  // The steps are added before the round resumes, so it does not go on with none left; the HUD is
  // refreshed last to show the result.
  GameState::GetInstance()->AddSteps(kStepsAdded);
  if (CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance()) round->ResumeAfterExtraSteps();
  if (UiGame* hud = InstanceGlobalAccess<UiGame>::GetInstance()) hud->RefreshUi();
}

void UiAddSteps::OnClickAddSteps() {
  if (!root_ || closed_ || exited_) return;
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  UserData* profile = Singleton<UserData>::GetInstance();
  // Too little gold leaves the window open and changes nothing; exactly the price is enough.
  if (profile->GetGolds() < kGoldPrice) return;
  profile->SetGolds(profile->GetGolds() - kGoldPrice);
  // Spent gold is saved at once: a kill now must not give it back.
  profile->Save();
  Analytics()->use("Gold", kGoldPrice, 0.0);
  Analytics()->event("AddSteps", "UseGold");
  GrantSteps();
  Close();
}

void UiAddSteps::Close() {
  if (!root_ || closed_) return;
  closed_ = true;
  // Ends the countdown and the video check, so neither can act on a window that is closing.
  root_->unscheduleAllCallbacks();
  engine::RefPtr<engine::Node> root = root_;
  PopupHelper::Popdown(root.get(), root.get(), [root] { root->removeFromParent(); });
}

// Also reached from the countdown. The root is only hidden here, not removed as in Close; the
// destructor takes it out of the scene if it is still running.
void UiAddSteps::OnBtnExitClicked() {
  if (!root_ || closed_ || exited_) return;
  exited_ = true;
  root_->unscheduleAllCallbacks();
  engine::RefPtr<engine::Node> root = root_;
  PopupHelper::Popdown(root.get(), root.get(), [root] { root->setVisible(false); });
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  const std::string& id = GameState::GetInstance()->Id;
  Analytics()->failLevel(id);
  Analytics()->event("AddSteps", "Exit");
  // The fail window belongs to this object, so this object must outlive it; LevelWindows ensures
  // that by keeping each extra-steps window in its list.
  fail_ = std::make_unique<UiFail>();
  if (fail_->Create()) fail_->Show();
}
