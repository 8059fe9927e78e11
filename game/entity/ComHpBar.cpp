/*
 * Builds a hit-point bar from a layout and animates it by scaling clipping stencils, not the bar
 * pictures themselves. The constructor wraps "fg1" and "fg2" in clips; stencil2 then shows the
 * current value and stencil1 the expected one. Hit-point changes arrive through OnHpChanged,
 * become a percentage and go to SetPercent, which shrinks stencil2 over half a second while a
 * scheduled callback keeps the particle at its moving end. Parts the layout lacks stay null, so
 * code using them checks first.
 */
#include "entity/ComHpBar.h"

#include <algorithm>

#include "common/InformationBox.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "entity/NodeFind.h"

namespace {
constexpr const char* kFont = "studio/common/fonts/defualt.ttf";
constexpr const char* kParticleKey = "UpdatePsPos";

// Puts node under a clipping node that takes its place in its parent; the
// stencil covers the node's box, from its left edge, at full width.
engine::Node* WrapInClip(engine::Node* node, int z) {
  engine::Node* parent = node->getParent();
  if (parent == nullptr) return nullptr;
  const engine::Size size = node->getContentSize();
  // The box's lower left corner in the parent's space: with anchor x 0.5, width 200 and scale 1 it
  // lies 100 left of the node's position.
  const engine::Vec2 corner = node->getPosition() - engine::Vec2(node->getAnchorPoint().x * size.width * node->getScaleX(),
                                                                 node->getAnchorPoint().y * size.height * node->getScaleY());
  engine::DrawNode* stencil = engine::DrawNode::create();
  // The rectangle starts at the stencil's own origin, so scaling x pulls in the right edge while
  // the left edge stays put.
  stencil->drawSolidRect(engine::Vec2::ZERO,
                         engine::Vec2(size.width * node->getScaleX(), size.height * node->getScaleY()),
                         engine::Color4F(1.f, 1.f, 1.f, 1.f));
  stencil->setPosition(corner);
  engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
  // Holds the node across the move, since leaving the parent gives up the parent's reference
  // before the clip has taken its own.
  node->retain();
  node->removeFromParentAndCleanup(false);
  clip->addChild(node);
  node->release();
  parent->addChild(clip, z);
  // The stencil is returned, not the clip, because its x scale is what callers animate.
  return stencil;
}
}  // namespace

struct ComHpBar::Impl {
  engine::RefPtr<engine::Node> root;
  engine::RefPtr<engine::Node> layout;
  engine::RefPtr<engine::Node> fg1, fg2;
  engine::RefPtr<engine::Node> stencil1, stencil2;
  engine::RefPtr<engine::ParticleSystem> particle;
  engine::RefPtr<engine::Label> label;
  int percent = 100;

  void PlaceParticle() {
    if (!particle || !fg2 || !stencil2 || particle->getParent() == nullptr) return;
    const engine::Size size = fg2->getContentSize();
    // The moving end in fg2's own space: width 200 at scale 0.5 gives x = 100, at half the height.
    // The easing cannot push it left of 0.
    engine::Vec2 local(std::max(0.f, size.width * stencil2->getScaleX()), size.height * stencil2->getScaleY() / 2.f);
    // Goes through world space because the particle and fg2 have different parents once fg2 is
    // under its clip.
    particle->setPosition(particle->getParent()->convertToNodeSpace(fg2->convertToWorldSpace(local)));
    if (!particle->isActive()) particle->resetSystem();
  }
};

ComHpBar::ComHpBar() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.root = engine::create<engine::Node>();
  engine::Node* layout = engine::CSLoader::createNode(kLayout);
  if (layout == nullptr) {
    InformationBox::Show(std::string("Hit-point bar layout cannot be loaded: ") + kLayout);
  } else {
    d.layout = layout;
    layout->setScale(0.5f);
    d.root->addChild(layout, 10);
    d.fg1 = NodeFind::FindNodeByNameBfs(layout, "fg1");
    d.fg2 = NodeFind::FindNodeByNameBfs(layout, "fg2");
    d.particle = dynamic_cast<engine::ParticleSystem*>(NodeFind::FindNodeByNameBfs(layout, "Particle1"));
    if (!d.fg1 || !d.fg2) InformationBox::Show(std::string("Hit-point bar layout lacks fg1 or fg2: ") + kLayout);
    // The expected bar gets the higher z order, so it covers the current bar wherever both are
    // shown.
    if (d.fg1) d.stencil1 = WrapInClip(d.fg1.get(), 20);
    if (d.fg2) d.stencil2 = WrapInClip(d.fg2.get(), 10);
    if (d.particle) {
      // Leaves the particle system stopped until PlaceParticle restarts it during a bar change.
      d.particle->resetSystem();
      d.particle->stopSystem();
      d.particle->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
      d.particle->setLocalZOrder(30);
    }
  }
  d.label = engine::Label::createWithTTF("000/000", kFont, 22);
  d.label->enableOutline(engine::Color4B(0, 0, 0, 255), 2.f);
  d.label->setPosition(0.f, 25.f);
  d.label->setVisible(false);
  d.root->addChild(d.label.get());
}

ComHpBar::~ComHpBar() {
  if (impl_->root) {
    // The scheduled callback holds a raw pointer to Impl, so it must go before Impl does; the root
    // itself may live on if something else holds it.
    impl_->root->unschedule(kParticleKey);
    impl_->root->removeFromParentAndCleanup(true);
  }
}

void ComHpBar::OnAttached(Entity* owner) {
  Component::OnAttached(owner);
  if (owner != nullptr && impl_->root->getParent() != owner) {
    impl_->root->removeFromParentAndCleanup(false);
    owner->addChild(impl_->root.get(), 10);
  }
}

engine::Node* ComHpBar::GetBarNode() const { return impl_->root.get(); }
int ComHpBar::GetPercent() const { return impl_->percent; }
engine::Node* ComHpBar::GetCurrentStencil() const { return impl_->stencil2.get(); }
engine::Node* ComHpBar::GetExpectedStencil() const { return impl_->stencil1.get(); }
engine::ParticleSystem* ComHpBar::GetParticle() const { return impl_->particle.get(); }
engine::Label* ComHpBar::GetLabel() const { return impl_->label.get(); }

int ComHpBar::PercentOf(int hp, int hpMax) {
  if (hpMax <= 0) return 0;
  // Widened before multiplying, as hp * 100 could overflow an int. The division truncates: 50 of
  // 80 gives 62, and 1 of 300 gives 0.
  return std::clamp(static_cast<int>(static_cast<long long>(hp) * 100 / hpMax), 0, 100);
}

void ComHpBar::SetPercent(int percent) {
  Impl& d = *impl_;
  d.percent = std::clamp(percent, 0, 100);
  const float fraction = static_cast<float>(d.percent) / 100.f;
  if (d.stencil2) {
    Impl* impl = impl_.get();
    // Runs while the stencil shrinks, so the particle follows the eased scale and not the final
    // value.
    d.root->schedule([impl](float) { impl->PlaceParticle(); }, kParticleKey);
    // Stopping the earlier shrink also drops its closing callback, which would otherwise stop the
    // particle and unschedule the updates in the middle of this one.
    d.stencil2->stopActionByTag(kBarActionTag);
    engine::Node* root = d.root.get();
    auto* shrink = engine::Sequence::create(
        engine::EaseSineOut::create(engine::ScaleTo::create(0.5f, fraction, 1.f)), engine::CallFunc::create([impl, root] {
          if (impl->particle) impl->particle->stopSystem();
          root->unschedule(kParticleKey);
        }));
    shrink->setTag(kBarActionTag);
    d.stencil2->runAction(shrink);
  }
  // The expected bar lies in front, so a wider one would hide the shrink behind it. One that is
  // already shorter stays: expected 0.3 is kept when the current value becomes 0.5.
  if (d.stencil1 && d.stencil1->getScaleX() > fraction) {
    d.stencil1->stopActionByTag(kBarActionTag);
    d.stencil1->setScaleX(fraction);
  }
}

void ComHpBar::SetPercentExpected(int percent) {
  Impl& d = *impl_;
  if (!d.stencil1) return;
  const float fraction = static_cast<float>(std::clamp(percent, 0, 100)) / 100.f;
  // The preview touches only stencil1; the stored percent and the current bar keep their values.
  d.stencil1->stopActionByTag(kBarActionTag);
  auto* action = engine::EaseExponentialOut::create(engine::ScaleTo::create(0.2f, fraction, 1.f));
  action->setTag(kBarActionTag);
  d.stencil1->runAction(action);
}

void ComHpBar::ShowText() {
  engine::Label* label = impl_->label.get();
  label->setVisible(true);
  // Also cancels a HideText still running, whose Hide step would make the label vanish again.
  label->stopAllActions();
  label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.f)));
  label->runAction(engine::FadeTo::create(0.2f, 255));
}

void ComHpBar::HideText() {
  engine::Label* label = impl_->label.get();
  label->stopAllActions();
  label->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.f),
                                            engine::Hide::create()));
  // Runs beside the scale sequence above; both last 0.2 seconds and end hidden.
  label->runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 0), engine::Hide::create()));
}

void ComHpBar::SetText(const std::string& text) { impl_->label->setString(text); }

void ComHpBar::OnHpChanged(void* /*sender*/, void* data) {
  if (data == nullptr) return;
  const int* values = static_cast<const int*>(data);
  // For example, values 30 and 120 give 25 percent.
  SetPercent(PercentOf(values[0], values[1]));
}

void ComHpBar::Reset() {
  Impl& d = *impl_;
  // Unscheduled by hand because stopping the stencil's actions below also discards the callback
  // that would have done it.
  d.root->unschedule(kParticleKey);
  for (engine::Node* stencil : {d.stencil1.get(), d.stencil2.get()}) {
    if (stencil == nullptr) continue;
    stencil->stopAllActions();
    stencil->setScale(1.f, 1.f);
  }
  if (d.particle) d.particle->stopSystem();
  d.label->stopAllActions();
  d.label->setVisible(false);
  d.percent = 100;
}
