/*
 * Keeps a row of target items in step with GameState. Init indexes the container's children by
 * name, ArrangeCurrentTargets places those the level uses, and both refreshes go through Apply,
 * which differs in whether changes are pulsed and sounded. No earlier counts are stored: the
 * label's text and the flag's visibility are what Apply compares against to detect a change.
 */
#include "hud/UiTarget.h"

#include "app/Audio.h"
#include "board/GameState.h"
#include "common/InformationBox.h"
#include "common/Singleton.h"
#include "engine/Action.h"
#include "engine/Node.h"
#include "hud/HudNodes.h"

// matched_ holds pointers into items_, so both are emptied together. Those pointers stay good
// afterwards because adding to a std::map does not move its elements.
void UiTarget::Init(engine::Node* node) {
  items_.clear();
  matched_.clear();
  container_ = HudNodes::Seek(node, kContainer);
  if (container_ == nullptr) return;
  for (engine::Node* child : container_->getChildren()) {
    Item item;
    item.node = child;
    item.count = HudNodes::Seek(child, kCount);
    // Anchored at its middle, the number stays centred when it goes from two digits to one.
    if (item.count != nullptr) item.count->setAnchorPoint({0.5f, 0.5f});
    item.finishFlag = HudNodes::Seek(child, kFinishFlag);
    if (item.finishFlag != nullptr) item.finishFlag->setVisible(false);
    items_[child->getName()] = item;
  }
}

const UiTarget::Item* UiTarget::GetItem(const std::string& name) const {
  auto it = items_.find(name);
  return it == items_.end() ? nullptr : &it->second;
}

// Positions come from ItemX: three targets stand at -80, 0 and 80, two at -40 and 40. A target
// without an item still uses up its index, so its place stays empty.
void UiTarget::ArrangeCurrentTargets() {
  for (auto& [name, item] : items_) item.node->setVisible(false);
  const GameState* level = GameState::GetInstance();
  const int n = static_cast<int>(level->TargetNames.size());
  for (int i = 0; i < n; ++i) {
    const std::string& name = level->TargetNames[static_cast<size_t>(i)];
    auto it = items_.find(name);
    if (it == items_.end()) {
      InformationBox::Show("目标面板缺少目标。Id：" + name);
      continue;
    }
    const Item& item = it->second;
    item.node->setVisible(true);
    item.node->setPosition(ItemX(i, n), 0.f);
    // TargetValues may be shorter than TargetNames; the names beyond its end show 0.
    const int value = static_cast<size_t>(i) < level->TargetValues.size() ? level->TargetValues[static_cast<size_t>(i)] : 0;
    HudNodes::SetText(item.count, std::to_string(value));
  }
}

void UiTarget::RefreshChange() { Apply(true); }
void UiTarget::Refresh() { Apply(false); }

// Saves the map lookup while the same name stands at the same index. A different name there is
// looked up afresh and replaces the entry; a failed lookup is remembered too, as null.
const UiTarget::Item* UiTarget::MatchedItem(size_t index, const std::string& name) {
  if (index < matched_.size() && matched_[index].first == name) return matched_[index].second;
  const Item* item = GetItem(name);
  if (index >= matched_.size()) matched_.resize(index + 1);
  matched_[index] = {name, item};
  return item;
}

void UiTarget::Apply(bool effects) {
  size_t index = 0;
  for (const auto& [name, remaining] : GameState::GetInstance()->Targets) {
    const Item* found = MatchedItem(index++, name);
    if (found == nullptr) continue;
    const Item& item = *found;
    if (remaining < 1) {
      // A visible flag means the finish was already shown, so later refreshes neither pulse nor
      // sound it again. This holds as well when the silent Refresh was the one that set it.
      if (item.finishFlag != nullptr && item.finishFlag->isVisible()) continue;
      if (item.count != nullptr) item.count->setVisible(false);
      if (item.finishFlag != nullptr) item.finishFlag->setVisible(true);
      if (effects) {
        Pulse(item);
        Singleton<Audio>::GetInstance()->Play("TargetFinish");
        ++finishSounds_;
      }
      continue;
    }
    // Undoes the finished look if the count is above zero again.
    if (item.count != nullptr) item.count->setVisible(true);
    if (item.finishFlag != nullptr) item.finishFlag->setVisible(false);
    const std::string text = std::to_string(remaining);
    // The label is the record of the last count: 12 over 12 does nothing, 11 over 12 rewrites it
    // and may pulse.
    if (!HudNodes::HasText(item.count, text)) {
      HudNodes::SetText(item.count, text);
      if (effects) Pulse(item);
    }
  }
}

void UiTarget::Pulse(const Item& item) {
  ++pulses_;
  engine::Node* node = item.node;
  // A pulse still running is replaced, not stacked. The new one scales from the current size and
  // ends at 1, and its own callback restores the z-order that the stopped one no longer will.
  node->stopActionByTag(kPulseTag);
  // Lifts the enlarged item above its neighbours until the pulse ends.
  node->setLocalZOrder(100);
  auto* pulse = engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.4f), engine::ScaleTo::create(0.1f, 1.f),
                                         engine::CallFunc::create([node] { node->setLocalZOrder(0); }));
  pulse->setTag(kPulseTag);
  node->runAction(pulse);
}
