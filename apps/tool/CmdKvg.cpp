// quillmere-tool kvg TEXT: prints the property groups in TEXT, one per line
// in text order, as name(key="value", ...); with keys in byte order and
// quotes and backslashes escaped.
#include <algorithm>
#include <cstdio>
#include <string>

#include "ToolCommand.h"
#include "data/KeyValueGroupParser.h"

namespace {

std::string Escaped(const std::string& value) {
  std::string out;
  for (char c : value) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

int RunKvg(const std::vector<std::string>& args) {
  if (args.size() != 1) return ToolFail("kvg: give the text as one argument");
  for (const auto& group : KeyValueGroupParser::Parse(args[0])) {
    std::vector<std::pair<std::string, std::string>> values(group.Values.begin(), group.Values.end());
    std::sort(values.begin(), values.end());
    std::string line = group.Name + "(";
    for (size_t i = 0; i < values.size(); ++i) {
      if (i) line += ", ";
      line += values[i].first + "=\"" + Escaped(values[i].second) + "\"";
    }
    line += ");\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return 0;
}

QM_TOOL_COMMAND("kvg", "TEXT: print the property groups parsed from TEXT", RunKvg);

}  // namespace
