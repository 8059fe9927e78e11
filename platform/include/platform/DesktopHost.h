#pragma once
// The host methods the desktop app and the headless runner provide in place
// of the phone's host application.
#include <functional>
#include <string>

namespace platform {

inline constexpr const char* kAdClass = "com/tanbrook/external/OstraAd";
inline constexpr const char* kAppInfoClass = "com/tanbrook/helper/AppInfoHelper";

struct DesktopHostSettings {
  // What "GetVersionName" answers (hosts pass the project's version).
  std::string versionName = "0.0.0";
  // What "HasVideo" answers.
  bool hasVideo = true;
  // Seconds a "PlayVideo" takes before the rewarded-video entry is called.
  float videoSeconds = 1.0f;
  // The integer handed to the rewarded-video entry.
  int videoResult = 1;
  // Runs fn on the main thread after `seconds`. Empty: the engine's
  // scheduler (virtual time, so tests and the bot stay exact).
  std::function<void(float seconds, std::function<void()> fn)> runLater;
};

// Registers "GetVersionName", the ad methods (each logs and returns at once),
// "HasVideo" and "PlayVideo". Registering again replaces them.
void RegisterDesktopHostMethods(const DesktopHostSettings& settings);

// The ad methods that only log and return.
const char* const* DesktopAdMethodNames();

}  // namespace platform
