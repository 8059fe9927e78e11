/*
 * Passes number cells straight to Parser and decides booleans itself, so "FALSE" is false while
 * "0", "no" and an empty cell are true.
 */
#include "data/Convert.h"

#include "data/Parser.h"

int Convert::ToInt32(const std::string& text) { return Parser::CDecimal(text); }

float Convert::ToFloat(const std::string& text) { return Parser::CFloat(text); }

bool Convert::ToBoolean(const std::string& text) {
  if (text.size() != 5) return true;
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower != "false";
}
