/*
 * Hands the text to KeyValueGroupParser and moves out the first group, dropping any later ones.
 */
#include "data/NodeUserDataHelper.h"

#include "data/KeyValueGroupParser.h"

KeyValueGroup NodeUserDataHelper::GetKvg(const std::string& userData) {
  if (userData.empty()) return {};
  auto groups = KeyValueGroupParser::Parse(userData);
  if (groups.empty()) return {};
  return std::move(groups.front());
}
