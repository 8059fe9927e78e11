#pragma once
// Our stand-in for the analytics library that ships beside the game. Every
// call after Start becomes one JSON line appended to "analytics.jsonl" in the
// engine's writable directory; nothing goes over the network. The
// application key is checked but never written out or logged.
#include <map>
#include <mutex>
#include <string>

namespace platform {

class Analytics {
 public:
  static Analytics& Instance();

  // Starts a session. False (nothing recorded) when the key is not 24
  // hexadecimal digits or the channel is empty. A second Start while running
  // is ignored and returns true.
  bool Start(const std::string& appKey, const std::string& channel);
  bool IsStarted() const;
  static bool IsValidAppKey(const std::string& appKey);

  // The library's per-frame hook: keeps the session time.
  void Tick(float dt);

  void ApplicationDidEnterBackground();
  void ApplicationWillEnterForeground();
  // Ends the session; later calls are dropped until the next Start.
  void End();

  void Use(const std::string& item, int amount, double price);
  void Bonus(const std::string& item, int amount, double price, int source);
  void StartLevel(const std::string& level);
  void FinishLevel(const std::string& level);
  void FailLevel(const std::string& level);
  void Event(const std::string& eventId, const std::string& label);
  // Attributes are written in key order.
  void Event(const std::string& eventId, const std::map<std::string, std::string>& attributes, int counter);

  // Where lines go; "" (the default) means "analytics.jsonl" in the writable
  // directory at the time of each call.
  void SetOutputPath(const std::string& path);
  std::string OutputPath() const;
  // Lines written since the last Reset.
  int LinesWritten() const;
  // Forgets the session and the output path (tests).
  void Reset();

  // JSON string literal of text (quotes included).
  static std::string Quote(const std::string& text);

 private:
  Analytics() = default;
  void Write(const std::string& op, const std::string& fields);

  mutable std::mutex mutex_;
  bool started_ = false;
  bool background_ = false;
  std::string channel_;
  std::string outputPath_;
  double sessionSeconds_ = 0.0;
  long long sequence_ = 0;
  int linesWritten_ = 0;
};

}  // namespace platform
