/*
 * Runs the board from tap to redraw. A tap in OnClicked spends a chance, credits the prize and
 * saves at once; the hammer's flight, OnKeyArrived and Open only play out a result that is already
 * settled. When the opened set covers the boxes found, Open schedules Switch, which slides the
 * panel away, clears the per-round state and draws again. Callbacks run on scene nodes that may
 * outlive the board, so they hold a weak pointer to life_ and do nothing once it has expired.
 */
#include "rewards/UiLottery.h"

#include <cmath>

#include "app/Audio.h"
#include "common/Singleton.h"
#include "engine/Action.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "player/UserData.h"
#include "rewards/ObtainItem.h"
#include "rewards/UiLotteryChance.h"

namespace {
engine::Node* Seek(engine::Node* root, const std::string& name) {
  return root != nullptr ? engine::ui::Helper::seekNodeByName(root, name) : nullptr;
}
void PlaySound(const char* id) { Singleton<Audio>::GetInstance()->Play(id); }
}  // namespace

UiLottery::UiLottery() = default;
UiLottery::~UiLottery() = default;

void UiLottery::Init(engine::Node* sceneRoot, engine::Node* scene, UiLotteryChance* chance, ObtainItem* obtain,
                     const std::string& lootId) {
  scene_ = scene;
  chance_ = chance;
  obtain_ = obtain;
  lootId_ = lootId;
  panel_ = Seek(sceneRoot, "NinePatch");
  // The resting place is read once, before any slide; Switch measures its moves from it, so
  // repeated slides don't drift.
  if (panel_ != nullptr) panelStart_ = panel_->getPosition();
  for (int i = 1; i <= kBoxes; ++i) {
    const std::string name = std::to_string(i);
    Box box;
    box.node = Seek(panel_ != nullptr ? panel_ : sceneRoot, name);
    // A box missing from the layout is left out of boxes_, so the map may hold fewer than kBoxes
    // entries and later code goes by its size.
    if (box.node == nullptr) continue;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(box.node)) {
      widget->setTouchEnabled(true);
      widget->addClickEventListener([this, name](engine::Ref*) { OnClicked(name); });
    }
    box.txt = Seek(box.node, "txt");
    if (box.txt != nullptr) {
      // The prize text is drawn above the armature, which is added at order 1, and stays hidden
      // until the box opens.
      box.txt->setLocalZOrder(2);
      box.txt->setVisible(false);
    }
    box.location = Seek(box.node, "Location");
    if (box.location != nullptr) box.location->setVisible(false);
    box.armature = engine::Armature::create("Lottery");
    if (box.armature != nullptr) {
      box.armature->setPosition(box.location != nullptr ? box.location->getPosition() : engine::Vec2());
      box.armature->getAnimation()->play("Idle");
      box.node->addChild(box.armature, 1);
    }
    boxes_[name] = box;
  }
  // The draw comes after the loop because GenerateRet writes only to boxes already in boxes_.
  GenerateRet();
  if (chance_ != nullptr) chance_->RefreshUi_WithoutEffect();
}

engine::Node* UiLottery::GetBox(const std::string& box) const {
  auto it = boxes_.find(box);
  return it == boxes_.end() ? nullptr : it->second.node;
}

std::string UiLottery::GetBoxText(const std::string& box) const {
  auto it = boxes_.find(box);
  if (it == boxes_.end()) return {};
  auto* text = dynamic_cast<engine::ui::Text*>(it->second.txt);
  return text != nullptr ? text->getString() : std::string();
}

// Makes a new draw and writes each prize, as name and count, into its box's text. A box with no
// slot in the draw keeps the text it had.
void UiLottery::GenerateRet() {
  calc_.Exc(lootId_);
  for (auto& [name, box] : boxes_) {
    if (!calc_.HasSlot(name)) continue;
    const LotteryRetItem& prize = calc_.GetPrimary(name);
    if (auto* text = dynamic_cast<engine::ui::Text*>(box.txt)) {
      text->setString(prize.name + " " + std::to_string(prize.count));
    }
  }
}

// Gives the world position of the box's marker, or of the box itself when it has no marker.
// Positions are relative to the parent, so the parent does the conversion. An unknown box gives a
// zero vector.
engine::Vec2 UiLottery::LocationWorld(const std::string& box) const {
  auto it = boxes_.find(box);
  if (it == boxes_.end()) return {};
  const Box& b = it->second;
  engine::Node* location = b.location != nullptr ? b.location : b.node;
  return location->getParent() != nullptr ? location->getParent()->convertToWorldSpace(location->getPosition())
                                          : location->getPosition();
}

void UiLottery::OnClicked(const std::string& name) {
  auto it = boxes_.find(name);
  // A box counts as opened from the tap on, not from the end of its animation, so a second tap
  // during the hammer's flight can't spend another chance. Taps during the slide are dropped as
  // well.
  if (it == boxes_.end() || switching_ || IsOpened(name)) return;
  UserData* profile = Singleton<UserData>::GetInstance();
  Box& box = it->second;
  if (profile->GetLotteryChance() <= 0) {
    if (chance_ != nullptr) chance_->Shake();
    if (box.armature != nullptr) box.armature->getAnimation()->play("CantOpen", -1, 0);
    PlaySound("LotteryCantOpen");
    return;
  }
  // The prize is the player's the moment the chance is spent: both go to
  // the file in one save, so a kill before the box opens loses neither.
  const LotteryRetItem prize = calc_.Extract(name);
  profile->SetLotteryChance(profile->GetLotteryChance() - 1);
  ObtainItem::Credit(prize.name, prize.count);
  profile->Save();
  // Kept for Open, which runs later and must show the same prize that was credited here.
  prizes_[name] = prize;
  opened_.insert(name);

  engine::Node* parent = scene_ != nullptr ? scene_ : static_cast<engine::Node*>(box.node->getScene());
  engine::Armature* hammer = engine::Armature::create("Hammer");
  // Without a hammer or a node to fly it on, the box opens at once, as the prize is already paid.
  if (hammer == nullptr || parent == nullptr) {
    Open(name);
  } else {
    engine::Node* key = chance_ != nullptr ? chance_->GetKey() : nullptr;
    // The flight starts at the key of the chance display, or at the box itself when there is no
    // key. Both ends are taken in world space and then converted to the parent's, since key and
    // box sit under different nodes.
    const engine::Vec2 startWorld = key != nullptr && key->getParent() != nullptr
                                        ? key->getParent()->convertToWorldSpace(key->getPosition())
                                        : LocationWorld(name);
    const engine::Vec2 endWorld = LocationWorld(name) + engine::Vec2(60, 110);
    parent->addChild(hammer, 200);
    hammer->setPosition(parent->convertToNodeSpace(startWorld));
    const engine::Vec2 end = parent->convertToNodeSpace(endWorld);
    const float distance = std::hypot(end.x - hammer->getPositionX(), end.y - hammer->getPositionY());
    std::weak_ptr<int> alive = life_;
    // The duration follows the distance for an even average speed of 2000 units a second: 1000
    // units take 0.5 s.
    hammer->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(distance / 2000.f, end)),
        engine::CallFunc::create([this, alive, hammer, name] {
          if (!alive.expired()) OnKeyArrived(hammer, name);
        })));
  }
  if (chance_ != nullptr) chance_->RefreshUi();
  // Runs after the chance is spent and saved, so the callback sees the new count, though the
  // hammer may still be in flight.
  if (checkExit_) checkExit_();
}

// Plays the knock and opens the box when that clip completes. A node that is not an armature can't
// knock, so its box opens directly.
void UiLottery::OnKeyArrived(engine::Node* hammerNode, const std::string& name) {
  auto* hammer = dynamic_cast<engine::Armature*>(hammerNode);
  if (hammer == nullptr) {
    Open(name);
    return;
  }
  std::weak_ptr<int> alive = life_;
  hammer->getAnimation()->setMovementEventCallFunc(
      [this, alive, name](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
        if (type != engine::MovementEventType::COMPLETE) return;
        armature->getAnimation()->setMovementEventCallFunc(nullptr);
        armature->runAction(engine::RemoveSelf::create());
        if (!alive.expired()) Open(name);
      });
  // If the clip can't start, no completion event would come and the box would stay shut, so the
  // hammer is removed and the box opened here.
  if (!hammer->getAnimation()->play("Down", -1, 0)) {
    hammer->getAnimation()->setMovementEventCallFunc(nullptr);
    hammer->removeFromParent();
    Open(name);
  }
}

void UiLottery::Open(const std::string& name) {
  auto it = boxes_.find(name);
  if (it == boxes_.end()) return;
  Box& box = it->second;
  PlaySound("LotteryOpen");
  if (box.armature != nullptr) box.armature->getAnimation()->play("Open", -1, 0);
  if (box.txt != nullptr) box.txt->setVisible(true);
  // A tapped box shows its stored prize; the draw is asked only when Open was called without a
  // tap. Nothing is credited in this method.
  const LotteryRetItem prize = prizes_.count(name) != 0 ? prizes_[name] : calc_.Extract(name);
  engine::Node* parent = scene_ != nullptr ? scene_ : static_cast<engine::Node*>(box.node->getScene());
  if (obtain_ != nullptr && parent != nullptr) {
    obtain_->Obtain(prize.name, prize.icon, prize.count, parent,
                    parent->convertToNodeSpace(LocationWorld(name) + engine::Vec2(0, 50)), true);
  }
  engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("RefreshUiLoot");
  // Compared with the boxes found rather than kBoxes: a layout with 7 boxes switches after 7. The
  // delay leaves time to see the last prize.
  if (opened_.size() >= boxes_.size() && !boxes_.empty() && scene_ != nullptr) {
    std::weak_ptr<int> alive = life_;
    scene_->scheduleOnce(
        [this, alive](float) {
          if (!alive.expired()) Switch();
        },
        kSwitchDelay, "UiLotterySwitch");
  }
}

// Blocks taps through switching_ until done has cleared the round and made the new draw. Without a
// panel to slide, that happens immediately.
void UiLottery::Switch() {
  PlaySound("LotteryNextBundle");
  switching_ = true;
  std::weak_ptr<int> alive = life_;
  auto done = [this, alive] {
    if (alive.expired()) return;
    switching_ = false;
    opened_.clear();
    prizes_.clear();
    for (auto& [n, box] : boxes_) {
      if (box.txt != nullptr) box.txt->setVisible(false);
    }
    GenerateRet();
  };
  if (panel_ == nullptr) {
    done();
    return;
  }
  const float w = engine::Director::getInstance()->getVisibleSize().width;
  const engine::Vec2 start = panelStart_;
  panel_->stopAllActions();
  // With a visible width of 1000 the far offset is 1000 / 2 + 400 = 900: the panel draws back 100
  // to the left, leaves to +900, jumps to -900, overshoots to +100 and settles at its start, in 1
  // s altogether.
  panel_->runAction(engine::Sequence::create(
      engine::EaseSineIn::create(engine::MoveTo::create(0.3f, start + engine::Vec2(-100, 0))),
      engine::EaseSineIn::create(engine::MoveTo::create(0.2f, start + engine::Vec2(w / 2 + 400, 0))),
      engine::CallFunc::create([this, alive, w, start] {
        if (alive.expired()) return;
        panel_->setPosition(start.x - (w / 2 + 400), start.y);
        // The boxes go back to their closed pose at the jump, between the slide out and the slide
        // in.
        for (auto& [n, box] : boxes_) {
          if (box.armature != nullptr) box.armature->getAnimation()->play("Idle");
        }
      }),
      engine::EaseSineIn::create(engine::MoveTo::create(0.2f, start + engine::Vec2(100, 0))),
      engine::EaseSineIn::create(engine::MoveTo::create(0.3f, start)), engine::CallFunc::create(done)));
}

void UiLottery::StartScale() {
  if (panel_ == nullptr) return;
  panel_->setScale(0.5f);
  panel_->runAction(engine::EaseSineOut::create(engine::ScaleTo::create(1.3f, 1.f)));
}

void UiLottery::RefreshUi() {
  if (chance_ != nullptr) chance_->RefreshUi();
}
