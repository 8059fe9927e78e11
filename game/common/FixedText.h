#pragma once
// A float as "%f" prints it (six decimals), for the text keys of cells and
// edges. Board coordinates are whole numbers, which are written without
// going through printf; any other value is printed by it, so the text is
// always the same as before.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

class FixedText {
 public:
  static void Append(std::string& out, float value) {
    if (std::fabs(value) < 1e9f && value == std::trunc(value) && !(value == 0.f && std::signbit(value))) {
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long>(value)).ptr;
      out.append(digits, end);
      out += ".000000";
      return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    out += text;
  }
};
