/*
 * Shows one of three states, chosen from the saved chance count and the price: the key with its
 * count, the purchase offer, or nothing at all. Init looks up the nodes and must come before the
 * rest; a purchase changes the saved data first and then goes through the same refresh as any
 * other change.
 */
#include "rewards/UiLotteryChance.h"

#include "app/Audio.h"
#include "common/Singleton.h"
#include "engine/Action.h"
#include "engine/ActionEase.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "player/UserData.h"

namespace {
engine::Node* Seek(engine::Node* root, const char* name) {
  return root != nullptr ? engine::ui::Helper::seekNodeByName(root, name) : nullptr;
}
void SetShown(engine::Node* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}
// Tag 77 is shared with ShowAndFadeIn, so each fade cancels the other; otherwise a pending Hide
// could take away a node that was just shown again. A node already hidden is left alone.
void FadeOutAndHide(engine::Node* node) {
  if (node == nullptr || !node->isVisible()) return;
  node->stopActionByTag(77);
  auto* a = engine::Sequence::create(engine::FadeTo::create(0.2f, 0), engine::Hide::create());
  a->setTag(77);
  node->runAction(a);
}
void ShowAndFadeIn(engine::Node* node) {
  if (node == nullptr) return;
  node->stopActionByTag(77);
  node->setVisible(true);
  node->setOpacity(0);
  auto* a = engine::FadeTo::create(0.2f, 255);
  a->setTag(77);
  node->runAction(a);
}
void Pulse(engine::Node* node) {
  if (node == nullptr) return;
  node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 2.f), engine::ScaleTo::create(0.2f, 1.f)));
}
}  // namespace

void UiLotteryChance::Init(engine::Node* sceneRoot, int price) {
  root_ = Seek(sceneRoot, "LotteryChance");
  key_ = Seek(root_, "Key");
  keyEmpty_ = Seek(root_, "KeyEmpty");
  count_ = Seek(root_, "txtLotteryChance");
  convert_ = Seek(root_, "DiamondConvert");
  button_ = Seek(root_, "btnAddLotteryChance");
  price_ = price;
  if (auto* text = dynamic_cast<engine::ui::Text*>(Seek(root_, "txtNeededDiamonds"))) text->setString(std::to_string(price));
  if (auto* button = dynamic_cast<engine::ui::Widget*>(button_)) {
    button->addClickEventListener([this](engine::Ref*) { OnClickAddLotteryChance(); });
  }
}

void UiLotteryChance::RefreshUi() { Refresh(true); }
void UiLotteryChance::RefreshUi_WithoutEffect() { Refresh(false); }

// Chances held come first, whatever the price. With none left, a negative price hides the whole
// display, while zero or more shows the offer.
void UiLotteryChance::Refresh(bool effect) {
  if (root_ == nullptr) return;
  const int chances = Singleton<UserData>::GetInstance()->GetLotteryChance();
  if (chances > 0) {
    root_->setVisible(true);
    SetShown(key_, true);
    SetShown(count_, true);
    SetShown(keyEmpty_, false);
    if (auto* text = dynamic_cast<engine::ui::Text*>(count_)) text->setString(std::to_string(chances));
    for (engine::Node* n : {convert_, button_}) {
      if (effect) FadeOutAndHide(n);
      else SetShown(n, false);
    }
    return;
  }
  if (price_ < 0) {
    root_->setVisible(false);
    return;
  }
  root_->setVisible(true);
  SetShown(key_, false);
  SetShown(count_, false);
  SetShown(keyEmpty_, true);
  for (engine::Node* n : {convert_, button_}) {
    if (effect) ShowAndFadeIn(n);
    else if (n != nullptr) {
      n->setVisible(true);
      // An earlier fade-out leaves the opacity at 0, so making the node visible is not enough.
      n->setOpacity(255);
    }
  }
}

bool UiLotteryChance::OnClickAddLotteryChance() {
  UserData* profile = Singleton<UserData>::GetInstance();
  // Chances are sold only when none are left. The button stays visible for 0.2 s while it fades
  // after a purchase, and this check turns down a tap made in that time.
  if (profile->GetLotteryChance() > 0 || price_ < 0) return false;
  if (profile->GetDiamonds() < price_) return false;
  // With 50 diamonds, a price of 20 and no chances, the player ends with 30 diamonds and 3
  // chances.
  profile->SetDiamonds(profile->GetDiamonds() - price_);
  profile->SetLotteryChance(profile->GetLotteryChance() + kChancesPerPurchase);
  // Diamonds and chances go to the file together.
  profile->Save();
  SetShown(key_, true);
  Pulse(key_);
  Pulse(count_);
  Singleton<Audio>::GetInstance()->Play("LotteryObtainKey");
  // Called after the save, so the listener already reads the new balance.
  if (changed_) changed_();
  RefreshUi();
  return true;
}

void UiLotteryChance::Shake() {
  // A shake in progress is not joined by a second one. The moves are relative and add up to zero
  // (30 - 60 + 50 - 20), so the display ends where it began, after 0.55 s.
  if (root_ == nullptr || root_->getActionByTag(kShakeTag) != nullptr) return;
  auto* shake = engine::Sequence::create(
      engine::EaseSineOut::create(engine::MoveBy::create(0.1f, {0, 30})),
      engine::EaseSineOut::create(engine::MoveBy::create(0.2f, {0, -60})),
      engine::EaseSineOut::create(engine::MoveBy::create(0.15f, {0, 50})),
      engine::EaseSineOut::create(engine::MoveBy::create(0.1f, {0, -20})));
  shake->setTag(kShakeTag);
  root_->runAction(shake);
}
