#include "board/InfoGroups.h"

#include <unordered_map>

#include "data/KeyValueGroupParser.h"

const std::vector<KeyValueGroup>& InfoGroups::Parse(const std::string& text) {
  // Content texts only, so the set stays as small as the content.
  static auto* parsed = new std::unordered_map<std::string, std::vector<KeyValueGroup>>();
  auto it = parsed->find(text);
  if (it == parsed->end()) it = parsed->emplace(text, KeyValueGroupParser::Parse(text)).first;
  return it->second;
}
