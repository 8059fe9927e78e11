/*
 * Forwards splitting to Parser, so that both share one rule, and offers a replacement that works
 * on a copy.
 */
#include "data/StringHelper.h"

#include "data/Parser.h"

void StringHelper::Split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
  Parser::Split(text, separator, out);
}

std::string StringHelper::Replace(const std::string& text, const std::string& what, const std::string& with) {
  // A text shorter than the pattern cannot contain it.
  if (text.size() < what.size()) return text;
  size_t at = text.find(what);
  if (at == std::string::npos) return text;
  std::string out = text;
  out.replace(at, what.size(), with);
  return out;
}
