/*
 * Converts between the text of the save files and numbers, lines and key-value pairs, without
 * keeping any state. Lenient readers turn bad input into zero or a clamped value and suit loading,
 * while the strict ones return false and suit checking a file. Pair reading is built on the line
 * splitter and the split at the first equals sign.
 */
#include "player/SaveTextHelper.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

int64_t SaveTextHelper::ClampToInt(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return v;
}

int SaveTextHelper::ToInt(const char* text) {
  if (!text) return 0;
  errno = 0;
  long long v = std::strtoll(text, nullptr, 10);
  if (errno == ERANGE) v = v < 0 ? LLONG_MIN : LLONG_MAX;
  // Clamped before narrowing: "9999999999" gives 2147483647 where int has 32 bits.
  return static_cast<int>(ClampToInt(v));
}

bool SaveTextHelper::ParseInt64(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  // Checked by hand because strtoll alone would accept leading blanks and ignore trailing text.
  for (size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return false;
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  // Out of range is a failure here, not a clamp as in ToInt.
  if (errno == ERANGE) return false;
  out = v;
  return true;
}

bool SaveTextHelper::ParseSeconds(const std::string& text, int64_t& out) {
  size_t dot = text.find('.');
  if (dot == std::string::npos) return ParseInt64(text, out);
  for (size_t j = dot + 1; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return false;
  std::string whole = text.substr(0, dot);
  // With no digits before the dot the value is 0 if a fraction follows: ".5" and "-.5" give 0, but
  // "." alone fails.
  if (whole == "-" || whole == "+" || whole.empty()) {
    if (dot + 1 == text.size()) return false;
    out = 0;
    return true;
  }
  return ParseInt64(whole, out);
}

float SaveTextHelper::ToFloat(const char* text) {
  if (!text) return 0.0f;
  char* end = nullptr;
  float v = std::strtof(text, &end);
  if (end == text || v != v) return 0.0f;  // not a number, or NaN
  return v;
}

std::string SaveTextHelper::FormatSeconds(int64_t seconds) { return std::to_string(seconds) + ".000000"; }

std::string SaveTextHelper::FormatFloat(float value) {
  char buf[64];
  // %g keeps six significant digits, so 1234567 is written as 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  return buf;
}

std::vector<std::string> SaveTextHelper::SplitLines(const std::string& text) {
  // One "\r\n" anywhere makes it the only separator; "a=1\r\nb=2\nc=3" then gives two lines, the
  // second holding a bare "\n".
  const std::string end = text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos ? "\n" : "\r\n";
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(end, start);
    if (pos == std::string::npos) {
      if (start < text.size()) lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, pos - start));
    start = pos + end.size();
  }
  return lines;
}

bool SaveTextHelper::SplitPair(const std::string& line, std::string& key, std::string& value) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = line.substr(0, eq);
  value = line.substr(eq + 1);
  return true;
}

void SaveTextHelper::ReadPairs(const std::string& text, std::map<std::string, std::string>& out) {
  for (const auto& line : SplitLines(text)) {
    std::string k, v;
    // A repeated key takes its last non-empty value: "a=1" followed by "a=" keeps 1.
    if (SplitPair(line, k, v) && !v.empty()) out[k] = v;
  }
}

bool SaveTextHelper::IsPlainText(const std::string& text) {
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would count as control bytes; the
    // cast lets UTF-8 text through.
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7f) return false;
  }
  return true;
}
