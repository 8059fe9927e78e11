/*
 * Plays skeleton clips and sets skins by translating logical names through two mappings. Play
 * replaces track 0, AddAnimation queues behind it, and both are refused once PlayDying has set the
 * dying flag. That flag lasts until the death clip completes or ClearListeners cancels it. State
 * sits in a shared Impl so that the completion listener can tell whether the component still
 * exists.
 */
#include "entity/ComSkeletonAnimation.h"

#include "entity/AnimationPlayers.h"

struct ComSkeletonAnimation::Impl {
  ComSkeletonAnimation* self = nullptr;
  engine::RefPtr<engine::SkeletonAnimation> node;
  Mapping mapping;
  Mapping skins;
  bool dying = false;
};

ComSkeletonAnimation::ComSkeletonAnimation() : impl_(std::make_shared<Impl>()) { impl_->self = this; }
ComSkeletonAnimation::~ComSkeletonAnimation() {
  // The skeleton node may be held elsewhere and outlive the component, so its listeners are
  // removed here.
  if (impl_->node) impl_->node->clearListeners();
}

void ComSkeletonAnimation::OnAttached(Entity* owner) {
  Component::OnAttached(owner);
  // A skeleton set before there was an owner could not be parented then, so setting it again does
  // that now.
  SetSkeletonAnimation(impl_->node.get());
}

void ComSkeletonAnimation::SetSkeletonAnimation(engine::SkeletonAnimation* node) {
  impl_->node = node;
  if (owner_ != nullptr && node != nullptr && node->getParent() != owner_) {
    node->removeFromParentAndCleanup(false);
    owner_->addChild(node, 0);
  }
}

engine::SkeletonAnimation* ComSkeletonAnimation::GetSkeletonAnimation() const { return impl_->node.get(); }
const ComSkeletonAnimation::Mapping& ComSkeletonAnimation::GetMapping() const { return impl_->mapping; }
void ComSkeletonAnimation::SetMapping(const Mapping& mapping) { impl_->mapping = mapping; }
void ComSkeletonAnimation::SetSkinsMapping(const Mapping& mapping) { impl_->skins = mapping; }

bool ComSkeletonAnimation::Play(const std::string& name, bool loop) {
  if (!impl_->node || impl_->dying) return false;
  auto it = impl_->mapping.find(name);
  if (it == impl_->mapping.end()) return false;
  return impl_->node->setAnimation(0, it->second, loop) != nullptr;
}

void ComSkeletonAnimation::AddAnimation(const std::string& name, bool loop) {
  if (!impl_->node || impl_->dying) return;
  auto it = impl_->mapping.find(name);
  if (it == impl_->mapping.end()) return;
  impl_->node->addAnimation(0, it->second, loop, 0.f);
}

bool ComSkeletonAnimation::SetSkin(const std::string& skin) {
  if (!impl_->node) return false;
  std::string name = skin;
  // An empty skin name bypasses the mapping and goes to the skeleton unchanged.
  if (!skin.empty()) {
    auto it = impl_->skins.find(skin);
    if (it == impl_->skins.end()) return false;
    name = it->second;
  }
  return impl_->node->setSkin(name);
}

void ComSkeletonAnimation::ClearListeners() {
  // A cancelled death never calls its onEnd, and Play works again afterwards.
  impl_->dying = false;
  if (impl_->node) impl_->node->clearListeners();
}

bool ComSkeletonAnimation::PlayDying(std::function<void()> onEnd) {
  if (!impl_->node) return false;
  auto it = impl_->mapping.find("Die");
  if (it == impl_->mapping.end()) return false;
  // After the clip that plays now (the hit that killed), unless that clip
  // loops: then whatever was queued behind it (an idle per earlier hit)
  // would hold the death back for cycles, so the death starts at once.
  engine::TrackEntry* current = impl_->node->getCurrent(0);
  engine::TrackEntry* entry = current == nullptr || current->getLoop()
                                  ? impl_->node->setAnimation(0, it->second, false)
                                  : impl_->node->addAnimation(0, it->second, false, 0.f);
  // The flag is still unset here, so a failed start does not block later clips.
  if (entry == nullptr) return false;
  impl_->dying = true;
  // A weak pointer, because the listener belongs to the skeleton and a shared one would keep Impl
  // alive through it.
  std::weak_ptr<Impl> weak = impl_;
  impl_->node->setTrackCompleteListener(entry, [weak, onEnd](engine::TrackEntry*) {
    auto impl = weak.lock();
    if (!impl || !impl->dying) return;
    // Cleared before onEnd, which may remove the entity and this component with it; nothing of the
    // component is touched after the call.
    impl->dying = false;
    if (onEnd) onEnd();
  });
  return true;
}

bool ComSkeletonAnimation::IsPlayingDying() const { return impl_->dying; }
