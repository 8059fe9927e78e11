#pragma once
// Number and line forms shared by the save files.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class SaveTextHelper {
 public:
  // Lenient integer reading in the C manner: leading blanks, a sign, digits;
  // anything after the digits is ignored and no digits read as 0. Values
  // beyond the int range are clamped instead of wrapping.
  static int ToInt(const char* text);
  // Strict forms for checking a file: the whole text must be the number.
  static bool ParseInt64(const std::string& text, int64_t& out);
  // A decimal "[-]digits[.digits]"; the fraction is dropped (64-bit seconds).
  static bool ParseSeconds(const std::string& text, int64_t& out);
  // Float in any form printf's %g writes; not a number reads as 0.
  static float ToFloat(const char* text);

  // Seconds written as printf's "%f" writes them: "1735000000.000000".
  static std::string FormatSeconds(int64_t seconds);
  // printf's "%g".
  static std::string FormatFloat(float value);

  // Lines ended by "\r\n"; an empty last piece is dropped. A hand-written
  // text without any "\r\n" is split at its "\n" line ends instead.
  static std::vector<std::string> SplitLines(const std::string& text);
  // Splits at the first "=": key before, value after (which may hold "=").
  // False when there is no "=".
  static bool SplitPair(const std::string& line, std::string& key, std::string& value);
  // Adds "key=value" lines that have a non-empty value.
  static void ReadPairs(const std::string& text, std::map<std::string, std::string>& out);
  // Text a person or this game could have written: no zero byte and no
  // control byte other than tab, CR and LF. Garbage, a torn container and a
  // container opened with the wrong key fail it.
  static bool IsPlainText(const std::string& text);
  static int64_t ClampToInt(int64_t v);
};
