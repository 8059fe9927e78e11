/*
 * Copies the text once from left to right and swaps placeholders for values: "%d of %5d" with "3"
 * and "10" gives "3 of 10".
 */
#include "worldmap/TextTemplate.h"

#include <cctype>
#include <cstring>

std::string TextTemplate::Fill(const std::string& text, const std::vector<std::string>& values) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && (std::strchr("-+ #0", text[j]) != nullptr || std::isdigit(static_cast<unsigned char>(text[j]))))
      ++j;
    if (j < text.size() && (text[j] == 's' || text[j] == 'd' || text[j] == 'i')) {
      // A placeholder without a value leaves nothing behind.
      if (next < values.size()) out += values[next];
      ++next;
      i = j;
      continue;
    }
    // Only the sign is written; "%5x" stays whole because the loop copies the rest.
    out += '%';
  }
  return out;
}
