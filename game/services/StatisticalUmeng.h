#pragma once
// The game's analytics facade. It forwards to the analytics library beside
// the game (our stand-in in platform/), whose per-frame hook it schedules on
// the engine. The application key is a setting: the caller passes it in, and
// it is never logged.
#include <map>
#include <string>
#include <unordered_map>

#include "common/Singleton.h"

class StatisticalUmeng {
 public:
  // The default application key setting (24 hexadecimal digits).
  static const char* DefaultAppKey();
  static void SetAppKey(const std::string& key);
  static std::string GetAppKey();
  // The distribution channel the session reports ("GooglePlay" by default).
  static const char* DefaultChannel() { return "GooglePlay"; }
  static void SetChannel(const std::string& channel);
  static std::string GetChannel();

  // Schedules the library's per-frame hook and starts the session.
  // False when the library refused the key or channel.
  bool Init(const std::string& appKey, const std::string& channel);
  bool IsInitialized() const { return initialized_; }

  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
  void end();

  void use(const std::string& item, int amount, double price);
  void bonus(const std::string& item, int amount, double price, int source);
  void startLevel(const std::string& level);
  void finishLevel(const std::string& level);
  void failLevel(const std::string& level);
  void event(const std::string& eventId, const std::string& label);
  void event(const std::string& eventId, const std::unordered_map<std::string, std::string>& attributes,
             int counter = 0);
  void event(const std::string& eventId, const std::map<std::string, std::string>& attributes, int counter = 0);

  // Unschedules the hook and forgets the session (tests).
  void Reset();

 private:
  bool initialized_ = false;
};
