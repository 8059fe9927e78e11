#pragma once
// Text drawn with a TTF font (by path) or the backend's default font.
#include <cstdint>
#include <string>

#include "engine/Node.h"

namespace engine {

struct TTFConfig {
  std::string fontFilePath;
  float fontSize = 24.f;
  float outlineSize = 0.f;
  TTFConfig() = default;
  TTFConfig(const std::string& path, float size = 24.f, float outline = 0.f)
      : fontFilePath(path), fontSize(size), outlineSize(outline) {}
};

class Label : public Node {
 public:
  static Label* createWithTTF(const TTFConfig& config, const std::string& text, TextHAlign hAlign = TextHAlign::Left,
                              float maxLineWidth = 0.f);
  // The font file may be missing headless; the text still lays out.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size::ZERO, TextHAlign hAlign = TextHAlign::Left,
                              TextVAlign vAlign = TextVAlign::Top);
  static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize);
  static Label* create();
  bool init() override;

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setTTFConfig(const std::string& fontFile, float fontSize);
  // Text, font and size at once, measured once (a new label from a layout).
  void setTextAndTTFConfig(const std::string& text, const std::string& fontFile, float fontSize);
  void setFontFile(const std::string& fontFile);
  const std::string& getFontFile() const { return font_; }
  void setFontSize(float size);
  float getFontSize() const { return fontSize_; }
  // Fill colour with its own alpha (multiplied by the node's opacity).
  void setTextColor(const Color4B& color) { textColor_ = color; }
  const Color4B& getTextColor() const { return textColor_; }
  void enableOutline(const Color4B& color, float width = 1.f);
  void disableEffect();
  float getOutlineSize() const { return outlineWidth_; }
  void setAlignment(TextHAlign h) { hAlign_ = h; }
  void setAlignment(TextHAlign h, TextVAlign v) { hAlign_ = h; vAlign_ = v; }
  void setHorizontalAlignment(TextHAlign h) { hAlign_ = h; }
  void setVerticalAlignment(TextVAlign v) { vAlign_ = v; }
  TextHAlign getHorizontalAlignment() const { return hAlign_; }
  TextVAlign getVerticalAlignment() const { return vAlign_; }
  // A fixed box (0 width: the measured text size).
  void setDimensions(float width, float height);
  Size getDimensions() const { return dimensions_; }

  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

  void setContentSize(const Size& size) override;
  // Counts the label's size settings: every change of its text, font or
  // metrics ends in one, so an unchanged count means an unchanged label.
  uint64_t getRevision() const { return revision_; }

 private:
  bool resolveFont(const std::string& fontFile);
  void updateSize();
  void applyMeasured();  // the size from the current measure
  std::string text_, font_;
  float fontSize_ = 24.f;
  // The last font name asked for and what it resolved to, and the last
  // measurement: labels are given the same text and font again and again
  // (every refresh of a translated screen).
  std::string fontAsked_;
  uint64_t fontGeneration_ = ~uint64_t{0};
  std::string measuredText_, measuredFont_;
  float measuredFontSize_ = -1.f;
  const void* measuredBy_ = nullptr;  // the backend that measured it
  Size measured_;
  Color4B textColor_ = Color4B::WHITE;
  Color4B outlineColor_{0, 0, 0, 0};
  float outlineWidth_ = 0.f;
  TextHAlign hAlign_ = TextHAlign::Left;
  TextVAlign vAlign_ = TextVAlign::Top;
  Size dimensions_;
  uint64_t revision_ = 0;
  uint64_t laidOutRevision_ = ~uint64_t{0};  // revision_ when applyMeasured last set the size
};

// The backend's measure when there is one, else an estimate.
Size measureLabelText(const std::string& font, float fontSize, const std::string& text);

}  // namespace engine
