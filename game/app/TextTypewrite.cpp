/*
 * Reveals a string on a text node bit by bit from a per-frame callback scheduled on that node.
 * StartBySpeed turns a byte rate into a duration and hands over to StartByDuration, whose callback
 * adds up frame time and displays what Shown returns. Shown turns the elapsed share into a byte
 * count, which BytePrefix trims to a character boundary.
 */
#include "app/TextTypewrite.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* kKey = "TextTypewrite::update";

void SetText(engine::Node* node, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
  else if (auto* l = dynamic_cast<engine::Label*>(node)) l->setString(text);
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

size_t TextTypewrite::CharacterCount(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) {
    if (!IsContinuation(c)) ++n;
  }
  return n;
}

std::string TextTypewrite::Prefix(const std::string& text, size_t n) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
      if (seen == n) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

// With two 3-byte characters and maxBytes 4, text[4] is a continuation byte, so the cut backs up
// to 3 and one character remains.
std::string TextTypewrite::BytePrefix(const std::string& text, size_t maxBytes) {
  if (maxBytes >= text.size()) return text;
  // Cut before the character whose bytes would cross the limit: back up
  // over continuation bytes to the lead byte of the character at the cut.
  size_t cut = maxBytes;
  while (cut > 0 && IsContinuation(static_cast<unsigned char>(text[cut]))) --cut;
  return text.substr(0, cut);
}

std::string TextTypewrite::Shown(const std::string& text, float elapsed, float seconds) {
  if (seconds <= 0.f) return text;
  const float t = std::clamp(elapsed / seconds, 0.f, 1.f);
  return BytePrefix(text, static_cast<size_t>(std::floor(static_cast<double>(text.size()) * t)));
}

void TextTypewrite::StartByDuration(engine::Node* label, const std::string& text, float seconds,
                                    std::function<void()> finished) {
  if (label == nullptr) return;
  // Stops a typing run already on this label, even when the new text is shown at once; that run's
  // finished callback is not called.
  label->unschedule(kKey);
  if (text.empty() || seconds <= 0.f) {
    SetText(label, text);
    if (finished) finished();
    return;
  }
  SetText(label, "");
  // Shared, because a non-mutable lambda could not change a float captured by value.
  auto elapsed = std::make_shared<float>(0.f);
  label->schedule(
      [label, text, seconds, elapsed, finished](float dt) {
        *elapsed += dt;
        SetText(label, Shown(text, *elapsed, seconds));
        if (*elapsed >= seconds) {
          // Copied first, since unscheduling may destroy this closure along with its captures.
          std::function<void()> done = finished;
          label->unschedule(kKey);
          if (done) done();
        }
      },
      kKey);
}

void TextTypewrite::StartBySpeed(engine::Node* label, const std::string& text, float bytesPerSecond,
                                 std::function<void()> finished) {
  // 6 bytes at 3 bytes per second take 2 seconds; a rate of 0 or less gives 0, which shows
  // everything at once.
  const float seconds = bytesPerSecond > 0.f ? static_cast<float>(text.size()) / bytesPerSecond : 0.f;
  StartByDuration(label, text, seconds, std::move(finished));
}
