#pragma once
// Device services the game asks the host for: vibration, opening a URL and
// the system language. The defaults only log and remember the request, so
// headless runs and tests stay quiet; a host may install real handlers.
#include <functional>
#include <string>

namespace platform {

class Device {
 public:
  static Device& Instance();

  // Seconds must be positive and finite; other requests are ignored.
  void Vibrate(float seconds);
  // Only http, https and mailto URLs are handed on; false for the rest.
  bool OpenUrl(const std::string& url);
  static bool IsOpenableUrl(const std::string& url);

  // "English" unless the host says otherwise.
  std::string SystemLanguage() const;
  void SetSystemLanguage(const std::string& language);

  void SetVibrateHandler(std::function<void(float)> handler);
  void SetOpenUrlHandler(std::function<void(const std::string&)> handler);

  // What the default handlers saw (tests).
  int VibrationCount() const { return vibrations_; }
  float LastVibrationSeconds() const { return lastVibration_; }
  const std::string& LastUrl() const { return lastUrl_; }
  void Reset();

 private:
  Device() = default;
  std::function<void(float)> vibrate_;
  std::function<void(const std::string&)> openUrl_;
  std::string language_ = "English";
  int vibrations_ = 0;
  float lastVibration_ = 0.f;
  std::string lastUrl_;
};

}  // namespace platform
