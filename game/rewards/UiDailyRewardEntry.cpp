/*
 * Binds the reward button found in the menu tree to a click callback and a looping timeline with
 * two clips. Init has to find the entry node first; after that CheckShow puts the node on its
 * parent or takes it off by the player's level, and Refresh picks the clip from today's sign-in.
 */
#include "rewards/UiDailyRewardEntry.h"

#include "engine/CSLoader.h"
#include "engine/Node.h"
#include "engine/Timeline.h"
#include "engine/ui/Widget.h"
#include "player/SignIn.h"
#include "rewards/UiDailyReward.h"

UiDailyRewardEntry::~UiDailyRewardEntry() {
  // The listener captures this, and the button node can outlive this object, so the listener is
  // cleared here.
  if (auto* w = dynamic_cast<engine::ui::Widget*>(button_.get())) w->addClickEventListener(nullptr);
}

bool UiDailyRewardEntry::Init(engine::Node* menuRoot) {
  entry_ = menuRoot != nullptr ? menuRoot->findChildByNameBreadthFirst("EntryDailyReward") : nullptr;
  if (!entry_) return false;
  // Remembered while still attached, because a detached node no longer knows its parent and
  // CheckShow needs it to put the entry back.
  parent_ = entry_->getParent();
  button_ = entry_->findChildByNameBreadthFirst("btnLoginAward");
  if (auto* w = dynamic_cast<engine::ui::Widget*>(button_.get()))
    w->addClickEventListener([this](engine::Ref*) { OnClick(); });
  timeline_ = engine::CSLoader::createTimeline(kTimeline);
  if (timeline_) {
    entry_->runAction(timeline_.get());
    timeline_->play("CanGet", true);
  }
  return true;
}

void UiDailyRewardEntry::OnClick() {
  if (click_) click_();
}

void UiDailyRewardEntry::Refresh() {
  if (timeline_) timeline_->play(SignIn().HasTodaySign() ? "HaveGot" : "CanGet", true);
}

bool UiDailyRewardEntry::IsShown() const { return entry_ && entry_->getParent() != nullptr; }

void UiDailyRewardEntry::CheckShow() {
  if (!entry_) return;
  if (UiDailyReward::PastLevelThree()) {
    if (entry_->getParent() == nullptr && parent_) parent_->addChild(entry_.get(), -1);
    Refresh();
  } else if (entry_->getParent() != nullptr) {
    // Detached, not cleaned up: its timeline goes on when it comes back.
    entry_->removeFromParent(false);
  }
}
