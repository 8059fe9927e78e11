/*
 * Draws a prize for each box of the fail window, shows the boxes that have one and lets the player
 * open a single box. Init collects the nodes and ends with GenerateRet, which fills prizes_ and
 * decides whether there is a lottery at all. OnClicked then spends the chance, credits the prize,
 * plays the effects and reports back through finished_. Boxes and prizes share the slot name as
 * their key.
 */
#include "hud/UiFailLottery.h"

#include "board/GameState.h"
#include "common/Singleton.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "hud/HudNodes.h"
#include "player/UserData.h"
#include "rewards/ObtainItem.h"
#include "rewards/RewardHeader.h"
#include "services/StatisticalUmeng.h"

namespace {
// A name counts as a currency when the reward header has a hint index for it, that is 0 or above.
bool IsCurrency(const std::string& name) { return RewardHeader::HintIndex(name) >= 0; }
}  // namespace

void UiFailLottery::Init(engine::Node* root, std::function<void()> finished, RewardHeader* header, ObtainItem* obtain) {
  chances_ = 1;
  hasLottery_ = false;
  finished_ = std::move(finished);
  header_ = header;
  obtain_ = obtain;
  lottery_ = HudNodes::Seek(root, "lottery");
  engine::Node* three = HudNodes::Seek(lottery_, "ThreePatch");
  for (const char* name : kBoxes) {
    Box box;
    box.node = HudNodes::Seek(three, name);
    // A box absent from the layout is left out of boxes_, so GenerateRet draws nothing for it and
    // it cannot be clicked.
    if (box.node == nullptr) continue;
    const std::string id = name;
    HudNodes::OnClick(box.node, [this, id] { OnClicked(id); });
    box.txt = HudNodes::Seek(box.node, "txt");
    if (box.txt != nullptr) {
      // Order 2 puts the prize text above the armature, which is added at order 1. The text stays
      // hidden until the box is opened.
      box.txt->setLocalZOrder(2);
      box.txt->setVisible(false);
    }
    box.location = HudNodes::Seek(box.node, "Location");
    if (box.location != nullptr) box.location->setVisible(false);
    box.armature = engine::Armature::create("Lottery");
    if (box.armature != nullptr) {
      box.armature->setPosition(box.location != nullptr ? box.location->getPosition() : engine::Vec2());
      box.armature->getAnimation()->play("Idle");
      box.node->addChild(box.armature, 1);
    }
    boxes_[id] = box;
  }
  GenerateRet();
}

void UiFailLottery::GenerateRet() {
  calc_.Exc(GameState::GetInstance()->Id);
  prizes_.clear();
  hasLottery_ = false;
  for (auto& [name, box] : boxes_) {
    LotteryRetItem prize = calc_.GetPrimary(name);
    // Only a real prize that is not a currency is swapped. An empty draw keeps its "None", which
    // hides the box below.
    if (prize.IsPrize() && !IsCurrency(prize.name)) prize = calc_.GetSubstitute(name);
    prizes_[name] = prize;
    // Every slot is checked: one drawn slot is enough for a lottery.
    if (prize.name != "None") hasLottery_ = true;
    // If "10" and "11" draw "None" and "12" draws a prize, only box "12" is visible and the
    // lottery as a whole is still shown.
    if (box.node != nullptr) box.node->setVisible(prize.name != "None");
    HudNodes::SetText(box.txt, prize.name + " " + std::to_string(prize.count));
  }
  if (lottery_ != nullptr) lottery_->setVisible(hasLottery_);
}

const LotteryRetItem& UiFailLottery::GetPrize(const std::string& box) const {
  // The static empty item gives the returned reference something lasting to point to when the box
  // is unknown.
  static const LotteryRetItem none;
  auto it = prizes_.find(box);
  return it == prizes_.end() ? none : it->second;
}

void UiFailLottery::OnClicked(const std::string& name) {
  auto it = boxes_.find(name);
  if (it == boxes_.end() || !hasLottery_ || IsOpened(name) || chances_ <= 0) return;
  // The chance is spent and the box marked before any effect runs. Going from 1 to 0 makes the
  // check above refuse every later click, on this box or another.
  --chances_;
  opened_.insert(name);
  Box& box = it->second;
  const LotteryRetItem prize = GetPrize(name);
  Singleton<StatisticalUmeng>::GetInstance()->bonus("LotteryFail", 1, 0.0, 1);
  // The prize is saved the moment it is won.
  if (ObtainItem::Credit(prize.name, prize.count)) Singleton<UserData>::GetInstance()->Save();
  engine::Node* scene = engine::Director::getInstance()->getRunningScene();
  if (obtain_ != nullptr && scene != nullptr) {
    // The flying item starts 50 units above the box's location node, or above the box itself when
    // it has none. The point is taken in world space and converted for the scene that carries the
    // effect.
    const engine::Vec2 world = HudNodes::WorldOf(box.location != nullptr ? box.location : box.node) + engine::Vec2(0, 50);
    obtain_->Obtain(prize.name, prize.icon, prize.count, scene, scene->convertToNodeSpace(world), true);
  }
  if (box.armature != nullptr) box.armature->getAnimation()->play("Open", -1, 0);
  if (box.txt != nullptr) box.txt->setVisible(true);
  if (header_ != nullptr) header_->Refresh();
  // Called last, when the prize is credited and the header refreshed; the fail window uses it to
  // bring up its buttons.
  if (finished_) finished_();
}
