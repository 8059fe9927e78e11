/*
 * Passes session, level, item and event reports on to the platform analytics library and drives
 * that library from the engine's scheduler. Init registers the per-frame tick and then starts the
 * session; Reset takes the same registration away again. The application key and the channel are
 * static settings kept apart from the session: Init works from its arguments and does not read
 * them, so a caller that wants the stored values has to fetch them first.
 */
#include "services/StatisticalUmeng.h"

#include <mutex>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "platform/Analytics.h"

namespace {
const char* kFrameKey = "StatisticalUmeng.frame";
// One mutex guards both settings, the channel as well as the key.
std::mutex g_keyMutex;
// The static is built on the first call, so it does not depend on the order in which globals are
// initialised. Call this with g_keyMutex held, and do not keep the reference after the lock is
// released.
std::string& KeySetting() {
  static std::string key = StatisticalUmeng::DefaultAppKey();
  return key;
}
std::string& ChannelSetting() {
  static std::string channel = StatisticalUmeng::DefaultChannel();
  return channel;
}
}  // namespace

const char* StatisticalUmeng::DefaultAppKey() { return "5eeb7ebdea084d069215939b"; }

void StatisticalUmeng::SetAppKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_keyMutex);
  KeySetting() = key;
}

// Returns a copy made under the lock, so the caller holds no reference to a string that another
// thread may be replacing.
std::string StatisticalUmeng::GetAppKey() {
  std::lock_guard<std::mutex> lock(g_keyMutex);
  return KeySetting();
}

void StatisticalUmeng::SetChannel(const std::string& channel) {
  std::lock_guard<std::mutex> lock(g_keyMutex);
  ChannelSetting() = channel;
}

std::string StatisticalUmeng::GetChannel() {
  std::lock_guard<std::mutex> lock(g_keyMutex);
  return ChannelSetting();
}

bool StatisticalUmeng::Init(const std::string& appKey, const std::string& channel) {
  auto* scheduler = engine::Director::getInstance()->getScheduler();
  // The tick is registered before Start and stays registered when Start returns false. `this` and
  // kFrameKey together identify it, so Reset must pass the same pair.
  scheduler->schedule([](float dt) { platform::Analytics::Instance().Tick(dt); }, this, 0.f, false, kFrameKey);
  initialized_ = platform::Analytics::Instance().Start(appKey, channel);
  return initialized_;
}

void StatisticalUmeng::applicationDidEnterBackground() { platform::Analytics::Instance().ApplicationDidEnterBackground(); }
void StatisticalUmeng::applicationWillEnterForeground() {
  platform::Analytics::Instance().ApplicationWillEnterForeground();
}
void StatisticalUmeng::end() { platform::Analytics::Instance().End(); }

void StatisticalUmeng::use(const std::string& item, int amount, double price) {
  platform::Analytics::Instance().Use(item, amount, price);
}
void StatisticalUmeng::bonus(const std::string& item, int amount, double price, int source) {
  platform::Analytics::Instance().Bonus(item, amount, price, source);
}
void StatisticalUmeng::startLevel(const std::string& level) { platform::Analytics::Instance().StartLevel(level); }
void StatisticalUmeng::finishLevel(const std::string& level) { platform::Analytics::Instance().FinishLevel(level); }
void StatisticalUmeng::failLevel(const std::string& level) { platform::Analytics::Instance().FailLevel(level); }
void StatisticalUmeng::event(const std::string& eventId, const std::string& label) {
  platform::Analytics::Instance().Event(eventId, label);
}
void StatisticalUmeng::event(const std::string& eventId,
                             const std::unordered_map<std::string, std::string>& attributes, int counter) {
  // The library wants the attributes ordered by key.
  event(eventId, std::map<std::string, std::string>(attributes.begin(), attributes.end()), counter);
}
void StatisticalUmeng::event(const std::string& eventId, const std::map<std::string, std::string>& attributes,
                             int counter) {
  platform::Analytics::Instance().Event(eventId, attributes, counter);
}

// Drops only the tick and the flag: the library's End is not called, and the stored key and
// channel keep their values.
void StatisticalUmeng::Reset() {
  engine::Director::getInstance()->getScheduler()->unschedule(kFrameKey, this);
  initialized_ = false;
}
