#include "app/TextTypewrite.h"

#include <algorithm>
#include <memory>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* kKey = "TextTypewrite";

void SetText(engine::Node* node, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
  else if (auto* l = dynamic_cast<engine::Label*>(node)) l->setString(text);
}
}  // namespace

size_t TextTypewrite::CharacterCount(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string TextTypewrite::Prefix(const std::string& text, size_t n) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == n) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

void TextTypewrite::StartByDuration(engine::Node* label, const std::string& text, float seconds,
                                    std::function<void()> finished) {
  if (label == nullptr) return;
  label->unschedule(kKey);
  const size_t total = CharacterCount(text);
  if (total == 0 || seconds <= 0.f) {
    SetText(label, text);
    if (finished) finished();
    return;
  }
  SetText(label, "");
  auto elapsed = std::make_shared<float>(0.f);
  label->schedule(
      [label, text, seconds, total, elapsed, finished](float dt) {
        *elapsed += dt;
        const size_t shown =
            std::min(total, static_cast<size_t>(static_cast<float>(total) * std::min(1.f, *elapsed / seconds)));
        SetText(label, Prefix(text, shown));
        if (shown >= total) {
          std::function<void()> done = finished;
          label->unschedule(kKey);
          if (done) done();
        }
      },
      kKey);
}
