/*
 * Implements the picture and text controls: label, button, checkbox, image, progress bar and text
 * input. Loading a picture or changing a label's text sets the widget's content size where the
 * control follows its content, and draw() later stretches pictures into that size. Pictures go
 * through the shared texture cache by file name, both for measuring and for drawing. Touches
 * arrive through releaseUpEvent(), which the checkbox and the text field extend to toggle or to
 * attach the input method before telling their own callback.
 */
#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace engine::ui {

// Loads the picture through the texture cache to measure it. Zero stands for no file as well as
// for a failed load, so callers also test the name before they choose a placeholder.
Size pictureSize(const std::string& file) {
  if (file.empty()) return Size::ZERO;
  auto* tex = TextureCache::getInstance()->addImage(file);
  return tex ? tex->getContentSize() : Size::ZERO;
}

void drawPicture(DrawList& list, const AffineTransform& world, const Rect& local, const std::string& file,
                 const Color4B& color) {
  if (file.empty()) return;
  auto* tex = TextureCache::getInstance()->addImage(file);
  drawQuad(list, world, local, pathOf(tex), Rect(), color);
}

namespace {
// Draws a label centred in a box of the given size.
void drawCentredLabel(Label* label, DrawList& list, const AffineTransform& world, const Size& box,
                      const DrawState& state) {
  if (!label || label->getString().empty()) return;
  Size ls = label->getContentSize();
  // A 60x20 label in a 100x40 box moves by (20, 10). A label larger than the box gets a negative
  // offset and sticks out evenly on both sides.
  AffineTransform t = AffineTransformTranslate(world, (box.width - ls.width) / 2, (box.height - ls.height) / 2);
  label->draw(list, t, state);
}
}  // namespace

// ------------------------------------------------------------------- text

Text* Text::create() { return engine::create<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
  auto* t = create();
  if (!t) return nullptr;
  t->label_->setTextAndTTFConfig(text, fontFile, fontSize);
  t->sync();
  return t;
}

bool Text::init() {
  if (!Widget::init()) return false;
  label_ = Label::create();
  if (!label_) return false;
  sync();
  return true;
}

// The widget is as large as its label. Hit tests use the widget's size, so a setter that changes
// the label's text, font, outline or area must end here.
void Text::sync() { setContentSize(label_->getContentSize()); }

void Text::setString(const std::string& text) {
  label_->setString(text);
  sync();
}

void Text::setFontName(const std::string& fontFile) {
  label_->setFontFile(fontFile);
  sync();
}

void Text::setFontSize(float size) {
  label_->setFontSize(size);
  sync();
}

void Text::enableOutline(const Color4B& color, float width) {
  label_->enableOutline(color, width);
  sync();
}

void Text::setTextAreaSize(const Size& size) {
  label_->setDimensions(size.width, size.height);
  sync();
}

void Text::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  label_->draw(list, world, state);
}

// ----------------------------------------------------------------- button

Button* Button::create() { return engine::create<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  auto* b = create();
  if (b) b->loadTextures(normal, pressed, disabled);
  return b;
}

bool Button::init() {
  if (!Widget::init()) return false;
  title_ = Label::create();
  if (!title_) return false;
  title_->setAlignment(TextHAlign::Center, TextVAlign::Center);
  setTouchEnabled(true);
  return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  loadTextureNormal(normal);
  loadTexturePressed(pressed);
  loadTextureDisabled(disabled);
}

// The normal picture alone sets the button's size; the other two are stretched into that box. An
// empty name keeps the current size, while a name that does not load gives a placeholder square,
// so the button still has an area to touch.
void Button::loadTextureNormal(const std::string& file) {
  normal_ = file;
  Size s = pictureSize(file);
  if (s == Size::ZERO && !file.empty()) s = Size(kPlaceholderSize, kPlaceholderSize);
  if (s != Size::ZERO) setContentSize(s);
}
void Button::loadTexturePressed(const std::string& file) { pressed_ = file; }
void Button::loadTextureDisabled(const std::string& file) { disabled_ = file; }

void Button::setTitleText(const std::string& text) { title_->setString(text); }
void Button::setTitleFontName(const std::string& fontFile) { title_->setFontFile(fontFile); }
void Button::setTitleFontSize(float size) { title_->setFontSize(size); }

// Disabled wins over pressed, and a state without a picture falls back: a disabled button with no
// disabled picture can still show the pressed one.
std::string Button::fileForState() const {
  if (!enabled_ && !disabled_.empty()) return disabled_;
  if (highlighted_ && !pressed_.empty()) return pressed_;
  return normal_;
}

void Button::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  Size box = getContentSize();
  drawPicture(list, world, Rect(Vec2(), box), fileForState(), state.modulatedColor());
  drawCentredLabel(title_.get(), list, world, box, state);
}

// --------------------------------------------------------------- checkbox

CheckBox* CheckBox::create() { return engine::create<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& background, const std::string& cross) {
  auto* c = create();
  if (c) c->loadTextures(background, cross);
  return c;
}

bool CheckBox::init() {
  if (!Widget::init()) return false;
  setTouchEnabled(true);
  return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross) {
  background_ = background;
  cross_ = cross;
  Size s = pictureSize(background);
  if (s == Size::ZERO && !background.empty()) s = Size(kPlaceholderSize, kPlaceholderSize);
  if (s != Size::ZERO) setContentSize(s);
}

// The base call runs the touch and click callbacks first, so they still see the old selected_, and
// one that disables the box prevents the toggle. The new state is set before callback_ runs. The
// reference in keep holds the box alive if a callback drops the last other one.
void CheckBox::releaseUpEvent() {
  RefPtr<CheckBox> keep(this);
  Widget::releaseUpEvent();
  if (!enabled_) return;
  selected_ = !selected_;
  auto cb = callback_;
  if (cb) cb(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  Rect r(Vec2(), getContentSize());
  drawPicture(list, world, r, background_, state.modulatedColor());
  if (selected_) drawPicture(list, world, r, cross_, state.modulatedColor());
}

// -------------------------------------------------------------- imageview

ImageView* ImageView::create() { return engine::create<ImageView>(); }

ImageView* ImageView::create(const std::string& file) {
  auto* v = create();
  if (v) v->loadTexture(file);
  return v;
}

bool ImageView::init() { return Widget::init(); }

// With adaptToPicture_ off the current size stays. Otherwise an empty name shrinks the view to
// zero, unlike the button, which keeps its size.
void ImageView::loadTexture(const std::string& file) {
  file_ = file;
  if (!adaptToPicture_) return;
  Size s = pictureSize(file);
  if (s == Size::ZERO && !file.empty()) s = Size(kPlaceholderSize, kPlaceholderSize);
  setContentSize(s);
}

void ImageView::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  drawPicture(list, world, Rect(Vec2(), getContentSize()), file_, state.modulatedColor());
}

// ------------------------------------------------------------- loadingbar

LoadingBar* LoadingBar::create() { return engine::create<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
  auto* b = create();
  if (!b) return nullptr;
  b->loadTexture(file);
  b->setPercent(percent);
  return b;
}

bool LoadingBar::init() { return Widget::init(); }

void LoadingBar::loadTexture(const std::string& file) {
  file_ = file;
  Size s = pictureSize(file);
  if (s == Size::ZERO && !file.empty()) s = Size(kPlaceholderSize, kPlaceholderSize);
  if (s != Size::ZERO) setContentSize(s);
}

void LoadingBar::setPercent(float percent) {
  // Comparisons with NaN are false, so this negated form catches it where percent < 0 would not.
  if (!(percent >= 0.f)) percent = 0.f;  // NaN too
  percent_ = std::min(percent, 100.f);
}

// Crops the box and the picture by the same share, so the picture is uncovered rather than
// squeezed. At 25 %, a bar 200 wide with a picture 400 wide shows 100 units of the picture in 50
// units of the bar: 0 to 50 for LEFT, 150 to 200 otherwise.
void LoadingBar::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  if (file_.empty() || percent_ <= 0.f) return;
  Size s = getContentSize();
  float w = s.width * percent_ / 100.f;
  auto* tex = TextureCache::getInstance()->addImage(file_);
  Rect local = direction_ == Direction::LEFT ? Rect(0, 0, w, s.height) : Rect(s.width - w, 0, w, s.height);
  Rect source;
  if (tex) {
    Size ts = tex->getContentSize();
    float sw = ts.width * percent_ / 100.f;
    source = direction_ == Direction::LEFT ? Rect(0, 0, sw, ts.height) : Rect(ts.width - sw, 0, sw, ts.height);
  }
  drawQuad(list, world, local, pathOf(tex), source, state.modulatedColor());
}

// -------------------------------------------------------------- textfield

size_t utf8Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {
// The first `count` code points.
std::string utf8Prefix(const std::string& text, size_t count) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // Cuts just before the start byte of the next code point, so none is split. With "aéb" and
      // count 2 the cut falls at byte 3 and leaves "aé".
      if (n == count) return text.substr(0, i);
      ++n;
    }
  }
  return text;
}
}  // namespace

TextField* TextField::create() { return engine::create<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontFile, float fontSize) {
  auto* f = create();
  if (!f) return nullptr;
  f->placeholder_ = placeholder;
  f->label_->setTTFConfig(fontFile, fontSize);
  return f;
}

bool TextField::init() {
  if (!Widget::init()) return false;
  label_ = Label::create();
  if (!label_) return false;
  setTouchEnabled(true);
  return true;
}

// Sets the text without firing an event, unlike insertText() and deleteBackward().
void TextField::setString(const std::string& text) {
  text_ = maxLengthEnabled_ ? utf8Prefix(text, static_cast<size_t>(maxLength_)) : text;
}

void TextField::setMaxLengthEnabled(bool enabled) {
  maxLengthEnabled_ = enabled;
  // Storing the text again trims it to a limit that has just come into force.
  setString(text_);
}

void TextField::setMaxLength(int length) {
  maxLength_ = std::max(0, length);
  setString(text_);
}

void TextField::fire(EventType type) {
  RefPtr<TextField> keep(this);
  auto cb = callback_;
  if (cb) cb(this, type);
}

// attached_ changes before the event, so a callback may call detachWithIME() at once. Attaching
// twice fires one event.
void TextField::attachWithIME() {
  if (attached_) return;
  attached_ = true;
  fire(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
  if (!attached_) return;
  attached_ = false;
  fire(EventType::DETACH_WITH_IME);
}

// The limit applies to the joined text: with a maximum of 5, "abcd" plus "xyz" becomes "abcdx". If
// nothing fits, no event fires.
void TextField::insertText(const std::string& text) {
  std::string next = text_ + text;
  if (maxLengthEnabled_) next = utf8Prefix(next, static_cast<size_t>(maxLength_));
  if (next == text_) return;
  text_ = next;
  fire(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  // Walks back over continuation bytes to the start of the last code point: in "aé" from byte 2 to
  // byte 1, which leaves "a".
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
  fire(EventType::DELETE_BACKWARD);
}

// The touch and click callbacks run first, so one that disables the field also keeps it from
// attaching.
void TextField::releaseUpEvent() {
  RefPtr<TextField> keep(this);
  Widget::releaseUpEvent();
  if (enabled_) attachWithIME();
}

void TextField::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  bool showPlaceholder = text_.empty();
  // One star per code point, not per byte, so the mask does not grow with multi-byte characters.
  std::string shown = showPlaceholder ? placeholder_ : (password_ ? std::string(utf8Length(text_), '*') : text_);
  if (shown.empty()) return;
  // One label serves both texts, so its own colour is saved here and put back after the
  // placeholder is drawn.
  Color4B keep = label_->getTextColor();
  if (showPlaceholder) label_->setTextColor(placeholderColor_);
  label_->setString(shown);
  label_->draw(list, world, state);
  label_->setTextColor(keep);
}

}  // namespace engine::ui
