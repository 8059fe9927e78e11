#pragma once
// The engine's armature, skeleton and layout players as this module uses
// them. Until the engine ships a player, a stand-in that plays nothing keeps
// the module building; the real headers take over as soon as they exist.
#include <functional>
#include <string>

#include "engine/AnimationData.h"
#include "engine/Node.h"
#include "engine/Timeline.h"

#if __has_include("engine/Armature.h")
#include "engine/Armature.h"
#else
namespace engine {
enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };
class Armature;
class ArmatureAnimation {
 public:
  const MovementData* getMovementData(const std::string&) const { return nullptr; }
  std::string getCurrentMovementID() const { return {}; }
  void play(const std::string&, int, int) {}
  void setMovementEventCallFunc(std::function<void(Armature*, MovementEventType, const std::string&)>) {}
};
class Armature : public Node {
 public:
  static Armature* create(const std::string&) { return nullptr; }
  ArmatureAnimation* getAnimation() { return nullptr; }
};
}  // namespace engine
#endif

#if __has_include("engine/Skeleton.h")
#include "engine/Skeleton.h"
#else
namespace engine {
struct TrackEntry {};
class SkeletonAnimation : public Node {
 public:
  TrackEntry* setAnimation(int, const std::string&, bool) { return nullptr; }
  TrackEntry* addAnimation(int, const std::string&, bool, float) { return nullptr; }
  bool setSkin(const std::string&) { return false; }
  void clearListeners() {}
  void setTrackCompleteListener(TrackEntry*, std::function<void(TrackEntry*)>) {}
};
}  // namespace engine
#endif

#if __has_include("engine/CSLoader.h")
#include "engine/CSLoader.h"
#else
namespace engine {
class CSLoader {
 public:
  static Node* createNode(const std::string&) { return nullptr; }
  static ActionTimeline* createTimeline(const std::string&) { return nullptr; }
};
}  // namespace engine
#endif
