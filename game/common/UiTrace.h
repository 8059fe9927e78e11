#pragma once
// Every scene and window says when it opens, so a host can trace the flow a
// player takes (`ui: open <ClassName>`) and tests can check it.
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

class UiTrace {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // Where the lines go; null: nowhere (the history is kept regardless).
  static void SetSink(Sink sink);
  static void Open(const std::string& className);
  template <class T>
  static void OpenOf(const T& object) {
    Open(ClassName(typeid(object)));
  }
  // The demangled, namespace-free name of a type.
  static std::string ClassName(const std::type_info& type);

  // The class names opened since the last clear, oldest first.
  static std::vector<std::string> History();
  static void ClearHistory();
  // How many opens there have been (never cleared): a driver looking for a
  // window need not search again while it stays the same.
  static unsigned long Opens();
};
