#pragma once
// The scene change every screen uses: a covering animation from a layout
// file closes over the old scene ("Close"), an empty scene stands in while
// the old one goes away, the new scene is made and the cover opens over it
// ("Open") and is removed. The cover stays on top (z 99999) throughout.
#include <functional>
#include <string>

namespace engine {
class ActionTimeline;
class Node;
class Scene;
}  // namespace engine

// The scene creator receives a pointer to a scene pointer and stores the
// newly created scene there (null: it could not make one).
using SceneCreator = std::function<void(engine::Scene** scene)>;

struct SceneTransitionParam {
  engine::Node* node = nullptr;
  engine::ActionTimeline* timeline = nullptr;
  SceneCreator creator;
};

class SceneTransition {
 public:
  static constexpr const char* kChangeSceneCsb = "studio/animations/miscellaneous/change_scene/change_scene.csb";
  static constexpr int kCoverZ = 99999;

  // The cover, or null when the scene changed (or will) without one: with
  // no running scene, or when the layout or its "Close"/"Open" clips are
  // missing (reported to InformationBox). An empty creator is refused with
  // a log line. A second call while the cover is closing, or while the old
  // scene is being replaced, is ignored (null); once the new scene stands,
  // a new change takes the opening cover off first, so covers never double.
  static engine::Node* TransitByCsb(const std::string& csbFile, SceneCreator creator);
  // The same with the game's change-scene cover and a creator returning the
  // scene.
  static engine::Node* TransitTo(const std::function<engine::Scene*()>& make);

  // A change is under way (cover closing, or the old scene being replaced).
  static bool IsChanging();
  // A cover is on screen (also while it opens over the new scene).
  static bool IsCovered();
  // The cover on screen, or null.
  static engine::Node* GetCover();
  // Forgets the running change without touching the scenes (tests).
  static void Reset();
};
