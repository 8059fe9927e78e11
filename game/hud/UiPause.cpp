/*
 * Shows the pause window and freezes the rest of the scene while it is open. Create must succeed
 * before Show, which pops the window up and then calls PauseLevel. The nodes stopped there are
 * kept in paused_, and that list doubles as the paused state: ResumeLevel works through it and
 * empties it. Continue, back and restart all resume first, and restart pauses again if the level
 * cannot be started.
 */
#include "hud/UiPause.h"

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "board/GameState.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "gameplay/CtrlGameplay.h"
#include "common/InstanceGlobalAccess.h"
#include "hud/HudNodes.h"
#include "hud/LevelNameHelper.h"
#include "board/CtrlDemoLevel.h"
#include "rewards/SceneLeave.h"
#include "services/Ad.h"
#include "services/CtrlAd.h"

// Covers a window destroyed while the level is still stopped; after a normal resume the list is
// empty and this does nothing.
UiPause::~UiPause() { ResumeLevel(); }

bool UiPause::Create() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  root_.reset(engine::CSLoader::createNode(kLayout));
  if (!root_ || scene == nullptr) return false;
  const engine::Director* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  root_->setAnchorPoint({0.5f, 0.5f});
  root_->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  scene->addChild(root_.get(), 100);
  HudNodes::OnClick(HudNodes::Seek(root_.get(), "btnContinue"), [this] { OnClickContinue(); });
  HudNodes::OnClick(HudNodes::Seek(root_.get(), "btnBack"), [this] { OnClickBack(); });
  HudNodes::OnClick(HudNodes::Seek(root_.get(), "btnRestart"), [this] { OnClickRestart(); });
  const GameState* level = GameState::GetInstance();
  HudNodes::SetText(HudNodes::Seek(root_.get(), "txtLevel"), LevelNameHelper::GetName(level->Id));
  HudNodes::SetText(HudNodes::Seek(root_.get(), "txtEnergy"), std::to_string(level->ActionPoints));
  language_.Init(root_.get());
  language_.Refresh();
  // Written again after the language refresh, so that the level's name is the text that remains.
  HudNodes::SetText(HudNodes::Seek(root_.get(), "txtLevel"), LevelNameHelper::GetName(level->Id));
  return true;
}

void UiPause::Show() {
  if (!root_) return;
  root_->setVisible(true);
  PopupHelper::Popup(root_.get(), root_.get());
  Singleton<CtrlAd>::GetInstance()->OnPause(GameState::GetInstance()->Id);
  PauseLevel();
  UiTrace::OpenOf(*this);
}

void UiPause::PauseLevel() {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  // A list that is not empty means the level is already paused; a second pass would record the
  // same nodes twice.
  if (scene == nullptr || !paused_.empty()) return;
  if (CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance()) {
    // Board touches are switched off only while the round waits for input. In any other state the
    // switch is left as it is.
    if (round->GetParts().setTouchEnabled && round->GetState() == CtrlGameplay::State::WaitingForInput) {
      round->GetParts().setTouchEnabled(false);
    }
  }
  // Everything but this window stops: schedules, actions and listeners.
  engine::Node* window = root_.get();
  scene->enumerateDescendants([this, window](engine::Node* node) {
    // Walks up through the parents, so a node counts as part of the window if it or any ancestor
    // is the root. That keeps the window's own buttons and pop-up animation running.
    for (engine::Node* n = node; n != nullptr; n = n->getParent()) {
      if (n == window) return false;
    }
    node->pause();
    paused_.emplace_back(node);
    return false;
  });
}

void UiPause::ResumeLevel() {
  if (paused_.empty()) return;
  // Only the recorded nodes are resumed, so nodes added to the scene during the pause are not
  // touched.
  for (auto& node : paused_) node->resume();
  paused_.clear();
  if (CtrlGameplay* round = InstanceGlobalAccess<CtrlGameplay>::GetInstance()) {
    if (round->GetParts().setTouchEnabled && round->GetState() == CtrlGameplay::State::WaitingForInput) {
      round->GetParts().setTouchEnabled(true);
    }
  }
}

void UiPause::OnClickContinue() {
  if (!root_ || leaving_) return;
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  ResumeLevel();
  // The owner is told before the pop-down animation ends, so it may already open a new window
  // while this one is still fading away.
  if (close_) close_();
  // The local reference, copied into the lambda, keeps the node alive until the animation ends,
  // even if this object is replaced in the meantime.
  engine::RefPtr<engine::Node> root = root_;
  PopupHelper::Popdown(root.get(), root.get(), [root] { root->removeFromParent(); });
  Singleton<CtrlAd>::GetInstance()->HideBanner();
}

void UiPause::OnClickBack() {
  if (!root_ || leaving_) return;
  // Set first, so that further clicks on any of the three buttons are ignored while the scene
  // changes.
  leaving_ = true;
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  Singleton<CtrlAd>::GetInstance()->HideBanner();
  ResumeLevel();
  // Leaving the demo ends the first run, as its end would.
  CtrlDemoLevel::RestoreRoles();
  SceneLeave::ToWorldMap();
}

void UiPause::OnClickRestart() {
  if (!root_ || leaving_) return;
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  const std::string id = GameState::GetInstance()->Id;
  // The level is resumed before the attempt to leave. On refusal the emptied list lets PauseLevel
  // run afresh, leaving_ stays false and the player is back in a working pause window.
  ResumeLevel();
  if (SceneLeave::ToLevel(id)) {
    leaving_ = true;
    Singleton<CtrlAd>::GetInstance()->HideBanner();
  } else {
    PauseLevel();
  }
}
