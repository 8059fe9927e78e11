/*
 * Cross-fades the children of "Fade" so that the background shown follows the page nearest the
 * screen centre. Init schedules a per-frame check that picks the page by distance and hands its
 * index to Switch, which fades that background in on top and makes it current when the fade ends.
 * SetCurSelIdx makes the same change at once, with no fade.
 */
#include "growth/CtrlGradualFade.h"

#include <cmath>
#include <limits>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ui/ScrollView.h"
#include "growth/GrowthUiHelper.h"

// Its schedule and fades call back into this object.
CtrlGradualFade::~CtrlGradualFade() {
  if (fade_) fade_->unschedule(kScheduleKey);
  for (auto& b : backgrounds_) b->stopAllActions();
}

bool CtrlGradualFade::Init(engine::Node* root) {
  fade_ = GrowthUiHelper::Find(root, "Fade");
  backgrounds_.clear();
  if (!fade_) return false;
  for (engine::Node* child : fade_->getChildren()) backgrounds_.emplace_back(child);
  const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  centre_ = engine::Vec2(visible.width / 2.f, visible.height / 2.f);
  fade_->schedule([this](float dt) { updateFade2(dt); }, kScheduleKey);
  return true;
}

engine::Node* CtrlGradualFade::GetBackground(int index) const {
  if (index < 0 || index >= static_cast<int>(backgrounds_.size())) return nullptr;
  return backgrounds_[static_cast<size_t>(index)].get();
}

void CtrlGradualFade::AllToZero() {
  for (auto& b : backgrounds_) b->setLocalZOrder(0);
}

void CtrlGradualFade::SetCurSelIdx(int index) {
  AllToZero();
  current_ = GetBackground(index);
  if (current_) {
    current_->stopAllActions();
    current_->setOpacity(255);
    current_->setLocalZOrder(1);
  }
  pending_ = nullptr;
}

int CtrlGradualFade::NearestPage() const {
  if (pageView_ == nullptr) return -1;
  int best = -1;
  long bestDistance = std::numeric_limits<long>::max();
  const auto& pages = pageView_->getPages();
  for (size_t i = 0; i < pages.size(); ++i) {
    const engine::Size size = pages[i]->getContentSize();
    const float x = pages[i]->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)).x;
    // The cast drops the fraction, so 100.2 and 100.9 tie at 100, and the strict comparison below
    // keeps the earlier page.
    const long distance = static_cast<long>(std::fabs(x - centre_.x));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void CtrlGradualFade::updateFade2(float) {
  const int page = NearestPage();
  if (page >= 0) Switch(page);
}

void CtrlGradualFade::Switch(int index) {
  engine::RefPtr<engine::Node> b = GetBackground(index);
  // The check repeats while the same page stays nearest; without the pending test the fade would
  // restart from opacity 0 on each frame.
  if (!b || b == current_ || b == pending_) return;
  // An interrupted fade stops at the opacity it had reached and stays just beneath the new one.
  // Its end callback is dropped too, so current_ still names the older background.
  if (pending_) {
    AllToZero();
    pending_->stopAllActions();
    pending_->setLocalZOrder(1);
  }
  pending_ = b;
  b->stopAllActions();
  b->setOpacity(0);
  b->setLocalZOrder(2);
  engine::Node* raw = b.get();
  b->runAction(engine::Sequence::create(engine::FadeTo::create(0.5f, 255), engine::CallFunc::create([this, raw] {
                                          AllToZero();
                                          raw->setLocalZOrder(1);
                                          current_ = raw;
                                          pending_ = nullptr;
                                        })));
}
