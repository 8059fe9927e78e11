#pragma once
// A picture on screen: a whole image or a rectangle of one.
#include <map>
#include <string>

#include "engine/Node.h"
#include "engine/TextureCache.h"

namespace engine {

// A named rectangle of a texture (a frame of an animation or of a sheet).
class SpriteFrame : public Ref {
 public:
  static SpriteFrame* create(const std::string& file, const Rect& rect);
  bool init(const std::string& file, const Rect& rect);
  // The image file as given and its full path ("" when missing).
  const std::string& getFile() const { return file_; }
  const std::string& getFullPath() const { return fullPath_; }
  Texture2D* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }
  void setRect(const Rect& r) { rect_ = r; }
  Size getOriginalSize() const { return rect_.size; }

 private:
  std::string file_, fullPath_;
  RefPtr<Texture2D> texture_;
  Rect rect_;
};

// Frames by name. A name never registered is looked up as an image file,
// so content without sheets still works.
class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  SpriteFrame* getSpriteFrameByName(const std::string& name);
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();

 private:
  SpriteFrameCache() = default;
  std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

// Size of the quad a sprite without its picture shows.
inline constexpr float kPlaceholderSize = 32.f;

class Sprite : public Node {
 public:
  // A missing image gives a placeholder sprite (isPlaceholder()) and a log
  // line, so content gaps show instead of crashing.
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithSpriteFrameName(const std::string& name);
  static Sprite* createWithTexture(Texture2D* texture);
  // An empty sprite (draws nothing until it gets a picture).
  static Sprite* create();

  bool init() override;
  bool initWithFile(const std::string& file);
  bool initWithFile(const std::string& file, const Rect& rect);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithTexture(Texture2D* texture, const Rect& rect);

  // Replaces the picture; a missing file leaves a placeholder of the
  // current size. Returns whether the image was found.
  bool setTexture(const std::string& file);
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return texture_.get(); }
  void setSpriteFrame(SpriteFrame* frame);
  void setSpriteFrame(const std::string& name);
  // Shows the same picture and rectangle as another sprite.
  void setSpriteFrameFrom(const Sprite* other);
  SpriteFrame* getSpriteFrame() const;
  void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }
  void setFlippedX(bool f) { flipX_ = f; }
  void setFlippedY(bool f) { flipY_ = f; }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }
  // Linear filtering on (default) or off.
  void setSmooth(bool smooth) { smooth_ = smooth; }
  bool isSmooth() const { return smooth_; }
  void setBlendAdditive(bool additive) { additive_ = additive; }
  // The file the sprite was asked to show ("" for none).
  const std::string& getFileName() const { return file_; }
  // True when the sprite was asked for a picture it could not load.
  bool isPlaceholder() const { return placeholder_; }

  void draw(DrawList& list, const AffineTransform& world, const DrawState& state) override;

 protected:
  std::string file_;
  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool flipX_ = false, flipY_ = false;
  bool smooth_ = true;
  bool additive_ = false;
  bool placeholder_ = false;
};

// A node drawing many quads from one texture (tile layers are batches).
// Switching the texture's sampling affects every quad of the batch.
class SpriteBatchNode : public Node {
 public:
  Texture2D* getTexture() const { return batchTexture_.get(); }
  void setTexture(Texture2D* texture) { batchTexture_ = texture; }

 protected:
  RefPtr<Texture2D> batchTexture_;
};

// Appends one quad for a local rectangle of a node; texture "" draws a
// placeholder. Shared by every widget that draws pictures. Returns the quad
// for what only some callers set (pixel snapping).
QuadCommand& drawQuad(DrawList& list, const AffineTransform& world, const Rect& local, const std::string& texture,
              const Rect& source, const Color4B& color, bool flipX = false, bool flipY = false, bool smooth = true,
              BlendMode blend = BlendMode::Normal);

}  // namespace engine
