/*
 * Moves a column of prize items and determines which one stops on the win line. Rotate1 draws
 * distance and duration, works out the winner with WinnerAfter, then starts one move per item, a
 * per-frame CheckLoop and a timed OnFinish on the tape node. items_ is kept in order from bottom
 * to top, and both CheckLoop and WinnerAfter rely on that. The two must fold the column alike, or
 * the prize claimed at the start would differ from the item shown at the end.
 */
#include "rewards/UiSlotMachineTape.h"

#include <cstdlib>
#include <limits>

#include "common/GameRandom.h"
#include "data/NodeUserDataHelper.h"
#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "rewards/RewardClaim.h"

bool SlotMachineTapeItem::Init(engine::Node* child) {
  if (child == nullptr) return false;
  const KeyValueGroup kvg = NodeUserDataHelper::GetKvg(child);
  type = RewardClaim::PrizeTypeOf(kvg.Get("Type"));
  count = std::atoi(kvg.Get("Num", "0").c_str());
  itemNode = child->getName() == "item" ? child : child->findChildByNameBreadthFirst("item");
  // Without a node named "item" the child itself moves, so itemNode is never null in a stored
  // item.
  if (!itemNode) itemNode = child;
  icon = dynamic_cast<engine::Sprite*>(child->findChildByNameBreadthFirst("icon"));
  return true;
}

UiSlotMachineTape::~UiSlotMachineTape() {
  if (tape_) tape_->unschedule(kUpdateKey);
}

bool UiSlotMachineTape::Init(engine::Node* root) {
  items_.clear();
  rolling_ = false;
  tape_ = root != nullptr ? root->findChildByNameBreadthFirst("Tape") : nullptr;
  if (!tape_) return false;
  for (engine::Node* child : tape_->getChildren()) {
    SlotMachineTapeItem item;
    if (item.Init(child)) items_.push_back(item);
  }
  float y = kLowerBound;
  for (SlotMachineTapeItem& item : items_) {
    // Four items start at -420, -210, 0 and 210, each on a multiple of the spacing.
    item.itemNode->setPosition(0.f, y);
    y += kSpacing;
  }
  return !items_.empty();
}

// A draw of 47 gives 10 + 17 = 27 spacings, or 5670. Whole spacings are what bring an item exactly
// onto y 0.
float UiSlotMachineTape::Distance(long draw) { return kSpacing * static_cast<float>(10 + draw % 30); }

float UiSlotMachineTape::Duration(float distance, long draw) {
  // The divisor is an average speed of 1000 to 1999 units a second: 5670 with a draw of 500 takes
  // 5670 / 1500 = 3.78 seconds.
  return distance / static_cast<float>(1000 + draw % 1000);
}

const SlotMachineTapeItem* UiSlotMachineTape::Rotate1() {
  (void)GameRandom::Next();
  const float distance = Distance(GameRandom::Next());
  const float duration = Duration(distance, GameRandom::Next());
  if (!tape_ || items_.empty()) return nullptr;
  const SlotMachineTapeItem* winner = WinnerAfter(distance);
  for (SlotMachineTapeItem& item : items_) {
    item.itemNode->stopActionByTag(kActionTag);
    // The move is relative, because CheckLoop lifts items to the top while it runs.
    engine::Action* move = engine::EaseSineOut::create(engine::MoveBy::create(duration, engine::Vec2(0.f, -distance)));
    move->setTag(kActionTag);
    item.itemNode->runAction(move);
  }
  tape_->schedule([this](float) { CheckLoop(); }, kUpdateKey);
  tape_->stopActionByTag(kActionTag);
  engine::Action* wait =
      engine::Sequence::create(engine::DelayTime::create(duration), engine::CallFunc::create([this] { OnFinish(); }));
  wait->setTag(kActionTag);
  tape_->runAction(wait);
  rolling_ = true;
  // The pointer refers to an element of items_, which CheckLoop pops and copies, so it must be
  // read at once, as Push does.
  return winner;
}

void UiSlotMachineTape::CheckLoop() {
  // Bounded, so a tape of items stacked in one place cannot spin forever.
  for (size_t moved = 0; items_.size() > 1 && moved < items_.size() * 64; ++moved) {
    // A copy, since pop_front destroys the element before it is put back on top.
    SlotMachineTapeItem front = items_.front();
    if (front.itemNode->getPositionY() >= kLowerBound) break;
    items_.pop_front();
    front.itemNode->setPositionY(items_.back().itemNode->getPositionY() + kSpacing);
    items_.push_back(front);
  }
}

const SlotMachineTapeItem* UiSlotMachineTape::Nearest() const {
  const SlotMachineTapeItem* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const SlotMachineTapeItem& item : items_) {
    const engine::Vec2 p = item.itemNode->getPosition();
    const float d = p.x * p.x + p.y * p.y;
    if (d < bestDistance) {
      bestDistance = d;
      best = &item;
    }
  }
  return best;
}

const SlotMachineTapeItem* UiSlotMachineTape::WinnerAfter(float distance) const {
  if (items_.empty()) return nullptr;
  // The same column, moved at once and folded back on top as CheckLoop does.
  std::deque<std::pair<float, const SlotMachineTapeItem*>> column;
  for (const SlotMachineTapeItem& item : items_) column.emplace_back(item.itemNode->getPositionY() - distance, &item);
  // With A to D at -420, -210, 0 and 210 and a distance of 2100, ten folds leave C at -420, D at
  // -210, A at 0 and B at 210, so A wins.
  for (size_t moved = 0; column.size() > 1 && moved < column.size() * 64; ++moved) {
    auto front = column.front();
    if (front.first >= kLowerBound) break;
    column.pop_front();
    front.first = column.back().first + kSpacing;
    column.push_back(front);
  }
  const SlotMachineTapeItem* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& [y, item] : column) {
    const float x = item->itemNode->getPositionX();
    const float d = x * x + y * y;
    if (d < bestDistance) {
      bestDistance = d;
      best = item;
    }
  }
  return best;
}

void UiSlotMachineTape::OnFinish() {
  if (tape_) tape_->unschedule(kUpdateKey);
  rolling_ = false;
  // One last fold, as the final movement may have left items below the bound; rolling_ is already
  // false when the callback runs.
  CheckLoop();
  const SlotMachineTapeItem* winner = Nearest();
  if (winner != nullptr && finished) finished(*winner);
}

void UiSlotMachineTape::Stop() {
  if (!tape_) return;
  tape_->unschedule(kUpdateKey);
  // Cancels the timed OnFinish; the items stay where they are, and Init lines them up again.
  tape_->stopActionByTag(kActionTag);
  for (SlotMachineTapeItem& item : items_) item.itemNode->stopActionByTag(kActionTag);
  rolling_ = false;
}
