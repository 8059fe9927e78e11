/*
 * Answers the game's host calls on the desktop by registering small functions under the same class
 * and method names. Most ad calls are logged and nothing more. PlayVideo returns at once and
 * reports its result later through RewardedVideoFinished, after a delay run by the caller's
 * runLater or the engine's scheduler.
 */
#include "platform/DesktopHost.h"

#include <atomic>
#include <memory>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "platform/HostMethods.h"

namespace platform {

namespace {

// The closing nullptr ends the loops over this list, so new names go before it.
const char* const kAdMethods[] = {"Test",     "ShowFullScreen", "ShowAd",        "ShowAd0", "ShowAd1",
                                  "ShowBanner", "HideBanner",   "ShowMoreGames", "OnExit",  nullptr};

// The scheduler wants a target; one token for all pending videos.
int g_videoTarget = 0;

void RunOnEngineScheduler(float seconds, std::function<void()> fn) {
  static std::atomic<unsigned> counter{0};
  // All pending videos share one target, so the number in the key tells them apart.
  std::string key = "desktop.video." + std::to_string(++counter);
  auto* scheduler = engine::Director::getInstance()->getScheduler();
  // Copies of the callback share this one function, so emptying it through one copy empties it for
  // all.
  auto shared = std::make_shared<std::function<void()>>(std::move(fn));
  scheduler->schedule(
      [shared](float) {
        // Runs once (repeat 0); the copy guards against a second call.
        auto f = std::move(*shared);
        *shared = nullptr;
        if (f) f();
      },
      &g_videoTarget, 0.f, 0u, seconds, false, key);
}

}  // namespace

const char* const* DesktopAdMethodNames() { return kAdMethods; }

void RegisterDesktopHostMethods(const DesktopHostSettings& settings) {
  auto& host = HostMethods::Instance();
  // The registered functions capture copies, so they do not depend on settings after this call
  // returns.
  std::string version = settings.versionName;
  host.RegisterString(kAppInfoClass, "GetVersionName", [version] { return version; });
  for (const char* const* m = kAdMethods; *m; ++m) {
    std::string name = *m;
    host.RegisterVoid(kAdClass, name, [name] { engine::logInfo("ad", "host ad call " + name); });
  }
  bool hasVideo = settings.hasVideo;
  host.RegisterBool(kAdClass, "HasVideo", [hasVideo] { return hasVideo; });
  auto runLater = settings.runLater ? settings.runLater : RunOnEngineScheduler;
  // Negative and NaN delays become 0.
  float seconds = settings.videoSeconds > 0.f ? settings.videoSeconds : 0.f;
  int result = settings.videoResult;
  host.RegisterVoid(kAdClass, "PlayVideo", [runLater, seconds, result] {
    engine::logInfo("ad", "host plays a rewarded video");
    runLater(seconds, [result] { RewardedVideoFinished(result); });
  });
}

}  // namespace platform
