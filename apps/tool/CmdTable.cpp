// quillmere-tool table [--key KEY | --key-file PATH] FILE: reads a configuration file as the
// game does (plain, or in the container with the configuration-file key) and
// prints its keyed table as CSV: a header "key,<columns>" then one row per
// key, keys and columns in byte order.
#include <cstdio>
#include <string>

#include "ToolCommand.h"
#include "data/ConfigLoader.h"
#include "data/CsvWriter.h"
#include "data/FileAccess.h"
#include "engine/Log.h"

namespace {

int RunTable(const std::vector<std::string>& args) {
  std::string file;
  ConfigLoader loader;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--key") {
      if (i + 1 >= args.size()) return ToolFail("table: --key needs a value");
      loader.SetFileKey(args[++i]);
    } else if (args[i] == "--key-file") {
      std::string text;
      if (i + 1 >= args.size() || !FileAccess::ReadAll(args[i + 1], text))
        return ToolFail("table: --key-file needs a readable file");
      ++i;
      loader.SetFileKey(text.substr(0, text.find_first_of("\r\n")));
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return ToolFail("table: unknown option " + args[i]);
    } else if (file.empty()) {
      file = args[i];
    } else {
      return ToolFail("table: give one file");
    }
  }
  if (file.empty()) return ToolFail("table: give a file");
  std::string bytes;
  if (!FileAccess::ReadAll(file, bytes)) return ToolFail("table: cannot read " + file);

  CsvKeyedTable table;
  std::string problem;
  {
    engine::LogCapture log;
    bool ok = loader.GetCsvLoader().LoadBytes(file, std::move(bytes), table);
    auto messages = log.messages("data");
    if (!messages.empty()) problem = messages.front();
    if (!ok && problem.empty()) problem = file + ": unreadable table";
  }
  if (!problem.empty()) return ToolFail("table: " + problem);
  std::string text = CsvWriter::Grid(CsvWriter::KeyedToGrid(table));
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

QM_TOOL_COMMAND("table", "[--key KEY|--key-file PATH] FILE: print a configuration file's keyed table as CSV", RunTable);

}  // namespace
