#pragma once
// A picture widget, and the loading bar that shows part of one.
#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
 public:
  static ImageView* create();
  static ImageView* create(const std::string& file);
  bool init() override;
  // Sizes the widget to the picture unless ignoreContentAdaptWithSize(false).
  void loadTexture(const std::string& file);
  const std::string& getFile() const { return file_; }
  void ignoreContentAdaptWithSize(bool ignore) { adaptToPicture_ = ignore; }
  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  std::string file_;
  bool adaptToPicture_ = true;
};

class LoadingBar : public Widget {
 public:
  enum class Direction { LEFT, RIGHT };  // the side the bar grows from
  static LoadingBar* create();
  static LoadingBar* create(const std::string& file, float percent = 0.f);
  bool init() override;
  void loadTexture(const std::string& file);
  // Clamped to 0..100.
  void setPercent(float percent);
  float getPercent() const { return percent_; }
  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 private:
  std::string file_;
  float percent_ = 0.f;
  Direction direction_ = Direction::LEFT;
};

}  // namespace engine::ui
