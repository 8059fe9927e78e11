/*
 * Keeps the lists of subcommands and content checkers and runs the one subcommand named on the
 * command line. The registration macros fill both lists from static initialisers, before main
 * starts. main then looks up argv[1], hands the remaining words to that command's function and
 * returns its result as the exit status.
 */
#include <algorithm>
#include <cstdio>

#include "ToolCommand.h"

namespace {
// A function-local static is built on first use, so a registration from another file's initialiser
// finds a live list in whichever order the files are initialised.
std::vector<ToolCommand>& commands() {
  static std::vector<ToolCommand> list;
  return list;
}
std::vector<ContentChecker>& checkers() {
  static std::vector<ContentChecker> list;
  return list;
}

void printUsage() {
  std::fprintf(stderr, "usage: quillmere-tool COMMAND [ARGS]\ncommands:\n");
  std::vector<ToolCommand> sorted = commands();
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.name < b.name; });
  for (auto& c : sorted) std::fprintf(stderr, "  %s %s\n", c.name.c_str(), c.usage.c_str());
}
}  // namespace

bool ToolRegistry::add(ToolCommand command) {
  commands().push_back(std::move(command));
  return true;
}

const std::vector<ToolCommand>& ToolRegistry::all() { return commands(); }

// The pointer leads into the list itself, so a later add may leave it dangling. If two commands
// share a name, the first registered wins.
const ToolCommand* ToolRegistry::find(const std::string& name) {
  for (auto& c : commands())
    if (c.name == name) return &c;
  return nullptr;
}

int ToolFail(const std::string& message) {
  std::fprintf(stderr, "quillmere-tool: %s\n", message.c_str());
  return 1;
}

bool CheckRegistry::add(ContentChecker checker) {
  checkers().push_back(std::move(checker));
  return true;
}

std::vector<ContentChecker> CheckRegistry::sorted() {
  std::vector<ContentChecker> list = checkers();
  std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
  return list;
}

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "help" || std::string(argv[1]) == "--help") {
    printUsage();
    return argc < 2 ? 1 : 0;
  }
  const ToolCommand* command = ToolRegistry::find(argv[1]);
  if (!command) return ToolFail(std::string("unknown command '") + argv[1] + "' (try 'quillmere-tool help')");
  std::vector<std::string> args(argv + 2, argv + argc);
  return command->run(args);
}
