/*
 * Gives a won prize to the player and shows it. Obtain sends a role to ObtainPlayerRole; a
 * currency is added to the profile at once and then shown as a sprite with its amount. The sprite
 * plays "Show", Fly carries it to its icon in the header, and OnArrived refreshes the header and
 * reports the bonus. The credit does not wait for the animation, so a show that is cut short costs
 * the player nothing. Callbacks that use this object first check a weak copy of life_ and do
 * nothing once it has expired.
 */
#include "rewards/ObtainItem.h"

#include <cmath>

#include "app/Audio.h"
#include "common/Singleton.h"
#include "data/TableParticle.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/ui/Helper.h"
#include "entity/SpriteFactory.h"
#include "player/UserData.h"
#include "rewards/RewardHeader.h"
#include "rewards/UiLotteryObtainRole.h"
#include "services/StatisticalUmeng.h"

namespace {
bool IsCurrency(const std::string& name) {
  return name == "Diamond" || name == "Gold" || name == "GrowthMaterial1" || name == "GrowthMaterial2";
}

engine::Sprite* PrizeSprite(const std::string& name, const std::string& icon) {
  // Loot rows may name the picture itself.
  if (icon.find('/') != std::string::npos && engine::FileUtils::getInstance()->isFileExist(icon)) {
    return engine::Sprite::create(icon);
  }
  return SpriteFactory::CreateFromCsb(ObtainItem::SpriteId(name, icon));
}

engine::ParticleSystem* Trail() {
  const CiParticle* row = TableParticle::GetInstance()->Find(ObtainItem::kTrailParticle);
  // A missing table row only means no trail; Fly goes on without one.
  if (row == nullptr) return nullptr;
  engine::ValueMap map;
  for (auto& [key, text] : row->ValueMap) map[key] = engine::Value(text);
  return engine::ParticleSystem::createWithValueMap(map);
}
}  // namespace

ObtainItem::ObtainItem(RewardHeader* header, UiLotteryObtainRole* roleWindow)
    : header_(header), roleWindow_(roleWindow) {}

// "Gold" with icon "3" gives "gold_3". A name that is not a currency gives an empty id.
std::string ObtainItem::SpriteId(const std::string& name, const std::string& icon) {
  if (name == "Diamond") return "diamond_" + icon;
  if (name == "Gold") return "gold_" + icon;
  if (name == "GrowthMaterial1") return "growth_material_1_" + icon;
  if (name == "GrowthMaterial2") return "growth_material_2_" + icon;
  return {};
}

// Changes the profile in memory only. True means the name was a prize, even when the role was
// already owned and nothing changed. For a role the count is not used.
bool ObtainItem::Credit(const std::string& name, int count) {
  if (name.empty() || name == "None" || name == "Empty") return false;
  UserData* profile = Singleton<UserData>::GetInstance();
  if (name == "Diamond") profile->SetDiamonds(profile->GetDiamonds() + count);
  else if (name == "Gold") profile->SetGolds(profile->GetGolds() + count);
  else if (name == "GrowthMaterial1") profile->SetGrowthMaterial1(profile->GetGrowthMaterial1() + count);
  else if (name == "GrowthMaterial2") profile->SetGrowthMaterial2(profile->GetGrowthMaterial2() + count);
  else {
    // Worked on as a copy, because SetOwnedRoles replaces the whole map.
    UserData::RoleMap roles = profile->GetOwnedRoles();
    // A role the player has keeps the grade it reached.
    if (roles.count(name) != 0) return true;
    roles.emplace(name, RoleInfo(name, 1));
    profile->SetOwnedRoles(roles);
  }
  return true;
}

void ObtainItem::Obtain(const std::string& name, const std::string& icon, int count, engine::Node* parent,
                        const engine::Vec2& position, bool credited) {
  if (name.empty() || name == "None" || name == "Empty") return;
  if (!IsCurrency(name)) {
    ObtainPlayerRole(name, parent, position, credited);
    return;
  }
  // Done before the parent check, so the currency counts even when there is nowhere to show it.
  // Saving is left to the caller, unlike for a role.
  if (!credited) Credit(name, count);
  if (parent == nullptr) return;
  engine::Sprite* sprite = PrizeSprite(name, icon);
  engine::Node* node = engine::CSLoader::createNode(kLayout);
  engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kLayout);
  // Without the layout the bare sprite flies off straight away. Without a sprite nothing is shown,
  // and OnArrived does not run.
  if (node == nullptr || sprite == nullptr) {
    if (node == nullptr && sprite != nullptr) {
      parent->addChild(sprite, 100);
      sprite->setPosition(position);
      Fly(name, count, sprite, parent);
    }
    return;
  }
  parent->addChild(node, 100);
  node->setPosition(position);
  engine::Node* holder = engine::ui::Helper::seekNodeByName(node, "Obtained");
  if (holder == nullptr) holder = node;
  holder->removeAllChildren();
  holder->addChild(sprite);
  if (timeline != nullptr) {
    node->runAction(timeline);
    // Keeps the sprite alive until "Show" ends and Fly takes it over.
    engine::RefPtr<engine::Node> keep(sprite);
    std::weak_ptr<int> alive = life_;
    timeline->setAnimationEndCallFunc("Show", [this, alive, name, count, keep, parent, timeline] {
      timeline->clearAnimationEndCallFunc("Show");
      if (!alive.expired()) Fly(name, count, keep.get(), parent);
    });
    timeline->play("Show", false);
  } else {
    Fly(name, count, sprite, parent);
  }
  // The amount stands 20 units below the sprite's lower edge: a sprite 80 high at scale 1 puts the
  // label 60 below the prize position.
  const float half = sprite->getContentSize().height * sprite->getScaleY() / 2.f;
  ShowString(std::to_string(count), parent, {position.x, position.y - (half + 20.f)}, 101);
}

void ObtainItem::ShowString(const std::string& text, engine::Node* parent, const engine::Vec2& position, int z) {
  if (parent == nullptr) return;
  engine::Label* label =
      engine::Label::createWithTTF(text, "studio/common/fonts/defualt.ttf", 36, engine::Size::ZERO, engine::TextHAlign::Center);
  if (label == nullptr) return;
  label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
  // Starts invisible for the fade-in. The label removes itself after 0.5 + 1 + 0.4 = 1.9 seconds.
  label->setOpacity(0);
  label->setPosition(position);
  parent->addChild(label, z);
  label->runAction(engine::Sequence::create(engine::FadeIn::create(0.5f), engine::DelayTime::create(1.f),
                                            engine::FadeOut::create(0.4f), engine::RemoveSelf::create()));
}

void ObtainItem::Fly(const std::string& name, int count, engine::Node* sprite, engine::Node* parent) {
  if (sprite == nullptr || parent == nullptr) return;
  // The parent may hold the last reference, so without this one the sprite could be freed between
  // leaving it and joining the carrier.
  engine::RefPtr<engine::Node> keep(sprite);
  // Read before the sprite is detached, since its position is relative to the node it is about to
  // leave. World space links that node's coordinates to those of the parent.
  const engine::Vec2 world =
      sprite->getParent() != nullptr ? sprite->getParent()->convertToWorldSpace(sprite->getPosition()) : sprite->getPosition();
  sprite->removeFromParent(false);
  // One carrier moves the sprite and its trail together, so a single action is enough.
  engine::Node* carrier = engine::create<engine::Node>();
  if (carrier == nullptr) return;
  parent->addChild(carrier, 100);
  carrier->setPosition(parent->convertToNodeSpace(world));
  carrier->addChild(sprite);
  sprite->setPosition(0, 0);
  if (engine::ParticleSystem* trail = Trail()) {
    // OnArrived finds the trail again by this name, so the two must match.
    trail->setName("PsFly");
    trail->setAutoRemoveOnFinish(true);
    carrier->addChild(trail, -1);
  }
  // Supplies the icon position when there is no header to ask.
  RewardHeader fallback;
  const engine::Vec2 iconWorld = header_ != nullptr ? header_->IconWorldPosition(name) : fallback.IconWorldPosition(name);
  const engine::Vec2 target = parent->convertToNodeSpace(iconWorld);
  const engine::Vec2 from = carrier->getPosition();
  const float distance = std::hypot(target.x - from.x, target.y - from.y);
  engine::RefPtr<engine::Node> carried(carrier);
  // The flight runs at 1500 units a second: 600 across and 800 down is a distance of 1000, about
  // 0.67 seconds. The order after it matters: OnArrived needs the carrier still attached to its
  // parent, so RemoveSelf comes last.
  carrier->runAction(engine::Sequence::create(
      engine::MoveTo::create(distance / 1500.f, target), engine::CallFunc::create([parent, target] {
        // Uses only the captured parent and target, so the flash does not depend on this object
        // being alive.
        engine::Node* flash = engine::CSLoader::createNode(kLayout);
        engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kLayout);
        if (flash == nullptr) return;
        parent->addChild(flash, 1);
        flash->setPosition(target);
        // Nothing would ever remove a flash that has no "Show02" to play, so it goes at once.
        if (timeline == nullptr || !timeline->isAnimationInfoExists("Show02")) {
          flash->removeFromParent();
          return;
        }
        flash->runAction(timeline);
        engine::Node* raw = flash;
        timeline->setAnimationEndCallFunc("Show02", [raw] {
          // Removal is left to an action instead of being done inside the callback of a timeline
          // this same node is running.
          raw->runAction(engine::RemoveSelf::create());
        });
        timeline->play("Show02", false);
      }),
      engine::CallFunc::create([this, alive = std::weak_ptr<int>(life_), name, count, carried] {
        if (alive.expired()) return;
        OnArrived(name, count, carried.get());
      }),
      engine::RemoveSelf::create()));
}

void ObtainItem::OnArrived(const std::string& name, int count, engine::Node* carrier) {
  if (carrier != nullptr && carrier->getParent() != nullptr) {
    // The trail moves from the carrier to the carrier's parent, at the same place on screen. The
    // carrier is removed right after this, and particles already in the air would vanish with it.
    // Once stopped, the trail emits no more and removes itself when the last particle is gone.
    if (engine::Node* trail = carrier->getChildByName("PsFly")) {
      engine::RefPtr<engine::Node> keep(trail);
      const engine::Vec2 world = carrier->convertToWorldSpace(trail->getPosition());
      engine::Node* parent = carrier->getParent();
      trail->removeFromParent(false);
      parent->addChild(trail, carrier->getLocalZOrder());
      trail->setPosition(parent->convertToNodeSpace(world));
      if (auto* ps = dynamic_cast<engine::ParticleSystem*>(trail)) ps->stopSystem();
    }
  }
  if (header_ != nullptr) {
    const int hint = RewardHeader::HintIndex(name);
    // A negative index means the header has no icon to highlight for this name.
    if (hint >= 0) header_->IconHint(hint);
    header_->RefreshUiByRolling();
  }
  // Reported on arrival, so a currency credited without a flight is not reported from here.
  Singleton<StatisticalUmeng>::GetInstance()->bonus(name, count, 0.0, 1);
}

void ObtainItem::ObtainPlayerRole(const std::string& roleId, engine::Node*, const engine::Vec2&, bool credited) {
  // Only the lottery scene can show a new role; elsewhere a role prize gives nothing.
  if (roleWindow_ == nullptr) return;
  Singleton<Audio>::GetInstance()->Play("LotteryObtainPlayerRole");
  // A role not yet credited is added and saved before the window opens, so it does not depend on
  // the player closing that window. With credited set, both steps are the caller's.
  if (!credited) {
    Credit(roleId, 1);
    Singleton<UserData>::GetInstance()->Save();
  }
  roleWindow_->ShowRole(roleId);
}
