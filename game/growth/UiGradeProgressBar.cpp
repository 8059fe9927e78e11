/*
 * Turns a grade into the width of a coloured bar by measuring world positions between the first
 * and last grade stations. Init measures the scale once, SetColor chooses the bar to work on, and
 * SetGrade or SetGradeAnimately then resizes it. SetColor has to come first, because without a
 * current bar a grade change reaches only the stations. The stations are kept in step through the
 * same calls.
 */
#include "growth/UiGradeProgressBar.h"

#include <cmath>

#include "growth/GrowthUiHelper.h"
#include "growth/ResizeContentAnimation.h"

const std::vector<std::string>& UiGradeProgressBar::Colours() {
  static const std::vector<std::string> colours{"Red", "Green", "Blue", "Yellow", "Purple"};
  return colours;
}

// Without station 1 or 20 there is nothing to measure, so this returns false with the unit length
// still 0. If only a middle station is missing it also returns false, but the bar's measurements
// are complete.
bool UiGradeProgressBar::Init(engine::Node* detailRoot) {
  root_ = GrowthUiHelper::Find(detailRoot, "GradeBar");
  if (!root_) return false;
  InitClipping();
  const bool stations = stations_.Init(root_.get());
  engine::Node* first = stations_.GetStationNode(1);
  engine::Node* last = stations_.GetStationNode(20);
  if (first == nullptr || last == nullptr) return false;
  // Both positions are world coordinates taken once, so later width calculations need the window
  // placed and scaled as it is now.
  station1_ = GrowthUiHelper::WorldPosition(first);
  const engine::Vec2 end = GrowthUiHelper::WorldPosition(last);
  unitLength_ = std::hypot(end.x - station1_.x, end.y - station1_.y) / 20.f;
  return stations;
}

void UiGradeProgressBar::InitClipping() {
  engine::Node* progress = GrowthUiHelper::Find(root_.get(), "Progress");
  if (progress == nullptr) return;
  engine::RefPtr<engine::Node> stencil = GrowthUiHelper::Find(progress, "ClippingStencil");
  // The local reference holds the stencil while it has no parent, until the clipping node takes it
  // over.
  if (stencil) stencil->removeFromParentAndCleanup(false);
  clipping_ = engine::ClippingNode::create();
  if (!clipping_) return;
  if (stencil) clipping_->setStencil(stencil.get());
  clipping_->setAlphaThreshold(0.f);
  progress->addChild(clipping_.get(), -1);
  for (const std::string& colour : Colours()) {
    engine::RefPtr<engine::Node> bar = GrowthUiHelper::Find(progress, "GradeBar" + colour);
    if (!bar) continue;
    // Keep its place on screen while it changes parent.
    const engine::Vec2 world = GrowthUiHelper::WorldPosition(bar.get());
    bar->removeFromParentAndCleanup(false);
    clipping_->addChild(bar.get());
    bar->setPosition(clipping_->convertToNodeSpace(world));
    bar->setVisible(false);
    bars_[colour] = bar;
  }
}

engine::Node* UiGradeProgressBar::GetBar(const std::string& colour) const {
  auto it = bars_.find(colour);
  return it == bars_.end() ? nullptr : it->second.get();
}

// A colour without a bar, including an empty one, hides all bars and leaves no current bar.
void UiGradeProgressBar::SetColor(const std::string& colour) {
  for (auto& [name, bar] : bars_) bar->setVisible(false);
  current_ = GetBar(colour);
  if (current_) current_->setVisible(true);
  stations_.SetColor(colour);
}

float UiGradeProgressBar::GetBarEndWorldX() const {
  if (!current_) return 0.f;
  return current_->convertToWorldSpace(engine::Vec2(current_->getContentSize().width, 0.f)).x;
}

// Works out where the right end should be and adds the distance still to go to the present width.
// With station 1 at x 100 and station 20 at x 500, a unit is 20; grade 5 means 7 units, so the
// target is 240, and a bar ending at 160 grows by 80. A world distance is added to a local width,
// so this holds only while the bar is drawn at scale 1.
engine::Size UiGradeProgressBar::GetBarContentSizeByGrade(int grade) const {
  if (!current_) return engine::Size();
  const int units = grade == 20 ? 27 : grade + 2;
  const float target = station1_.x + static_cast<float>(units) * unitLength_;
  engine::Size size = current_->getContentSize();
  size.width += target - GetBarEndWorldX();
  if (size.width < 0.f) size.width = 0.f;
  return size;
}

void UiGradeProgressBar::SetGrade(int grade) {
  stations_.SetGrade(grade);
  if (!current_) return;
  // A resize still running from SetGradeAnimately would overwrite the width set here.
  current_->unschedule(ResizeContentAnimation::kScheduleKey);
  current_->setContentSize(GetBarContentSizeByGrade(grade));
}

void UiGradeProgressBar::SetGradeAnimately(int grade) {
  stations_.SetGradeAnimately(grade);
  if (!current_) return;
  ResizeContentAnimation::Start(current_.get(), 0.5f, GetBarContentSizeByGrade(grade), nullptr);
}
