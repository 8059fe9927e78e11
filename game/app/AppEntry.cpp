#include "app/AppEntry.h"

#include <string>

#include "app/Audio.h"
#include "app/GameStartup.h"
#include "app/SceneNavigator.h"
#include "board/ConfiguratorLevelData.h"
#include "board/LevelSceneLauncher.h"
#include "common/GameClock.h"
#include "common/GameRandom.h"
#include "common/Singleton.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "player/UserData.h"
#include "growth/SceneRoleGrowth.h"

namespace {

// Loads what the loading screen loads, then starts the level through the
// normal level start. False when the content or the level is not there.
bool StartLevelDirectly(const std::string& levelId) {
  std::string error;
  if (!GameStartup::LoadForLevels(error)) {
    engine::logError("app", error);
    return false;
  }
  // No level-start window picks the team for a start from the command
  // line: every owned role fights, and the saved selection is left alone.
  Singleton<UserData>::GetInstance()->SetEveryOwnedRoleFights(true);
  // The level starts from an empty scene, as after the loading screen.
  if (auto* empty = engine::create<engine::Scene>()) engine::Director::getInstance()->replaceSceneNow(empty);
  if (ConfiguratorLevelData::StartLevel(levelId)) return true;
  // A start the energy refuses still opens the level the player asked
  // for on the command line, without spending anything.
  if (!ConfiguratorLevelData::ConfigLevel(levelId)) {
    engine::logError("app", "level " + levelId + " cannot be started (there is no such level, or its data is wrong)");
    return false;
  }
  engine::logInfo("app", "not enough energy for level " + levelId + "; starting it without spending");
  LevelSceneLauncher::Launch(levelId);
  return true;
}

// Loads as for a level, then opens a named screen: "role-growth", or
// "role-growth:<role id>" with that role's detail window open. False for a
// name no screen has.
bool StartScene(const std::string& name) {
  const std::string kGrowth = "role-growth";
  if (name.compare(0, kGrowth.size(), kGrowth) != 0 ||
      (name.size() > kGrowth.size() && name[kGrowth.size()] != ':')) {
    engine::logError("app", "there is no screen \"" + name + "\" (known: role-growth, role-growth:ROLE)");
    return false;
  }
  std::string error;
  if (!GameStartup::LoadForLevels(error)) {
    engine::logError("app", error);
    return false;
  }
  SceneRoleGrowth* scene = SceneRoleGrowth::create();
  if (scene == nullptr) return false;
  engine::Director::getInstance()->replaceSceneNow(scene);
  if (name.size() > kGrowth.size()) {
    // As a finger would: once the scene has run its first frames.
    const std::string role = name.substr(kGrowth.size() + 1);
    scene->scheduleOnce(
        [scene, role](float) {
          if (!scene->GetImpl()->OpenRole(role)) engine::logError("app", "the growth scene has no role " + role);
        },
        0.1f, "OpenRole");
  }
  return true;
}

// Loads what the loading screen loads, then opens the world map.
bool OpenHome() {
  std::string error;
  if (!GameStartup::LoadForLevels(error)) {
    engine::logError("app", error);
    return false;
  }
  if (auto* empty = engine::create<engine::Scene>()) engine::Director::getInstance()->replaceSceneNow(empty);
  if (SceneNavigator::Get().GoToWorldMap()) return true;
  engine::logError("app", "no world map is plugged in; start a level with --level ID");
  return false;
}

// Held so they stay valid even when a test resets the director under them.
engine::RefPtr<engine::EventListenerCustom> g_background;
engine::RefPtr<engine::EventListenerCustom> g_foreground;

}  // namespace

bool QuillmereAppEntry(const AppOptions& options) {
  // Once per launch: without it every launch of a level deals the same
  // opening board. A given seed replays a launch.
  const long seed = options.seed ? *options.seed : static_cast<long>(GameClock::Now());
  GameRandom::Seed(seed);
  CosmeticRandom::Seed(seed);
  engine::logInfo("app", "random seed " + std::to_string(seed));

  engine::Director* director = engine::Director::getInstance();
  director->setAnimationInterval(1.0f / 60.0f);
  director->setDesignResolutionSize(720.f, 1280.f, engine::ResolutionPolicy::FIXED_HEIGHT);
  engine::FileUtils::getInstance()->addSearchPath("studio");
  director->setProjection(engine::Director::Projection::_2D);

  // The director stops and restarts the frame loop itself; sounds pause
  // with it and come back with the foreground only while music is on.
  auto* dispatcher = director->getEventDispatcher();
  if (g_background) dispatcher->removeEventListener(g_background.get());
  if (g_foreground) dispatcher->removeEventListener(g_foreground.get());
  g_background = dispatcher->addCustomEventListener(engine::EVENT_COME_TO_BACKGROUND,
                                                    [](engine::EventCustom*) { engine::AudioEngine::pauseAll(); });
  g_foreground = dispatcher->addCustomEventListener(engine::EVENT_COME_TO_FOREGROUND,
                                                    [](engine::EventCustom*) {
                                                      if (Singleton<Audio>::GetInstance()->GetBgEnabled())
                                                        engine::AudioEngine::resumeAll();
                                                    });

  if (!options.scene.empty()) return StartScene(options.scene);
  if (!options.levelId.empty()) return StartLevelDirectly(options.levelId);
  return OpenHome();
}

void QuillmereAppExit() {
  engine::Director* director = engine::Director::getInstance();
  auto* dispatcher = director->getEventDispatcher();
  if (g_background) dispatcher->removeEventListener(g_background.get());
  if (g_foreground) dispatcher->removeEventListener(g_foreground.get());
  g_background = nullptr;
  g_foreground = nullptr;
  engine::AudioEngine::stopAll();
  director->end();
}
