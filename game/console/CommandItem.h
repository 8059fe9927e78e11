#pragma once
// A console command: its name and, per parameter name, the values offered.
// The same shape holds the values chosen for a command (one per parameter).
#include <map>
#include <string>
#include <vector>

struct CommandItem {
  std::string Name;
  std::map<std::string, std::vector<std::string>> Params;

  void Clear() {
    Name.clear();
    Params.clear();
  }
  // The chosen value of a parameter, "" when none was chosen.
  std::string Value(const std::string& param) const {
    auto it = Params.find(param);
    return it == Params.end() || it->second.empty() ? std::string() : it->second.front();
  }
};
