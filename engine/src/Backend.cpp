/*
 * Estimates the size of a text from per-character width factors, without looking at a font;
 * measureText() here returns that estimate.
 */
#include "engine/Backend.h"

#include <algorithm>

namespace engine {

Size estimateTextSize(float fontSize, const std::string& text) {
  float widest = 0.f, line = 0.f;
  int lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0.f;
      ++lines;
    } else if (c < 0x80) {
      line += 0.55f;
    } else if (c >= 0xE0) {
      line += 1.f;  // three- and four-byte characters: CJK and symbols, full width
    } else if (c >= 0xC0) {
      line += 0.6f;
    }  // continuation bytes add nothing
  }
  widest = std::max(widest, line);
  // "AB\nC" at size 20 gives 1.1 * 20 = 22 wide and 2 * 20 * 1.2 = 48 high. Empty text still
  // counts as one line.
  return Size(widest * fontSize, lines * fontSize * 1.2f);
}

Size Backend::measureText(const std::string& font, float fontSize, const std::string& text) const {
  (void)font;
  return estimateTextSize(fontSize, text);
}

}  // namespace engine
