#pragma once
// The entity's body as a skeleton animation (tracks, mixes, skins), played
// through logical clip and skin names.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "entity/Entity.h"

namespace engine {
class SkeletonAnimation;
}

class ComSkeletonAnimation : public Component {
 public:
  using Mapping = std::unordered_map<std::string, std::string>;

  ComSkeletonAnimation();
  ~ComSkeletonAnimation() override;
  void OnAttached(Entity* owner) override;
  void SetSkeletonAnimation(engine::SkeletonAnimation* node);
  engine::SkeletonAnimation* GetSkeletonAnimation() const;
  const Mapping& GetMapping() const;
  void SetMapping(const Mapping& mapping);
  void SetSkinsMapping(const Mapping& mapping);

  // Track 0, replacing what plays there. Refused while the death clip plays.
  bool Play(const std::string& name, bool loop);
  void AddAnimation(const std::string& name, bool loop);
  bool SetSkin(const std::string& skin);
  // Drops every listener on the skeleton (and a pending death).
  void ClearListeners();
  // Plays "Die" once on track 0, after the clip playing now unless that one
  // loops, and calls onEnd when it completes. False when "Die" is not
  // mapped or cannot be played.
  bool PlayDying(std::function<void()> onEnd);
  bool IsPlayingDying() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};
