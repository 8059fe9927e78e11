/*
 * Keeps one shared record of opened scenes and windows behind a mutex; Open updates the history
 * and the count together, then passes the line to the sink.
 */
#include "common/UiTrace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

namespace {
struct TraceState {
  std::mutex mutex;
  UiTrace::Sink sink;
  std::vector<std::string> history;
  unsigned long opens = 0;
};

TraceState& State() {
  static TraceState state;
  return state;
}
}  // namespace

void UiTrace::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().sink = std::move(sink);
}

void UiTrace::Open(const std::string& className) {
  Sink sink;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().history.push_back(className);
    ++State().opens;
    sink = State().sink;
  }
  // Called on a copy after the lock is released, since a sink that calls back into UiTrace would
  // otherwise deadlock.
  if (sink) sink("ui: open " + className);
}

std::string UiTrace::ClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled != nullptr) ? demangled : type.name();
  std::free(demangled);
  // Templates keep their arguments; only the leading scope goes.
  const size_t angle = name.find('<');
  // Searching back from the first '<' spares scopes inside the arguments: "game::Box<a::B>"
  // becomes "Box<a::B>". Without '<' the whole name is searched.
  const size_t scope = name.rfind("::", angle);
  if (scope != std::string::npos) name.erase(0, scope + 2);
  return name;
}

std::vector<std::string> UiTrace::History() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().history;
}

void UiTrace::ClearHistory() {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().history.clear();
}

unsigned long UiTrace::Opens() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().opens;
}
