/*
 * Forwards vibration and URL requests to handlers installed by the host, and logs the request when
 * there is none. One shared object holds the handlers, the language and a record of the last
 * accepted requests. Input is checked first, so a refused request reaches neither the record nor a
 * handler.
 */
#include "platform/Device.h"

#include <cmath>

#include "engine/Log.h"

namespace platform {

Device& Device::Instance() {
  static Device* instance = new Device();
  return *instance;
}

void Device::Vibrate(float seconds) {
  // Written as a negated comparison so that NaN is rejected along with zero and negatives;
  // isfinite then stops infinity.
  if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
  ++vibrations_;
  lastVibration_ = seconds;
  if (vibrate_) vibrate_(seconds);
  else engine::log(engine::LogLevel::Debug, "platform", "vibrate " + std::to_string(seconds) + " s");
}

bool Device::IsOpenableUrl(const std::string& url) {
  for (const char* scheme : {"https://", "http://", "mailto:"}) {
    std::string s = scheme;
    // A bare scheme such as "mailto:" is refused, and the match is case-sensitive.
    if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) {
      // With a signed char, UTF-8 bytes from 0x80 up would be negative and fail the
      // control-character test.
      for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
      return true;
    }
  }
  return false;
}

bool Device::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    engine::log(engine::LogLevel::Warning, "platform", "refused to open a URL that is not http, https or mailto");
    return false;
  }
  lastUrl_ = url;
  if (openUrl_) openUrl_(url);
  else engine::logInfo("platform", "open URL " + url);
  return true;
}

std::string Device::SystemLanguage() const { return language_; }
void Device::SetSystemLanguage(const std::string& language) { language_ = language; }
void Device::SetVibrateHandler(std::function<void(float)> handler) { vibrate_ = std::move(handler); }
void Device::SetOpenUrlHandler(std::function<void(const std::string&)> handler) { openUrl_ = std::move(handler); }

void Device::Reset() {
  vibrate_ = nullptr;
  openUrl_ = nullptr;
  language_ = "English";
  vibrations_ = 0;
  lastVibration_ = 0.f;
  lastUrl_.clear();
}

}  // namespace platform
