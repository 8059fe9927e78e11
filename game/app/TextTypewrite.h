#pragma once
// Types a text into a label, a little more of it each frame. The shown part
// grows by bytes but always ends on a whole UTF-8 character, so a Chinese
// line never shows half a character. An empty text, or a duration of 0,
// shows the whole text at once and reports the end at once.
#include <functional>
#include <string>

namespace engine {
class Node;
}

class TextTypewrite {
 public:
  // `label` is a Text widget or a Label; the typing runs as a schedule on it
  // ("TextTypewrite::update") and is replaced by a later start on the same label.
  static void StartByDuration(engine::Node* label, const std::string& text, float seconds,
                              std::function<void()> finished = nullptr);
  // Duration = the text's length in bytes / bytesPerSecond.
  static void StartBySpeed(engine::Node* label, const std::string& text, float bytesPerSecond,
                           std::function<void()> finished = nullptr);
  // The number of whole UTF-8 characters of text.
  static size_t CharacterCount(const std::string& text);
  // The first n whole characters.
  static std::string Prefix(const std::string& text, size_t n);
  // The longest prefix of at most maxBytes bytes that ends on a whole character.
  static std::string BytePrefix(const std::string& text, size_t maxBytes);
  // What the label shows after `elapsed` of `seconds`.
  static std::string Shown(const std::string& text, float elapsed, float seconds);
};
