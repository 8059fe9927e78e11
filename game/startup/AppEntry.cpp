#include "startup/AppEntry.h"

#include <string>

#include "app/Audio.h"
#include "app/SceneTransition.h"
#include "app/UiBaseWindow.h"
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
#include "growth/SceneRoleGrowth.h"
#include "player/UserData.h"
#include "services/StatisticalUmeng.h"
#include "startup/CtrlGameLoading.h"
#include "startup/LyrGameLoading.h"
#include "startup/SceneLoading.h"

namespace {

bool g_startFailed = false;

// After the loading screen: the level through the normal level start.
void StartLevelDirectly(const std::string& levelId) {
  // No level-start window picks the team for a start from the command
  // line: every owned role fights, and the saved selection is left alone.
  Singleton<UserData>::GetInstance()->SetEveryOwnedRoleFights(true);
  if (ConfiguratorLevelData::StartLevel(levelId)) return;
  // A start the energy refuses still opens the level the player asked
  // for on the command line, without spending anything.
  if (!ConfiguratorLevelData::ConfigLevel(levelId)) {
    engine::logError("app", "level " + levelId + " cannot be started (there is no such level, or its data is wrong)");
    g_startFailed = true;
    return;
  }
  engine::logInfo("app", "not enough energy for level " + levelId + "; starting it without spending");
  LevelSceneLauncher::Launch(levelId);
}

// After the loading screen: a named screen, "role-growth" or
// "role-growth:<role id>" with that role's detail window open.
void StartScene(const std::string& name) {
  const std::string kGrowth = "role-growth";
  if (name.compare(0, kGrowth.size(), kGrowth) != 0 ||
      (name.size() > kGrowth.size() && name[kGrowth.size()] != ':')) {
    engine::logError("app", "there is no screen \"" + name + "\" (known: role-growth, role-growth:ROLE)");
    g_startFailed = true;
    return;
  }
  SceneRoleGrowth* scene = SceneRoleGrowth::create();
  if (scene == nullptr) return;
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
}

// Held so they stay valid even when a test resets the director under them.
engine::RefPtr<engine::EventListenerCustom> g_background;
engine::RefPtr<engine::EventListenerCustom> g_foreground;

void OnBackground() {
  engine::AudioEngine::pauseAll();
  Singleton<StatisticalUmeng>::GetInstance()->applicationDidEnterBackground();
}

// Effects come back whatever the music switch says; the music only while
// it is on.
void OnForeground() {
  Audio* audio = Singleton<Audio>::GetInstance();
  engine::AudioEngine::resumeAll();
  if (!audio->GetBgEnabled() && audio->GetCurrentBackgroundHandle() >= 0)
    engine::AudioEngine::pause(audio->GetCurrentBackgroundHandle());
  Singleton<StatisticalUmeng>::GetInstance()->applicationWillEnterForeground();
}

}  // namespace

bool QuillmereStartFailed() { return g_startFailed; }

bool QuillmereAppEntry(const AppOptions& options) {
  g_startFailed = false;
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

  // The director stops and restarts the frame loop itself.
  auto* dispatcher = director->getEventDispatcher();
  if (g_background) dispatcher->removeEventListener(g_background.get());
  if (g_foreground) dispatcher->removeEventListener(g_foreground.get());
  g_background = dispatcher->addCustomEventListener(engine::EVENT_COME_TO_BACKGROUND,
                                                    [](engine::EventCustom*) { OnBackground(); });
  g_foreground = dispatcher->addCustomEventListener(engine::EVENT_COME_TO_FOREGROUND,
                                                    [](engine::EventCustom*) { OnForeground(); });

  LyrGameLoading::Options loading;
  loading.skipIntro = options.skipIntro;
  loading.autoStart = options.autoStart;
  loading.waitForThread = options.waitForLoading;
  if (!options.scene.empty()) {
    const std::string scene = options.scene;
    loading.afterLoading = [scene] { StartScene(scene); };
  } else if (!options.levelId.empty()) {
    const std::string levelId = options.levelId;
    loading.afterLoading = [levelId] { StartLevelDirectly(levelId); };
  }
  LyrGameLoading::SetOptions(std::move(loading));
  SceneTransition::Reset();

  SceneLoading* scene = SceneLoading::create();
  if (scene == nullptr) {
    engine::logError("app", "the loading screen could not be made");
    return false;
  }
  if (director->getRunningScene() == nullptr) director->runWithScene(scene);
  else director->replaceScene(scene);
  return true;
}

void QuillmereAppExit() {
  CtrlGameLoading::WaitForLoadingThreads();
  engine::Director* director = engine::Director::getInstance();
  auto* dispatcher = director->getEventDispatcher();
  if (g_background) dispatcher->removeEventListener(g_background.get());
  if (g_foreground) dispatcher->removeEventListener(g_foreground.get());
  g_background = nullptr;
  g_foreground = nullptr;
  Singleton<StatisticalUmeng>::GetInstance()->end();
  engine::AudioEngine::stopAll();
  UiBaseWindow::CloseWindowsIn(director->getRunningScene());
  director->end();
}
