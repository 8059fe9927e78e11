/*
 * Turns a property text into groups by one pass over its bytes, driven by a state variable. A name
 * or key gathers in token and moves out at its delimiter, and each finished pair goes into the
 * working group. That group is copied to the result only at a ")" that follows a value.
 */
#include "data/KeyValueGroupParser.h"

namespace {

enum class State { Name, KeyStart, Key, BeforeValue, Value, Escaped, AfterValue, AfterGroup };

// CR counts as blank so that texts saved with CR LF line ends read the same as
// with LF.
inline bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<KeyValueGroup> KeyValueGroupParser::Parse(const std::string& text) {
  std::vector<KeyValueGroup> result;
  KeyValueGroup group;
  std::string token, key;
  State state = State::Name;
  for (char c : text) {
    switch (state) {
      case State::Name:
        if (Blank(c)) break;
        if (c == '(') {
          group.Name = token;
          token.clear();
          state = State::KeyStart;
        } else {
          token.push_back(c);
        }
        break;
      case State::KeyStart:
        if (Blank(c)) break;
        token.push_back(c);
        state = State::Key;
        break;
      case State::Key:
        if (Blank(c)) break;
        if (c == '=') {
          key = token;
          token.clear();
          state = State::BeforeValue;
        } else {
          token.push_back(c);
        }
        break;
      // Anything between "=" and the opening quote is skipped.
      case State::BeforeValue:
        if (c == '"') state = State::Value;
        break;
      case State::Value:
        if (c == '\\') {
          state = State::Escaped;
        } else if (c == '"') {
          group.Values[key] = token;
          token.clear();
          state = State::AfterValue;
        } else {
          token.push_back(c);
        }
        break;
      // The byte is taken as it stands, so \" gives a quote and \n gives the letter n, not a line
      // break.
      case State::Escaped:
        token.push_back(c);
        state = State::Value;
        break;
      case State::AfterValue:
        if (c == ',') {
          state = State::KeyStart;
        } else if (c == ')') {
          // The working group is emptied after the copy, or its pairs would leak into the next
          // group.
          result.push_back(group);
          group.Name.clear();
          group.Values.clear();
          state = State::AfterGroup;
        }
        break;
      case State::AfterGroup:
        if (c == ';') state = State::Name;
        break;
    }
  }
  return result;
}
