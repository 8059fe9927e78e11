#pragma once
// The value syntax of table cells. Nothing is trimmed; "empty" means length 0.
// Numbers are read as the C library reads them in the "C" locale whatever the
// process locale is, and saturate instead of overflowing.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class Parser {
 public:
  // Every byte of in except CR is appended to out.
  static void RemoveInvisible(const std::string& in, std::string& out);
  // Pieces between separators, empty ones kept, except that a final empty
  // piece (text ending in the separator, or empty text) is dropped.
  static void Split(const std::string& text, const std::string& separator, std::vector<std::string>& out);

  static void ParseInt(const std::string& text, int& out);
  static void ParseFloat(const std::string& text, float& out);
  // Only "false" and "0" (any case) are false; the empty cell reads true,
  // which the content relies on.
  static void ParseBoolean(const std::string& text, bool& out);
  // "w,h" / "x,y". Empty text leaves out unchanged; a missing second piece
  // reads as 0.
  static void ParseSize(const std::string& text, float& width, float& height);
  static void ParsePoint(const std::string& text, float& x, float& y);

  static void ParseVector(const std::string& text, std::vector<std::string>& out);  // appends
  static void ParseVector(const std::string& text, std::vector<int>& out);          // appends
  static void ParseSet(const std::string& text, std::unordered_set<std::string>& out);
  // One entry per line ("key,value"); a line with only a key maps it to "".
  static void ParseMap(const std::string& text, std::unordered_map<std::string, std::string>& out);
  // "key,a,b,..." appends a, b, ... to key's list; repeated keys accumulate.
  static void ParseMap(const std::string& text, std::unordered_map<std::string, std::vector<std::string>>& out);
  // "key,a,b" appends the pair (a, b) to key's list; shorter lines are ignored.
  static void ParseMap(const std::string& text,
                       std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>>& out);

  // The C conversions (atoi / strtod in the "C" locale), saturating: ints clamp
  // to the int range, finite decimals beyond float's range clamp to its
  // largest magnitude.
  static int CDecimal(const std::string& text);
  static double CDouble(const std::string& text);
  static float CFloat(const std::string& text);
};
