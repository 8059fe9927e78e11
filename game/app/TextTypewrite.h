#pragma once
// Types a text into a label character by character (UTF-8 aware). An empty
// text, or a duration of 0, shows the whole text at once and reports the end
// at once.
#include <functional>
#include <string>

namespace engine {
class Node;
}

class TextTypewrite {
 public:
  // `label` is a Text widget or a Label; the typing runs as a schedule on it
  // and is replaced by a later start on the same label.
  static void StartByDuration(engine::Node* label, const std::string& text, float seconds,
                              std::function<void()> finished = nullptr);
  // The number of whole UTF-8 characters of text.
  static size_t CharacterCount(const std::string& text);
  // The first n whole characters.
  static std::string Prefix(const std::string& text, size_t n);
};
