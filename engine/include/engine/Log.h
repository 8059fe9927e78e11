#pragma once
// The engine's log: one line per call, with a category ("engine", "data",
// "save", ...). Tests and tools install a sink to capture or print lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string category;
  std::string message;
};

using LogSink = std::function<void(const LogLine&)>;

// Writes one line. Thread-safe.
void log(LogLevel level, std::string_view category, std::string_view message);
inline void logInfo(std::string_view category, std::string_view message) { log(LogLevel::Info, category, message); }
inline void logError(std::string_view category, std::string_view message) { log(LogLevel::Error, category, message); }

// Replaces the sink; an empty sink restores the default (stderr for warnings
// and errors, nothing for the rest unless QM_LOG_VERBOSE is set).
// Returns the previous sink so a caller can put it back.
LogSink setLogSink(LogSink sink);

// Collects lines while alive (for tests); restores the previous sink after.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // Lines of one category, message only.
  std::vector<std::string> messages(std::string_view category) const;
  bool contains(std::string_view needle) const;
  void clear();

 private:
  struct State;
  State* state_;
  LogSink previous_;
};

}  // namespace engine
