/*
 * Converts cell text to numbers, booleans, lists and maps, without reporting malformed input.
 * Integers go through CDecimal and floats through CFloat, which narrows what CDouble reads. Lists
 * are cut by Split at commas; maps are first cut into lines by Lines, then each line by Split.
 */
#include "data/Parser.h"

#include <locale.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Made once on first use and kept for the life of the process, so that "1.5" reads the same where
// the process locale has a decimal comma.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Dropping CR first keeps it out of the last piece of each line in CR LF texts.
void Lines(const std::string& text, std::vector<std::string>& lines) {
  std::string clean;
  Parser::RemoveInvisible(text, clean);
  Parser::Split(clean, "\n", lines);
}

}  // namespace

void Parser::RemoveInvisible(const std::string& in, std::string& out) {
  out.reserve(out.size() + in.size());
  for (char c : in)
    if (c != '\r') out.push_back(c);
}

void Parser::Split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
  out.clear();
  // An empty separator would be found at start every time and the loop below would never advance.
  if (separator.empty()) {
    if (!text.empty()) out.push_back(text);
    return;
  }
  // "a,,b," gives "a", "" and "b": after the last comma start equals the size and the loop ends.
  size_t start = 0;
  while (start < text.size()) {
    size_t hit = text.find(separator, start);
    if (hit == std::string::npos) {
      out.emplace_back(text, start);
      return;
    }
    out.emplace_back(text, start, hit - start);
    start = hit + separator.size();
  }
}

// Reads blanks, one sign, then digits up to the first other byte: "12abc" gives 12 and "abc" gives
// 0.
int Parser::CDecimal(const std::string& text) {
  size_t i = 0, n = text.size();
  while (i < n && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  // The magnitude limit is one larger for negatives, 2147483648 against 2147483647. INT_MIN is
  // widened before the minus because its negation does not fit an int.
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value stays far inside long long however long the text is.
    if (value >= limit) {
      value = limit;  // saturated; the remaining digits change nothing
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

double Parser::CDouble(const std::string& text) {
  // strtod_l sets errno only on failure, so an old ERANGE must be cleared first. Underflow may set
  // it too, hence the isinf test: "1e999" becomes DBL_MAX, while a written "inf" stays infinite.
  errno = 0;
  double d = strtod_l(text.c_str(), nullptr, CLocale());
  if (errno == ERANGE && std::isinf(d)) d = d > 0 ? DBL_MAX : -DBL_MAX;  // overflow saturates
  return d;
}

float Parser::CFloat(const std::string& text) {
  double d = CDouble(text);
  // Narrowing a finite double beyond float's range is undefined: clamp it.
  // Infinity and NaN written as such stay what they are.
  if (std::isfinite(d) && d > FLT_MAX) return FLT_MAX;
  if (std::isfinite(d) && d < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(d);
}

void Parser::ParseInt(const std::string& text, int& out) { out = text.empty() ? 0 : CDecimal(text); }

void Parser::ParseFloat(const std::string& text, float& out) { out = text.empty() ? 0.0f : CFloat(text); }

// Since nothing is trimmed, "FALSE" is false but " false" with a leading space is true.
void Parser::ParseBoolean(const std::string& text, bool& out) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  out = !(lower == "false" || lower == "0");
}

void Parser::ParseSize(const std::string& text, float& width, float& height) { ParsePoint(text, width, height); }

void Parser::ParsePoint(const std::string& text, float& x, float& y) {
  if (text.empty()) return;
  std::vector<std::string> pieces;
  Split(text, ",", pieces);
  ParseFloat(pieces.size() > 0 ? pieces[0] : std::string(), x);
  ParseFloat(pieces.size() > 1 ? pieces[1] : std::string(), y);
}

void Parser::ParseVector(const std::string& text, std::vector<std::string>& out) {
  std::vector<std::string> pieces;
  Split(text, ",", pieces);
  for (auto& p : pieces) out.push_back(std::move(p));
}

// An empty piece counts as 0: "1,,3" appends 1, 0 and 3.
void Parser::ParseVector(const std::string& text, std::vector<int>& out) {
  std::vector<std::string> pieces;
  Split(text, ",", pieces);
  for (auto& p : pieces) out.push_back(CDecimal(p));
}

// Duplicates collapse, and an empty piece between commas becomes an "" member.
void Parser::ParseSet(const std::string& text, std::unordered_set<std::string>& out) {
  out.clear();
  if (text.empty()) return;
  std::vector<std::string> pieces;
  Split(text, ",", pieces);
  for (auto& p : pieces) out.insert(std::move(p));
}

// The last line of a repeated key wins and pieces past the second are ignored: "a,1,2" maps a to
// "1". A blank line splits into no pieces and adds nothing.
void Parser::ParseMap(const std::string& text, std::unordered_map<std::string, std::string>& out) {
  out.clear();
  std::vector<std::string> lines, pieces;
  Lines(text, lines);
  for (auto& line : lines) {
    Split(line, ",", pieces);
    if (pieces.size() == 1)
      out[pieces[0]].clear();
    else if (pieces.size() >= 2)
      out[pieces[0]] = pieces[1];
  }
}

void Parser::ParseMap(const std::string& text, std::unordered_map<std::string, std::vector<std::string>>& out) {
  out.clear();
  std::vector<std::string> lines, pieces;
  Lines(text, lines);
  for (auto& line : lines) {
    Split(line, ",", pieces);
    // A line with only a key creates no entry, unlike in the string map above.
    if (pieces.size() < 2) continue;
    auto& list = out[pieces[0]];
    for (size_t i = 1; i < pieces.size(); ++i) list.push_back(pieces[i]);
  }
}

void Parser::ParseMap(const std::string& text,
                      std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>>& out) {
  out.clear();
  std::vector<std::string> lines, pieces;
  Lines(text, lines);
  for (auto& line : lines) {
    Split(line, ",", pieces);
    // Pieces past the third are ignored.
    if (pieces.size() >= 3) out[pieces[0]].emplace_back(pieces[1], pieces[2]);
  }
}
