/*
 * Binds one role place of the layout to its nodes and switches its look between owned, not owned
 * and empty. Init must come first, as the other methods work on the nodes it found and skip those
 * that are absent. The mounted role is held by plain pointer, so Forget has to be called when it
 * is taken off the mount.
 */
#include "growth/RoleLoc.h"

#include "engine/CSLoader.h"
#include "entity/Entity.h"
#include "growth/GrowthUiHelper.h"
#include "growth/UiGradeProgressBar.h"

bool RoleLoc::Init(engine::Node* location) {
  node_ = location;
  if (!node_) return false;
  txtGrade_ = GrowthUiHelper::Find(location, "txtGrade");
  txtName_ = GrowthUiHelper::Find(location, "txtName");
  clickRegion_ = GrowthUiHelper::Find(location, "ClickRegion");
  hint_ = GrowthUiHelper::Find(location, "Hint");
  placeholder_ = GrowthUiHelper::Find(location, "PlayerRolePlaceholder");
  mount_ = GrowthUiHelper::Find(location, "PlayerRoleLoc");
  bgEnabled_ = GrowthUiHelper::Find(location, "BgEnabled");
  bgDisabled_ = GrowthUiHelper::Find(location, "BgDisabled");
  marks_.clear();
  for (const std::string& colour : UiGradeProgressBar::Colours()) {
    // Colour marks are taken from the direct children only, unlike the other nodes, which are
    // searched at any depth.
    if (engine::Node* mark = location->getChildByName(colour)) marks_[colour] = mark;
  }
  GrowthUiHelper::SetText(txtGrade_.get(), "");
  GrowthUiHelper::SetText(txtName_.get(), "");
  if (placeholder_) {
    placeholderTimeline_ = engine::CSLoader::createTimeline(kPlaceholderLayout);
    // Only attaches the timeline; the scene plays its "Show" when an empty place is tapped.
    if (placeholderTimeline_) placeholder_->runAction(placeholderTimeline_.get());
  }
  // A place needs somewhere to tap and somewhere to stand; the other nodes are optional.
  return clickRegion_ && mount_;
}

engine::Node* RoleLoc::GetColorMark(const std::string& colour) const {
  auto it = marks_.find(colour);
  return it == marks_.end() ? nullptr : it->second.get();
}

void RoleLoc::ShowEnabled(bool enabled) {
  if (bgEnabled_) bgEnabled_->setVisible(enabled);
  if (bgDisabled_) bgDisabled_->setVisible(!enabled);
  // Disabling also hides the colour marks, but enabling does not bring them back: that takes
  // ShowColor.
  if (!enabled) {
    for (auto& [colour, mark] : marks_) mark->setVisible(false);
  }
}

void RoleLoc::ShowColor(const std::string& colour) {
  for (auto& [name, mark] : marks_) mark->setVisible(name == colour);
}

void RoleLoc::MountRole(Entity* role) {
  if (role == nullptr || !mount_) return;
  // A node can have one parent only, so the role leaves its old one first; no cleanup, so its
  // actions and schedules survive.
  if (role->getParent() != nullptr) role->removeFromParentAndCleanup(false);
  role->setName("Role");
  mount_->addChild(role, 0);
  role->setPosition(0.f, 0.f);
  role_ = role;
}

engine::Rect RoleLoc::GetWorldRegion() const {
  if (!clickRegion_) return engine::Rect();
  engine::Rect box = clickRegion_->getBoundingBox();
  if (engine::Node* parent = clickRegion_->getParent()) {
    // Converting two opposite corners carries the parent's scale into the size: a 100 x 50 box
    // under a parent scaled by 2 becomes 200 x 100.
    const engine::Vec2 origin = parent->convertToWorldSpace(box.origin);
    const engine::Vec2 corner = parent->convertToWorldSpace(engine::Vec2(box.origin.x + box.size.width,
                                                                         box.origin.y + box.size.height));
    box = engine::Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y);
  }
  return box;
}
