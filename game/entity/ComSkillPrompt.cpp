/*
 * Shows a skill icon under two radial covers, one for the charge reached and one for the charge
 * expected. SetIconSprite builds the icon and both covers together, and the progress setters then
 * change only the covers' percentages. Show and Hide fade the whole tree under the root node. Each
 * instance registers itself in a shared set for its lifetime, which lets HideAll reach every
 * prompt that has an owner.
 */
#include "entity/ComSkillPrompt.h"

#include <algorithm>
#include <set>

#include "entity/ComSkillable.h"
#include "entity/FadePool.h"
#include "engine/Action.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "entity/NodeTraversal.h"

namespace {
// Never destroyed: cached roles may outlive every other static at exit.
std::set<ComSkillPrompt*>& LivePrompts() {
  static auto* prompts = new std::set<ComSkillPrompt*>();
  return *prompts;
}
}  // namespace

struct ComSkillPrompt::Impl {
  engine::RefPtr<engine::Node> root;
  engine::RefPtr<engine::Sprite> icon;
  engine::RefPtr<engine::ProgressTimer> charge;
  engine::RefPtr<engine::ProgressTimer> expected;
  int progress = 0;
  // The prompt fades in at every step of a connection.
  FadePool fades;

  void FadeTree(unsigned char opacity, bool show) {
    NodeTraversal::TraverseAll(root.get(), [this, opacity, show](engine::Node* node) {
      // Stops a fade still running from an earlier call, so two fades never compete for the
      // opacity.
      node->stopAllActions();
      // Only showing touches visibility; hiding fades to opacity 0 and leaves the nodes visible.
      if (show) node->setVisible(true);
      if (engine::FadeTo* fade = fades.Make(0.2f, opacity)) node->runAction(fade);
    });
  }

  engine::ProgressTimer* MakeCover(const engine::Color3B& tint, int z, float percent) {
    engine::Sprite* picture = engine::Sprite::create();
    // The cover borrows the icon's frame, scale and position to lie exactly over it, so the icon
    // must be set first.
    picture->setSpriteFrameFrom(icon.get());
    engine::ProgressTimer* cover = engine::ProgressTimer::create(picture);
    cover->setType(engine::ProgressTimer::Type::RADIAL);
    cover->setReverseDirection(true);
    cover->setColor(tint);
    cover->setScale(icon->getScaleX(), icon->getScaleY());
    cover->setPosition(icon->getPosition());
    cover->setPercentage(percent);
    root->addChild(cover, z);
    return cover;
  }
};

ComSkillPrompt::ComSkillPrompt() : impl_(std::make_unique<Impl>()) {
  impl_->root = engine::create<engine::Node>();
  LivePrompts().insert(this);
}

ComSkillPrompt::~ComSkillPrompt() {
  // Unregistered here so that HideAll never meets a destroyed prompt.
  LivePrompts().erase(this);
  if (impl_->root) impl_->root->removeFromParentAndCleanup(true);
}

void ComSkillPrompt::OnAttached(Entity* owner) {
  Component::OnAttached(owner);
  if (owner != nullptr && impl_->root && impl_->root->getParent() != owner) {
    impl_->root->removeFromParentAndCleanup(false);
    owner->addChild(impl_->root.get());
  }
}

engine::Node* ComSkillPrompt::GetRootNode() const { return impl_->root.get(); }
engine::Sprite* ComSkillPrompt::GetIconSprite() const { return impl_->icon.get(); }
engine::ProgressTimer* ComSkillPrompt::GetChargeCover() const { return impl_->charge.get(); }
engine::ProgressTimer* ComSkillPrompt::GetExpectedCover() const { return impl_->expected.get(); }
int ComSkillPrompt::GetProgress() const { return impl_->progress; }

int ComSkillPrompt::CoverPercent(int value, int total) {
  if (total <= 0) return 0;
  // The cover shrinks as charge grows: 3 of 8 gives 100 - 37 = 63, and 10 of 8 gives -25, clamped
  // to 0.
  return std::clamp(100 - value * 100 / total, 0, 100);
}

void ComSkillPrompt::SetIconSprite(engine::Sprite* sprite) {
  if (sprite == nullptr) return;
  // The covers carry the old icon's picture, so they are replaced along with it.
  for (auto* old : {static_cast<engine::Node*>(impl_->icon.get()), static_cast<engine::Node*>(impl_->charge.get()),
                    static_cast<engine::Node*>(impl_->expected.get())})
    if (old != nullptr) old->removeFromParentAndCleanup(true);
  impl_->icon = sprite;
  impl_->root->addChild(sprite);
  // The starting percentages hold until progress is set; ComGrade calls RefreshProgress right
  // after changing the icon, which corrects the charge cover.
  impl_->charge = impl_->MakeCover(engine::Color3B(153, 153, 153), 2, 70.f);
  impl_->expected = impl_->MakeCover(engine::Color3B(76, 76, 76), 3, 30.f);
}

void ComSkillPrompt::SetProgress(int value, int total) {
  // The raw value is stored even when there is no icon and therefore no cover yet.
  impl_->progress = value;
  if (impl_->charge) impl_->charge->setPercentage(static_cast<float>(CoverPercent(value, total)));
}

void ComSkillPrompt::SetProgressExpected(int value, int total) {
  if (impl_->expected) impl_->expected->setPercentage(static_cast<float>(CoverPercent(value, total)));
}

void ComSkillPrompt::RefreshProgress() {
  auto* skillable = owner_ != nullptr ? owner_->FindComponent<ComSkillable>() : nullptr;
  // Without a ComSkillable the last progress stays as it was.
  if (skillable != nullptr) SetProgress(skillable->charge, skillable->need);
}

void ComSkillPrompt::Show() { impl_->FadeTree(255, true); }

void ComSkillPrompt::Hide() { impl_->FadeTree(0, false); }

void ComSkillPrompt::HideAll() {
  for (ComSkillPrompt* prompt : LivePrompts())
    if (prompt->GetOwner() != nullptr) prompt->Hide();
}
