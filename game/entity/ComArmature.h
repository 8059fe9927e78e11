#pragma once
// The entity's body as an armature animation. Game code plays logical clip
// names ("Idle", "Hint", "Die", "Hp2", ...) that the name mapping turns
// into the armature's movements; an unmapped name plays nothing.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "entity/Entity.h"

namespace engine {
class Armature;
}

class ComArmature : public Component {
 public:
  using LoopType = int;
  static constexpr LoopType kLoopDefault = -1;  // as authored
  static constexpr LoopType kLoopOnce = 0;
  static constexpr LoopType kLoopForever = 1;
  using Mapping = std::unordered_map<std::string, std::string>;

  ComArmature();
  ~ComArmature() override;
  void OnAttached(Entity* owner) override;
  // Becomes the main armature (retained for the component's life).
  void SetArmatureMain(engine::Armature* armature);
  // Puts the main armature under the owner once both exist.
  virtual bool AddArmatures();
  engine::Armature* GetArmatureMain() const;
  engine::Node* GetArmatureMainNode() const;
  const Mapping& GetMapping() const;
  void SetMapping(const Mapping& mapping);

  // Plays a logical clip, dropping anything queued. False when unmapped, or
  // when it is current and not forced. Refused while the death clip plays.
  bool Play(const std::string& name, LoopType loop, bool force);
  // Play(first) then Play(then), both unforced. Where `then` is sure to cut
  // `first` off at once, only `then` is played (first's start reaches no
  // one: its movement event is ignored, no frame callback is set).
  bool PlayThrough(const std::string& first, const std::string& then, LoopType loop);
  // Queues a logical clip for when the current one completes; the queued
  // play drops whatever else is queued.
  bool AddAnimation(const std::string& name, LoopType loop);
  size_t GetQueueSize() const;
  // Plays an asset clip on any armature.
  static bool Play(engine::Armature* armature, const std::string& clip, LoopType loop, bool force);

  // The death clip: "Die" once, then onEnd when it completes; no other clip
  // can cut it short. False (nothing played) when "Die" is not mapped.
  bool PlayDying(std::function<void()> onEnd);
  bool IsPlayingDying() const;
  void ClearDying();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
