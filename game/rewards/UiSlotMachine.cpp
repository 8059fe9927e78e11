/*
 * Runs the slot machine window from opening to closing. Init builds the layout, hooks up the
 * buttons and the tape, and starts a one-second tick that turns the limiter's state into the
 * countdown label and the push permission. A push goes through OnClickPush to Push, which starts
 * the tape and claims a paying prize at once; the tape later calls OnFinishSlotRoll, which only
 * presents it. rollPaying_ links the two halves and tells a paying roll from one for show.
 * Listeners, tick and tape callback capture this object, so both ways of taking the window down
 * detach listeners and tick and stop the tape.
 */
#include "rewards/UiSlotMachine.h"

#include <cstdio>
#include <map>

#include "app/Audio.h"
#include "app/PopupHelper.h"
#include "common/GameClock.h"
#include "common/InformationBox.h"
#include "common/Singleton.h"
#include "common/UiTrace.h"
#include "data/CfgGeneral.h"
#include "data/LanguageSwitcher.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "engine/UserDefault.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "entity/SpriteFactory.h"
#include "gameplay/MovementCollect.h"
#include "player/PlayerSupport.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserData.h"
#include "player/UserDataKv.h"
#include "rewards/RewardClaim.h"
#include "services/StatisticalUmeng.h"
#include "services/UiLanguage.h"

namespace {
constexpr const char* kAutoShowKey = "slot_machine_auto_show";

engine::ui::Widget* AsWidget(engine::Node* n) { return dynamic_cast<engine::ui::Widget*>(n); }
}  // namespace

UiSlotMachine::UiSlotMachine(engine::Node* parent) : parent_(parent) {}

UiSlotMachine::~UiSlotMachine() { Release(); }

std::string UiSlotMachine::FormatLeft(int s) {
  if (s < 0) s = 0;
  char buf[32];
  // Examples: 3725 seconds give "01:02:05" and 125 give "02:05". Hours are not wrapped at a day,
  // so 90000 seconds give "25:00:00".
  if (s >= 3600) std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
  else std::snprintf(buf, sizeof buf, "%02d:%02d", (s / 60) % 60, s % 60);
  return buf;
}

engine::Node* UiSlotMachine::Find(const std::string& name) const {
  return root_ ? root_->findChildByNameBreadthFirst(name) : nullptr;
}

void UiSlotMachine::Release() {
  // Comes before the nodes are let go, so that no pending end of a roll calls back into a window
  // that is gone. It is harmless when nothing is open, which lets Init and the destructor call
  // Release freely.
  tape_.Stop();
  if (root_) {
    for (const char* name : {"btnClose", "btnPush"})
      if (auto* w = AsWidget(Find(name))) w->addClickEventListener(nullptr);
    root_->unschedule(kTimeKey);
    root_->removeFromParent();
  }
  root_ = nullptr;
  decoration_ = nullptr;
  decorationTimeline_ = nullptr;
  timeLabel_ = nullptr;
  pushButton_ = nullptr;
}

bool UiSlotMachine::Popup() {
  if (!Init()) return false;
  PopupHelper::Popup(root_.get(), root_.get());
  UiTrace::OpenOf(*this);
  return true;
}

bool UiSlotMachine::Init() {
  // Takes down a window still open, without the closing animation or the close callback, so there
  // is never a second one from this object.
  Release();
  engine::Node* root = engine::CSLoader::createNode(kLayout);
  if (root == nullptr) {
    InformationBox::Show(std::string("window layout missing or damaged: ") + kLayout);
    return false;
  }
  root_ = root;
  const engine::Size size = engine::Director::getInstance()->getVisibleSize();
  const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  engine::Node* parent = parent_;
  if (parent == nullptr) parent = engine::Director::getInstance()->getRunningScene();
  if (parent != nullptr) {
    // At the visible centre, whatever the parent's own place.
    const engine::Vec2 centre(origin.x + size.width / 2, origin.y + size.height / 2);
    // The centre is a world position, while a child's position is relative to its parent, hence
    // the conversion before adding.
    root->setPosition(parent->convertToNodeSpace(centre));
    parent->addChild(root, 100);
  }
  decoration_ = Find("Decoration");
  if (decoration_) {
    decorationTimeline_ = engine::CSLoader::createTimeline(kDecorationLayout);
    if (decorationTimeline_) decoration_->runAction(decorationTimeline_.get());
  }
  if (auto* close = AsWidget(Find("btnClose"))) close->addClickEventListener([this](engine::Ref*) { OnClickClose(); });
  pushButton_ = Find("btnPush");
  if (auto* push = AsWidget(pushButton_.get())) push->addClickEventListener([this](engine::Ref*) { OnClickPush(); });
  tape_.Init(root);
  tape_.finished = [this](const SlotMachineTapeItem& item) { OnFinishSlotRoll(item); };
  timeLabel_ = Find("txtTimeLimit");
  // Called once by hand because the schedule below first fires after a second; until then the
  // label and button would show the layout's own state.
  updateTimeLimit();
  root->schedule([this](float) { updateTimeLimit(); }, 1.0f, kTimeKey);
  UiLanguage::EnsureChosen();
  LanguageSwitcher::Refresh(root);
  return true;
}

void UiSlotMachine::updateTimeLimit() {
  if (!root_) return;
  TimeLimiterSlotMachine* limiter = Singleton<TimeLimiterSlotMachine>::GetInstance();
  auto* label = dynamic_cast<engine::ui::Text*>(timeLabel_.get());
  // True means the cool-down is over and the next roll pays.
  if (limiter->Update()) {
    if (label != nullptr) label->setVisible(false);
    pushAllowed_ = true;
    // During a roll the button stays hidden, as Push left it; a later tick brings it back once the
    // tape is at rest.
    if (pushButton_ && !tape_.IsRolling()) pushButton_->setVisible(true);
    return;
  }
  if (label != nullptr) {
    label->setString(FormatLeft(limiter->GetLeftSeconds()));
    label->setVisible(true);
  }
  // The countdown is shown either way, but it blocks pushing only when the configuration enforces
  // the limit. Otherwise pushAllowed_ keeps its value.
  if (Singleton<CfgGeneral>::GetInstance()->SlotMachineTimeLimit) {
    pushAllowed_ = false;
    if (pushButton_) pushButton_->setVisible(false);
  }
}

void UiSlotMachine::OnClickPush() {
  Singleton<Audio>::GetInstance()->Play("ClickButton");
  if (!pushAllowed_ || tape_.IsRolling() || !root_) return;
  // Only a roll the cool-down allows pays; without the time limit the
  // machine still turns during the cool-down, for the fun of it.
  const bool paying = Singleton<TimeLimiterSlotMachine>::GetInstance()->Update();
  // pushAllowed_ holds the result of the last updateTimeLimit, so the limiter's answer of this
  // moment is checked as well.
  if (!paying && Singleton<CfgGeneral>::GetInstance()->SlotMachineTimeLimit) return;
  Push(paying);
}

void UiSlotMachine::Push(bool paying) {
  if (decorationTimeline_) decorationTimeline_->play("Show", true);
  // The winner is known before the tape has moved, which is what allows the claim below to be made
  // at the start of the roll.
  const SlotMachineTapeItem* winner = tape_.Rotate1();
  rollPaying_ = false;
  if (paying) {
    // A tape without items yields no winner; the claim then carries type -1 and count 0.
    const int type = winner != nullptr ? winner->type : -1;
    const int count = winner != nullptr ? winner->count : 0;
    if (!RewardClaim::ClaimRoll(type, count, PlayerSupport::General().SlotMachineTimeRecoverySeconds))
      engine::logError("rewards", "the slot machine's roll could not be saved");
    rollPaying_ = true;
  }
  engine::UserDefault::getInstance()->setInt64ForKey("LAST_LOTTERY", GameClock::Now());
  updateTimeLimit();
  if (auto* push = AsWidget(pushButton_.get())) push->setEnabled(false);
  if (pushButton_) pushButton_->setVisible(false);
  if (paying)
    Singleton<StatisticalUmeng>::GetInstance()->event(
        "SlotMachine", std::map<std::string, std::string>{
                           {"UseCount", Singleton<UserDataKv>::GetInstance()->GetVal("slot_machine_use_count")}});
}

void UiSlotMachine::OnFinishSlotRoll(const SlotMachineTapeItem& item) {
  // Comes before the return below, so that a roll for show gives the button back its enabled state
  // too.
  if (auto* push = AsWidget(pushButton_.get())) push->setEnabled(true);
  if (decorationTimeline_) decorationTimeline_->play("End", false);
  // A roll for show ends here, without rising prize, sound or refresh event.
  if (!rollPaying_ || !root_) return;
  rollPaying_ = false;
  // The prize was credited and saved when the roll started.
  if (item.icon && item.type >= 0)
    if (engine::Sprite* clone = SpriteFactory::Clone(item.icon.get())) {
      // A clone rises, so the icon on the tape stays in its place for later rolls. The z-order of
      // 100 is meant to lift it above the window's other nodes.
      engine::Node* rise = MovementCollect::Rise(root_.get(), clone, engine::Vec2(), item.count);
      if (rise != nullptr) rise->setLocalZOrder(100);
    }
  Singleton<Audio>::GetInstance()->Play("DailyRewardGet");
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("RefreshUi");
}

void UiSlotMachine::OnClickClose() {
  if (!root_) return;
  Singleton<Audio>::GetInstance()->Play("ClosePage");
  // A roll under way was saved when it started: the header shows it now.
  if (tape_.IsRolling() && rollPaying_)
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("RefreshUi");
  // Has to follow the check above, because Stop clears the rolling flag read there. Stop does not
  // report a winner, so OnFinishSlotRoll is not called for this roll.
  tape_.Stop();
  rollPaying_ = false;
  for (const char* name : {"btnClose", "btnPush"})
    if (auto* w = AsWidget(Find(name))) w->addClickEventListener(nullptr);
  // This local reference keeps the node alive while the members are cleared. From then on IsOpen()
  // is false, and a second call returns at the top.
  engine::RefPtr<engine::Node> root = root_;
  root->unschedule(kTimeKey);
  root_ = nullptr;
  decoration_ = nullptr;
  decorationTimeline_ = nullptr;
  timeLabel_ = nullptr;
  pushButton_ = nullptr;
  // Runs before the closing animation is started, yet already sees the window as closed.
  if (closeCallback_) closeCallback_();
  engine::Node* node = root.get();
  // The lambda carries its own reference, so the node lasts until the animation ends without
  // relying on this object.
  PopupHelper::Popdown(node, node, [root] { root->removeFromParent(); });
}

bool UiSlotMachine::CheckShow() {
  // The level is compared as text, so only exactly "9" passes, not a higher level.
  if (Singleton<UserData>::GetInstance()->GetCurrentLevel() != "9") return false;
  UserDataKv* kv = Singleton<UserDataKv>::GetInstance();
  if (kv->GetVal(kAutoShowKey) == "true") return false;
  // Marked before the window is built: if Popup fails, the automatic opening is not tried again.
  kv->Insert(kAutoShowKey, "true");
  // Saved at once: a kill before the next save must not show it again.
  kv->Save();
  return Popup();
}

void UiSlotMachine::CheckEntry(engine::Node* menuRoot) {
  if (menuRoot == nullptr) return;
  // Hides the menu's button if there is one; needs no slot machine object.
  if (engine::Node* button = menuRoot->findChildByNameBreadthFirst("btnSlotMachine")) button->setVisible(false);
}
