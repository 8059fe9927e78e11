#pragma once
// quillmere-tool is a set of subcommands, each in its own file, registered at
// start-up: adding a command never touches another command's file.
#include <functional>
#include <string>
#include <vector>

struct ToolCommand {
  std::string name;   // first word after the program name
  std::string usage;  // one line: arguments and what it does
  std::function<int(const std::vector<std::string>& args)> run;  // args after the name
};

class ToolRegistry {
 public:
  static bool add(ToolCommand command);
  static const std::vector<ToolCommand>& all();
  static const ToolCommand* find(const std::string& name);
};

// Prints "quillmere-tool: <message>" to stderr and returns the error status.
int ToolFail(const std::string& message);

#define QM_TOOL_CONCAT2(a, b) a##b
#define QM_TOOL_CONCAT(a, b) QM_TOOL_CONCAT2(a, b)
#define QM_TOOL_COMMAND(name, usage, fn) \
  static const bool QM_TOOL_CONCAT(qmToolCommand_, __LINE__) = ToolRegistry::add(ToolCommand{name, usage, fn})

// `quillmere-tool check` runs every registered content checker in order of
// registration name. A checker adds what it loaded and what it found wrong.
struct CheckReport {
  std::string contentDir;  // absolute, ends with '/'
  int tables = 0;
  int rows = 0;
  std::vector<std::string> errors;   // "file: message"
  std::vector<std::string> pending;  // files a later part of the game will add
  void Error(const std::string& file, const std::string& message) { errors.push_back(file + ": " + message); }
  void Pending(const std::string& file, const std::string& message) { pending.push_back(file + ": " + message); }
};

struct ContentChecker {
  std::string name;  // checkers run sorted by name ("10-tables", "20-forms", ...)
  std::function<void(CheckReport& report)> run;
};

class CheckRegistry {
 public:
  static bool add(ContentChecker checker);
  static std::vector<ContentChecker> sorted();
};

#define QM_CONTENT_CHECK(name, fn) \
  static const bool QM_TOOL_CONCAT(qmContentCheck_, __LINE__) = CheckRegistry::add(ContentChecker{name, fn})
