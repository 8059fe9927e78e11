/*
 * Turns game events into JSON lines appended to one file, with Write as the single way out. The
 * public calls build a piece of text that starts with a comma, and Write puts the sequence number,
 * session time and operation in front of it. One mutex guards the session state and is not
 * recursive, so a method must let go of it before calling Write. Calls outside a session leave no
 * line.
 */
#include "platform/Analytics.h"

#include <cctype>
#include <cstdio>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace platform {

namespace {
// Keeps six significant digits: 0.5 stays 0.5, while 1234567 becomes 1.23457e+06, which is still a
// valid JSON number.
std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}
}  // namespace

// The instance is never deleted, so calls made while the program shuts down still find it.
Analytics& Analytics::Instance() {
  static Analytics* instance = new Analytics();
  return *instance;
}

bool Analytics::IsValidAppKey(const std::string& appKey) {
  if (appKey.size() != 24) return false;
  // isxdigit needs a value in the unsigned char range; a negative char would be undefined
  // behaviour.
  for (unsigned char c : appKey)
    if (!std::isxdigit(c)) return false;
  return true;
}

std::string Analytics::Quote(const std::string& text) {
  std::string out = "\"";
  // With unsigned bytes, those from 0x80 up do not fall under the control test below, so UTF-8
  // text passes through unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // JSON forbids raw control characters, so byte 0x01 is written as a six-character escape
        // ending in 0001.
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

bool Analytics::Start(const std::string& appKey, const std::string& channel) {
  {
    // The inner block releases the lock before Write takes it again.
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) return true;
    if (!IsValidAppKey(appKey) || channel.empty()) {
      // The key itself stays out of the log.
      engine::logError("analytics", "start refused: the application key must be 24 hexadecimal digits and the "
                                    "channel must be named");
      return false;
    }
    // Must be set before Write, which would otherwise drop the start line. The sequence number is
    // not restarted here, so it runs on across sessions until Reset.
    started_ = true;
    background_ = false;
    channel_ = channel;
    sessionSeconds_ = 0.0;
  }
  Write("start", ",\"channel\":" + Quote(channel));
  return true;
}

bool Analytics::IsStarted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return started_;
}

void Analytics::Tick(float dt) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Time in the background does not count, and zero, negative or NaN steps are ignored.
  if (started_ && !background_ && dt > 0) sessionSeconds_ += dt;
}

void Analytics::ApplicationDidEnterBackground() {
  Write("background", "");
  std::lock_guard<std::mutex> lock(mutex_);
  // This stops the session clock but not the recording: Write does not look at the flag.
  background_ = true;
}

void Analytics::ApplicationWillEnterForeground() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    background_ = false;
  }
  Write("foreground", "");
}

void Analytics::End() {
  // Written while the session is still open; after started_ is cleared the line would be dropped.
  Write("end", "");
  std::lock_guard<std::mutex> lock(mutex_);
  started_ = false;
}

void Analytics::Use(const std::string& item, int amount, double price) {
  Write("use", ",\"item\":" + Quote(item) + ",\"amount\":" + std::to_string(amount) + ",\"price\":" + Number(price));
}

void Analytics::Bonus(const std::string& item, int amount, double price, int source) {
  Write("bonus", ",\"item\":" + Quote(item) + ",\"amount\":" + std::to_string(amount) + ",\"price\":" +
                     Number(price) + ",\"source\":" + std::to_string(source));
}

void Analytics::StartLevel(const std::string& level) { Write("startLevel", ",\"level\":" + Quote(level)); }
void Analytics::FinishLevel(const std::string& level) { Write("finishLevel", ",\"level\":" + Quote(level)); }
void Analytics::FailLevel(const std::string& level) { Write("failLevel", ",\"level\":" + Quote(level)); }

void Analytics::Event(const std::string& eventId, const std::string& label) {
  Write("event", ",\"id\":" + Quote(eventId) + ",\"label\":" + Quote(label));
}

void Analytics::Event(const std::string& eventId, const std::map<std::string, std::string>& attributes,
                      int counter) {
  // Attribute values are always written as strings: a=1 and b=2 give {"a":"1","b":"2"}. The flag
  // keeps a comma from preceding the first pair, and an empty map gives {}.
  std::string fields = ",\"id\":" + Quote(eventId) + ",\"attributes\":{";
  bool first = true;
  for (const auto& [k, v] : attributes) {
    if (!first) fields += ',';
    first = false;
    fields += Quote(k) + ":" + Quote(v);
  }
  fields += "},\"counter\":" + std::to_string(counter);
  Write("event", fields);
}

void Analytics::SetOutputPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  outputPath_ = path;
}

std::string Analytics::OutputPath() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!outputPath_.empty()) return outputPath_;
  std::string dir = engine::FileUtils::getInstance()->getWritablePath();
  // An empty result tells Write that there is nowhere to write.
  return dir.empty() ? std::string() : dir + "analytics.jsonl";
}

int Analytics::LinesWritten() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return linesWritten_;
}

// Clears the state in memory: no end line is written and the file stays as it is.
void Analytics::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  started_ = false;
  background_ = false;
  channel_.clear();
  outputPath_.clear();
  sessionSeconds_ = 0.0;
  sequence_ = 0;
  linesWritten_ = 0;
}

void Analytics::Write(const std::string& op, const std::string& fields) {
  // OutputPath locks the mutex itself, so it has to run before the lock below.
  std::string path = OutputPath();
  std::lock_guard<std::mutex> lock(mutex_);
  if (!started_) return;  // the library drops calls outside a session
  if (path.empty()) {
    engine::log(engine::LogLevel::Warning, "analytics", "no writable directory; '" + op + "' dropped");
    return;
  }
  std::string line = "{\"seq\":" + std::to_string(++sequence_) + ",\"session_s\":" + Number(sessionSeconds_) +
                     ",\"op\":" + Quote(op) + fields + "}\n";
  // An append-only log: each line is written whole (in memory in a
  // throw-away writable folder).
  if (!engine::FileUtils::getInstance()->appendFile(path, line)) {
    engine::logError("analytics", "cannot append to " + path);
    return;
  }
  ++linesWritten_;
}

}  // namespace platform
