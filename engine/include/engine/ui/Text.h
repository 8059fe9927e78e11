/*
 * Shows a string through a Label that the widget owns by reference. The label holds the string,
 * font, colour and alignment, and the inline accessors forward to it, so a value read back here is
 * the label's own and not a second copy. Those accessors dereference label_ without a test, so it
 * has to be set before the first of them is called.
 */
#pragma once
// A text widget (the layouts' "Text").
#include "engine/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
 public:
  static Text* create();
  static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
  bool init() override;

  void setString(const std::string& text);
  const std::string& getString() const { return label_->getString(); }
  void setFontName(const std::string& fontFile);
  const std::string& getFontName() const { return label_->getFontFile(); }
  void setFontSize(float size);
  float getFontSize() const { return label_->getFontSize(); }
  void setTextColor(const Color4B& color) { label_->setTextColor(color); }
  const Color4B& getTextColor() const { return label_->getTextColor(); }
  void enableOutline(const Color4B& color, float width = 1.f);
  void disableEffect() { label_->disableEffect(); }
  void setTextHorizontalAlignment(TextHAlign a) { label_->setHorizontalAlignment(a); }
  void setTextVerticalAlignment(TextVAlign a) { label_->setVerticalAlignment(a); }
  TextHAlign getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
  // A fixed text area (wrapping); zero keeps the measured size.
  void setTextAreaSize(const Size& size);
  // The renderer that measures and draws (not a child).
  Label* getVirtualRenderer() const { return label_.get(); }

  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  void sync();
  // Keeps the label alive for the widget's lifetime; getVirtualRenderer() lends out the raw
  // pointer without adding a reference.
  RefPtr<Label> label_;
};

}  // namespace engine::ui
