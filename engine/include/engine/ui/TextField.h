#pragma once
// Single-line text input. Headless, text arrives through insertText /
// deleteBackward (the host's keyboard calls the same).
#include "engine/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextField : public Widget {
 public:
  enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
  using Callback = std::function<void(Ref*, EventType)>;
  static TextField* create();
  static TextField* create(const std::string& placeholder, const std::string& fontFile, float fontSize);
  bool init() override;

  void setPlaceHolder(const std::string& text) { placeholder_ = text; }
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceHolderColor(const Color4B& color) { placeholderColor_ = color; }
  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setMaxLengthEnabled(bool enabled);
  bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
  // In code points.
  void setMaxLength(int length);
  int getMaxLength() const { return maxLength_; }
  void setFontName(const std::string& fontFile) { label_->setFontFile(fontFile); }
  void setFontSize(float size) { label_->setFontSize(size); }
  void setTextColor(const Color4B& color) { label_->setTextColor(color); }
  void setPasswordEnabled(bool enabled) { password_ = enabled; }
  void addEventListener(Callback callback) { callback_ = std::move(callback); }

  void attachWithIME();
  void detachWithIME();
  bool isAttachedWithIME() const { return attached_; }
  // Appends text (cut at the maximum length); fires INSERT_TEXT.
  void insertText(const std::string& text);
  // Removes the last code point; fires DELETE_BACKWARD.
  void deleteBackward();

  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 protected:
  void releaseUpEvent() override;

 private:
  void fire(EventType type);
  std::string placeholder_, text_;
  Color4B placeholderColor_{128, 128, 128, 255};
  bool maxLengthEnabled_ = false;
  int maxLength_ = 0;
  bool password_ = false;
  bool attached_ = false;
  Callback callback_;
  RefPtr<Label> label_;
};

// Number of UTF-8 code points.
size_t utf8Length(const std::string& text);

}  // namespace engine::ui
