/*
 * Both widgets keep their pictures as file names, one per state or layer, and each overrides draw
 * to paint itself. Button delegates its title to a held Label and CheckBox adds a selected flag
 * with one listener. The title accessors use the label without a null check, so it must exist
 * before they are called.
 */
#pragma once
// Push button with pictures per state and a title; CheckBox toggles.
#include "engine/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
 public:
  static Button* create();
  // Pictures left out arrive as empty names.
  static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");
  bool init() override;

  void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
  void loadTextureNormal(const std::string& file);
  void loadTexturePressed(const std::string& file);
  void loadTextureDisabled(const std::string& file);
  const std::string& getNormalFile() const { return normal_; }

  void setTitleText(const std::string& text);
  // The label is the only holder of the text, font and colour; the button keeps no copy that could
  // drift from it.
  const std::string& getTitleText() const { return title_->getString(); }
  void setTitleFontName(const std::string& fontFile);
  const std::string& getTitleFontName() const { return title_->getFontFile(); }
  void setTitleFontSize(float size);
  float getTitleFontSize() const { return title_->getFontSize(); }
  // Alpha is fixed at 255, so setting a colour also resets any transparency in the label's text
  // colour.
  void setTitleColor(const Color3B& color) { title_->setTextColor(Color4B(color, 255)); }
  Color3B getTitleColor() const { return Color3B(title_->getTextColor()); }
  // The button keeps its own reference; the returned pointer hands over no ownership.
  Label* getTitleRenderer() const { return title_.get(); }
  void setPressedActionEnabled(bool enabled) { zoomOnPress_ = enabled; }

  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 protected:
  std::string fileForState() const;
  std::string normal_, pressed_, disabled_;
  RefPtr<Label> title_;
  bool zoomOnPress_ = false;
};

class CheckBox : public Widget {
 public:
  enum class EventType { SELECTED, UNSELECTED };
  using Callback = std::function<void(Ref*, EventType)>;
  static CheckBox* create();
  static CheckBox* create(const std::string& background, const std::string& cross);
  bool init() override;

  void loadTextures(const std::string& background, const std::string& cross);
  // Only stores the state: callback_ is not called, so a change made from code does not notify the
  // listener.
  void setSelected(bool selected) { selected_ = selected; }
  bool isSelected() const { return selected_; }
  // Holds one listener; a second call replaces the first.
  void addEventListener(Callback callback) { callback_ = std::move(callback); }

  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 protected:
  void releaseUpEvent() override;
  std::string background_, cross_;
  bool selected_ = false;
  Callback callback_;
};

// Draws a picture file over a node's content rectangle; a named but
// missing picture draws a placeholder. Returns the picture's size (zero
// when missing).
Size pictureSize(const std::string& file);
void drawPicture(DrawList& list, const AffineTransform& world, const Rect& local, const std::string& file,
                 const Color4B& color);

}  // namespace engine::ui
