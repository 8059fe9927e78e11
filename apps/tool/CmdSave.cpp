// quillmere-tool save show DIR: the player's profile, key-value stores and
// timers found in a save directory, in readable form. Reads only.
#include <cstdio>
#include <filesystem>

#include "ToolCommand.h"
#include "player/PlayerSaveReport.h"

namespace {

int runSave(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0] != "show") return ToolFail("save: usage: save show DIR");
  std::error_code ec;
  if (!std::filesystem::is_directory(args[1], ec)) return ToolFail("save: no directory at " + args[1]);
  std::fputs(PlayerSaveReport::Describe(args[1]).c_str(), stdout);
  return 0;
}

}  // namespace

QM_TOOL_COMMAND("save", "show DIR: prints the player's profile, key-value stores and timers in DIR", runSave);
