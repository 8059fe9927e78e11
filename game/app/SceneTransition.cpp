/*
 * Runs one scene change at a time as a chain of callbacks over a single shared state. TransitByCsb
 * puts the cover on the running scene and plays "Close"; the end of that clip swaps in an empty
 * scene, whose own action then makes the real scene, moves the cover there and has "Open" played,
 * whose end removes the cover. The phase says which step may come next, and the generation number
 * ties a callback to the change that started it. Without a running scene or a usable cover,
 * ChangeNow makes the change at once.
 */
#include "app/SceneTransition.h"

#include <memory>

#include "app/UiBaseWindow.h"
#include "common/InformationBox.h"
#include "engine/Action.h"
#include "engine/CSLoader.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Timeline.h"

namespace {

enum class Phase { Idle, Closing, Middle, Opening };

struct Running {
  Phase phase = Phase::Idle;
  engine::RefPtr<engine::Node> cover;
  engine::RefPtr<engine::ActionTimeline> timeline;
  SceneCreator creator;
  // Raised for each covered change and by Reset; a callback holding an older number does nothing.
  unsigned generation = 0;
};

Running& Current() {
  static Running running;
  return running;
}

void MoveCover(engine::Node* cover, engine::Scene* into) {
  // Kept alive across the move; its timeline goes with it.
  engine::RefPtr<engine::Node> keep(cover);
  // false leaves the cover's actions in place, so the timeline can still play "Open" in the next
  // scene.
  cover->removeFromParent(false);
  into->addChild(cover, SceneTransition::kCoverZ);
}

// The phase goes back to Idle, which also makes callbacks still pending from this change do
// nothing.
void TakeCoverOff() {
  Running& r = Current();
  if (r.cover) r.cover->removeFromParent(true);
  r.cover = nullptr;
  r.timeline = nullptr;
  r.creator = nullptr;
  r.phase = Phase::Idle;
}

bool ChangeNow(const SceneCreator& creator) {
  engine::Scene* scene = nullptr;
  creator(&scene);
  // Checked before windows are closed or the scene is replaced, so a creator that makes nothing
  // leaves the old scene running.
  if (scene == nullptr) {
    engine::logError("app", "scene change refused: the scene creator made no scene");
    return false;
  }
  engine::Director* director = engine::Director::getInstance();
  UiBaseWindow::CloseWindowsIn(director->getRunningScene());
  director->replaceScene(scene);
  return true;
}

void OnLoadFinishMiddleScene(unsigned generation) {
  Running& r = Current();
  if (r.generation != generation || r.phase != Phase::Middle) return;
  engine::Scene* scene = nullptr;
  if (r.creator) r.creator(&scene);
  if (scene == nullptr) {
    // The empty scene stays; the cover opens over it rather than hang.
    engine::logError("app", "scene change: the scene creator made no scene");
    r.phase = Phase::Opening;
    if (r.timeline && !r.timeline->play("Open", false)) TakeCoverOff();
    return;
  }
  engine::Director::getInstance()->replaceScene(scene);
  MoveCover(r.cover.get(), scene);
  r.phase = Phase::Opening;
  r.creator = nullptr;
  // On a later frame, once the new scene runs.
  scene->runAction(engine::CallFunc::create([generation] {
    Running& now = Current();
    if (now.generation != generation || now.phase != Phase::Opening || !now.timeline) return;
    if (!now.timeline->play("Open", false)) TakeCoverOff();
  }));
}

void OnFinishPlayClose(unsigned generation) {
  Running& r = Current();
  if (r.generation != generation || r.phase != Phase::Closing) return;
  r.phase = Phase::Middle;
  engine::Scene* empty = engine::create<engine::Scene>();
  if (empty == nullptr) {
    TakeCoverOff();
    return;
  }
  empty->setName("SceneTransitionMiddle");
  // Windows are closed while their scene is still the running one.
  UiBaseWindow::CloseWindowsIn(engine::Director::getInstance()->getRunningScene());
  engine::Director::getInstance()->replaceScene(empty);
  MoveCover(r.cover.get(), empty);
  // Runs on a later frame, after the old scene is gone.
  empty->runAction(engine::CallFunc::create([generation] { OnLoadFinishMiddleScene(generation); }));
}

}  // namespace

engine::Node* SceneTransition::TransitByCsb(const std::string& csbFile, SceneCreator creator) {
  if (!creator) {
    engine::logError("app", "scene change refused: no scene creator");
    return nullptr;
  }
  Running& r = Current();
  if (r.phase == Phase::Closing || r.phase == Phase::Middle) {
    engine::logInfo("app", "scene change ignored: another one is under way");
    return nullptr;
  }
  // The earlier change's "Open" has not ended, but its scene already stands, so only the cover
  // needs to go.
  if (r.phase == Phase::Opening) TakeCoverOff();

  engine::Director* director = engine::Director::getInstance();
  engine::Scene* running = director->getRunningScene();
  if (running == nullptr) {
    ChangeNow(creator);
    return nullptr;
  }
  engine::Node* cover = engine::CSLoader::createNode(csbFile);
  engine::ActionTimeline* timeline = cover != nullptr ? engine::CSLoader::createTimeline(csbFile) : nullptr;
  // Both clips are checked up front: with no "Close" its end callback would never come, and the
  // phase would stay at Closing and block later changes.
  if (cover == nullptr || timeline == nullptr || !timeline->IsAnimationInfoExists("Close") ||
      !timeline->IsAnimationInfoExists("Open")) {
    InformationBox::Show("找不到切换场景动画。File: " + csbFile);
    ChangeNow(creator);
    return nullptr;
  }
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();
  cover->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
  cover->setName("ChangeSceneCover");
  // Taps while the old scene goes reach nothing underneath.
  auto* swallow = engine::EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  // Touches are claimed during Closing and Middle only; once the cover opens, this listener lets
  // them through to the new scene.
  swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return SceneTransition::IsChanging(); };
  director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, cover);
  cover->runAction(timeline);
  running->addChild(cover, kCoverZ);

  r.phase = Phase::Closing;
  r.cover = cover;
  r.timeline = timeline;
  r.creator = std::move(creator);
  // If the last change was 4, this one is 5, and leftovers of 4 no longer match.
  const unsigned generation = ++r.generation;
  timeline->setAnimationEndCallFunc("Close", [generation] { OnFinishPlayClose(generation); });
  timeline->setAnimationEndCallFunc("Open", [generation] {
    if (Current().generation == generation && Current().phase == Phase::Opening) TakeCoverOff();
  });
  timeline->play("Close", false);
  return cover;
}

engine::Node* SceneTransition::TransitTo(const std::function<engine::Scene*()>& make) {
  // An empty make goes on as an empty creator to be refused there; wrapped in the lambda below it
  // would pass that check and fail when called.
  if (!make) return TransitByCsb(kChangeSceneCsb, nullptr);
  return TransitByCsb(kChangeSceneCsb, [make](engine::Scene** scene) { *scene = make(); });
}

bool SceneTransition::IsChanging() {
  Phase p = Current().phase;
  return p == Phase::Closing || p == Phase::Middle;
}

bool SceneTransition::IsCovered() { return Current().phase != Phase::Idle; }

engine::Node* SceneTransition::GetCover() { return Current().cover.get(); }

void SceneTransition::Reset() {
  Running& r = Current();
  r.cover = nullptr;
  r.timeline = nullptr;
  r.creator = nullptr;
  r.phase = Phase::Idle;
  // Callbacks of the forgotten change may still fire; the new number makes them return at once.
  ++r.generation;
}
