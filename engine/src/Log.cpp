/*
 * Sends each log line to one replaceable sink, or to stderr when none is set. One mutex guards the
 * sink. LogCapture swaps in its own sink for its lifetime, collects the lines under a second
 * mutex, and puts the former sink back at the end.
 */
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void defaultSink(const LogLine& line) {
  // Read once, at the first line that gets here; changing the variable later has no effect.
  static const bool verbose = std::getenv("QM_LOG_VERBOSE") != nullptr;
  if (line.level >= LogLevel::Warning || verbose)
    std::fprintf(stderr, "[%s] %s: %s\n", levelName(line.level), line.category.c_str(), line.message.c_str());
}

}  // namespace

void log(LogLevel level, std::string_view category, std::string_view message) {
  LogLine line{level, std::string(category), std::string(message)};
  // The sink is copied under the lock and called outside it, so a sink may itself log or call
  // setLogSink without a deadlock.
  LogSink sink;
  {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink = currentSink();
  }
  if (sink)
    sink(line);
  else
    defaultSink(line);
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
  State* s = state_;
  previous_ = setLogSink([s](const LogLine& line) {
    std::lock_guard<std::mutex> lock(s->mutex);
    s->lines.push_back(line);
  });
}

// Nested captures must end in reverse order: each restores the sink it found, which may belong to
// an outer capture.
LogCapture::~LogCapture() {
  setLogSink(std::move(previous_));
  delete state_;
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->lines;
}

std::vector<std::string> LogCapture::messages(std::string_view category) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  std::vector<std::string> out;
  for (auto& l : state_->lines)
    if (l.category == category) out.push_back(l.message);
  return out;
}

bool LogCapture::contains(std::string_view needle) const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  for (auto& l : state_->lines)
    if (l.message.find(needle) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
