/*
 * Shows the profile's currencies on named labels and tells a flying reward where to go. Refresh
 * copies the current amounts into the labels under node_, while the maker and the fly target are
 * process-wide hooks that replace the plain header or its landing point.
 */
#include "rewards/RewardHeader.h"

#include "common/Singleton.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "player/UserData.h"

namespace {
RewardHeader::Maker& HeaderMaker() {
  static RewardHeader::Maker maker;
  return maker;
}
std::function<engine::Vec2(const std::string&)>& FlyTarget() {
  static std::function<engine::Vec2(const std::string&)> target;
  return target;
}
void SetLabel(engine::Node* root, const char* name, int value) {
  if (root == nullptr) return;
  // A label that is absent or not a Text is skipped, so a layout may show just some of the
  // currencies.
  if (auto* text = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekNodeByName(root, name))) {
    text->setString(std::to_string(value));
  }
}
}  // namespace

void RewardHeader::Init(engine::Node* node) { node_ = node; }

void RewardHeader::Refresh() {
  const UserData* profile = Singleton<UserData>::GetInstance();
  SetLabel(node_, "txtGold", profile->GetGolds());
  SetLabel(node_, "txtDiamond", profile->GetDiamonds());
  SetLabel(node_, "txtGrowthMaterial1", profile->GetGrowthMaterial1());
  SetLabel(node_, "txtGrowthMaterial2", profile->GetGrowthMaterial2());
}

engine::Vec2 RewardHeader::IconWorldPosition(const std::string& name) const {
  if (FlyTarget()) return FlyTarget()(name);
  const engine::Director* director = engine::Director::getInstance();
  const engine::Size size = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  // Without a target the name plays no part: a 720 x 1280 area at origin 0,0 gives (360, 1220).
  return {origin.x + size.width / 2, origin.y + size.height - 60.f};
}

void RewardHeader::SetMaker(Maker maker) { HeaderMaker() = std::move(maker); }

std::unique_ptr<RewardHeader> RewardHeader::Make() {
  // A maker that returns null falls back to the plain header too, so callers get an object either
  // way.
  std::unique_ptr<RewardHeader> made = HeaderMaker() ? HeaderMaker()() : nullptr;
  return made ? std::move(made) : std::make_unique<RewardHeader>();
}

void RewardHeader::SetFlyTarget(std::function<engine::Vec2(const std::string&)> target) {
  FlyTarget() = std::move(target);
}

// These are not PrizeType values: "Diamond" is 2 here and 0 there.
int RewardHeader::HintIndex(const std::string& name) {
  if (name == "GrowthMaterial1") return 0;
  if (name == "GrowthMaterial2") return 1;
  if (name == "Diamond") return 2;
  if (name == "Gold") return 3;
  return -1;
}
