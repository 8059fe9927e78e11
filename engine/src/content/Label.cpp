#include "engine/Label.h"

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace engine {

Size measureLabelText(const std::string& font, float fontSize, const std::string& text) {
  if (auto* backend = Director::getInstance()->getBackend()) return backend->measureText(font, fontSize, text);
  // Estimate: half an em per code point, one line height per line.
  size_t lines = 1, col = 0, widest = 0;
  for (unsigned char c : text) {
    if (c == '\n') {
      ++lines;
      col = 0;
      continue;
    }
    if ((c & 0xC0) != 0x80) widest = std::max(widest, ++col);
  }
  return Size(static_cast<float>(widest) * fontSize * 0.5f, static_cast<float>(lines) * fontSize * 1.2f);
}

Label* Label::create() { return engine::create<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
  auto* l = create();
  if (!l) return nullptr;
  l->font_ = fontFile.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(fontFile);
  if (l->font_.empty()) l->font_ = fontFile;
  l->fontSize_ = fontSize;
  l->dimensions_ = dimensions;
  l->hAlign_ = hAlign;
  l->vAlign_ = vAlign;
  l->setString(text);
  return l;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlign hAlign,
                            float maxLineWidth) {
  auto* l = createWithTTF(text, config.fontFilePath, config.fontSize, Size(maxLineWidth, 0.f), hAlign);
  if (l && config.outlineSize > 0.f) l->enableOutline(Color4B::BLACK, config.outlineSize);
  return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize) {
  (void)font;  // the backend's default font stands for every system font
  return createWithTTF(text, "", fontSize);
}

bool Label::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeOpacityEnabled(true);
  return true;
}

void Label::setString(const std::string& text) {
  // The same text again on a label nobody resized since its last layout
  // (HUD counters are set after every move): the size stands.
  if (text == text_ && revision_ == laidOutRevision_ && measuredBy_ == Director::getInstance()->getBackend()) return;
  text_ = text;
  updateSize();
}

void Label::setTTFConfig(const std::string& fontFile, float fontSize) {
  // The size first: the font's change then measures once for both.
  fontSize_ = fontSize;
  setFontFile(fontFile);
}

void Label::setTextAndTTFConfig(const std::string& text, const std::string& fontFile, float fontSize) {
  text_ = text;
  fontSize_ = fontSize;
  resolveFont(fontFile);
  updateSize();
}

// Resolves the font's path unless it is the one asked for last under the
// same search paths; true when it was resolved again.
bool Label::resolveFont(const std::string& fontFile) {
  const uint64_t generation = FileUtils::getInstance()->getSearchGeneration();
  if (fontFile == fontAsked_ && generation == fontGeneration_) return false;
  std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
  fontAsked_ = fontFile;
  fontGeneration_ = generation;
  font_ = full.empty() ? fontFile : full;
  return true;
}

void Label::setFontFile(const std::string& fontFile) {
  if (resolveFont(fontFile)) {
    updateSize();
    return;
  }
  // The same font again (a language refresh does this often): every change
  // of the text, font or size measures at once, so the measure is current
  // unless the backend changed; skip comparing the strings again.
  if (measuredFontSize_ == fontSize_ && measuredBy_ == Director::getInstance()->getBackend()) {
    applyMeasured();
    return;
  }
  updateSize();
}

void Label::setFontSize(float size) {
  fontSize_ = size;
  updateSize();
}

void Label::enableOutline(const Color4B& color, float width) {
  outlineColor_ = color;
  outlineWidth_ = width;
  updateSize();
}

void Label::disableEffect() {
  outlineWidth_ = 0.f;
  outlineColor_ = Color4B(0, 0, 0, 0);
  updateSize();
}

void Label::setDimensions(float width, float height) {
  dimensions_ = Size(width, height);
  updateSize();
}

void Label::setContentSize(const Size& size) {
  ++revision_;
  Node::setContentSize(size);
}

void Label::updateSize() {
  const void* backend = Director::getInstance()->getBackend();
  if (measuredFontSize_ != fontSize_ || measuredBy_ != backend || measuredFont_ != font_ || measuredText_ != text_) {
    measured_ = measureLabelText(font_, fontSize_, text_);
    measuredBy_ = backend;
    measuredFontSize_ = fontSize_;
    measuredFont_ = font_;
    measuredText_ = text_;
  }
  applyMeasured();
}

void Label::applyMeasured() {
  Size measured = measured_;
  measured.width += 2 * outlineWidth_;
  measured.height += 2 * outlineWidth_;
  Size size = measured;
  if (dimensions_.width > 0) size.width = dimensions_.width;
  if (dimensions_.height > 0) size.height = dimensions_.height;
  setContentSize(size);
  laidOutRevision_ = revision_;
}

void Label::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  if (text_.empty()) return;
  TextCommand t;
  t.text = text_;
  t.font = font_;
  t.fontSize = fontSize_;
  Color4B tint = state.modulatedColor();
  t.color = Color4B(static_cast<uint8_t>(textColor_.r * tint.r / 255), static_cast<uint8_t>(textColor_.g * tint.g / 255),
                    static_cast<uint8_t>(textColor_.b * tint.b / 255), static_cast<uint8_t>(textColor_.a * tint.a / 255));
  t.outlineColor = outlineColor_;
  t.outlineColor.a = static_cast<uint8_t>(outlineColor_.a * tint.a / 255);
  t.outlineWidth = outlineWidth_;
  t.hAlign = hAlign_;
  t.vAlign = vAlign_;
  t.boxSize = getContentSize();
  t.transform = world;
  list.addText(std::move(t));
}

}  // namespace engine
