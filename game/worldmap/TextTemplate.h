#pragma once
// Fills printf-style placeholders of texts that come from content (language
// data, layouts) without handing them to printf: each %s, %d or %i (flags
// and width are dropped) takes the next value in order, "%%" is a percent
// sign, anything else stays as written. A template with too few or too
// many placeholders can never crash or read past its values.
#include <string>
#include <vector>

class TextTemplate {
 public:
  static std::string Fill(const std::string& text, const std::vector<std::string>& values);
};
