#pragma once
// Conversions without the empty-cell rules of Parser.
#include <string>

class Convert {
 public:
  static int ToInt32(const std::string& text);   // C decimal conversion, saturating
  static float ToFloat(const std::string& text);  // C double conversion, narrowed and clamped
  // False only for "false" in any case ("0" is true here, unlike ParseBoolean).
  static bool ToBoolean(const std::string& text);
};
