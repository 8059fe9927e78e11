/*
 * Plays logical clips on whichever animation component an entity has and works out their length
 * from the animation data. Each function looks for a skeleton first and tries an armature only
 * when there is none. Play starts the clip, then asks Duration how long it lasts.
 */
#include "combat/AttackClip.h"

#include <utility>

#include "entity/AnimationPlayers.h"
#include "entity/ComArmature.h"
#include "entity/ComSkeletonAnimation.h"
#include "entity/Entity.h"

float AttackClip::Duration(Entity* entity, const std::string& clip) {
  if (entity == nullptr) return 0.f;
  if (auto* skeleton = entity->FindComponent<ComSkeletonAnimation>()) {
    engine::SkeletonAnimation* node = skeleton->GetSkeletonAnimation();
    auto it = skeleton->GetMapping().find(clip);
    // A skeleton without this clip ends the search with 0; the armature is not tried as a
    // fallback.
    if (node == nullptr || it == skeleton->GetMapping().end()) return 0.f;
    const engine::SkeletonAnimationData* data = node->findAnimation(it->second);
    return data != nullptr ? data->duration : 0.f;
  }
  if (auto* armature = entity->FindComponent<ComArmature>()) {
    engine::Armature* body = armature->GetArmatureMain();
    auto it = armature->GetMapping().find(clip);
    if (body == nullptr || body->getAnimation() == nullptr || it == armature->GetMapping().end()) return 0.f;
    const engine::MovementData* movement = std::as_const(*body->getAnimation()).getAnimationData()->getMovement(it->second);
    // The armature's duration is a frame count, taken at 60 frames per second: 90 frames make 1.5
    // seconds.
    return movement != nullptr ? static_cast<float>(movement->duration) / 60.f : 0.f;
  }
  return 0.f;
}

float AttackClip::Play(Entity* entity, const std::string& clip, bool loop) {
  if (entity == nullptr) return 0.f;
  bool played = false;
  if (auto* skeleton = entity->FindComponent<ComSkeletonAnimation>()) {
    played = skeleton->Play(clip, loop);
  } else if (auto* armature = entity->FindComponent<ComArmature>()) {
    played = armature->Play(clip, loop ? ComArmature::kLoopForever : ComArmature::kLoopOnce, true);
  }
  // A looping clip reports the length of one pass. A clip that started but has no known length
  // also gives 0.
  return played ? Duration(entity, clip) : 0.f;
}

// Reports neither success nor length; a caller that must time the queued clip can ask Duration.
void AttackClip::Queue(Entity* entity, const std::string& clip, bool loop) {
  if (entity == nullptr) return;
  if (auto* skeleton = entity->FindComponent<ComSkeletonAnimation>()) {
    skeleton->AddAnimation(clip, loop);
  } else if (auto* armature = entity->FindComponent<ComArmature>()) {
    armature->AddAnimation(clip, loop ? ComArmature::kLoopForever : ComArmature::kLoopOnce);
  }
}
