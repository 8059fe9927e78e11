/*
 * Turns pictures, or parts of them, into textured quads on a draw list. A Sprite holds a texture,
 * a source rectangle and a file name, and its init and set methods keep these in step with the
 * content size. SpriteFrame bundles the same three, and SpriteFrameCache finds frames by name,
 * falling back to a file of that name. A picture that cannot be loaded usually leaves the sprite
 * usable, with placeholder_ set so that draw() still puts out a quad.
 */
#include "engine/Sprite.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

// Transforms the corners one by one, so rotation and skew in the matrix carry over. They run round
// the rectangle from its minimum corner, first along x. Flips are passed on as flags and do not
// reorder the corners. The quad is returned so that a caller can adjust it further.
QuadCommand& drawQuad(DrawList& list, const AffineTransform& world, const Rect& local, const std::string& texture,
                      const Rect& source, const Color4B& color, bool flipX, bool flipY, bool smooth, BlendMode blend) {
  QuadCommand& q = list.newQuad();
  q.texture = texture;
  q.sourceRect = source;
  q.corners[0] = PointApplyAffineTransform(Vec2(local.getMinX(), local.getMinY()), world);
  q.corners[1] = PointApplyAffineTransform(Vec2(local.getMaxX(), local.getMinY()), world);
  q.corners[2] = PointApplyAffineTransform(Vec2(local.getMaxX(), local.getMaxY()), world);
  q.corners[3] = PointApplyAffineTransform(Vec2(local.getMinX(), local.getMaxY()), world);
  q.color = color;
  q.flipX = flipX;
  q.flipY = flipY;
  q.rotated = false;
  q.smooth = smooth;
  q.pixelSnap = false;
  q.blend = blend;
  return q;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
  return engine::create<SpriteFrame>(file, rect);
}

bool SpriteFrame::init(const std::string& file, const Rect& rect) {
  file_ = file;
  texture_ = TextureCache::getInstance()->addImage(file);
  fullPath_ = pathOf(texture_.get());
  rect_ = rect;
  // A rectangle of zero size stands for the whole picture. Without a texture it stays as given,
  // and init still succeeds, so callers must check getTexture().
  if (texture_ && rect_.size == Size::ZERO) rect_ = Rect(Vec2(), texture_->getContentSize());
  return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
  // Created on first use and not deleted, so it remains usable while other static objects are torn
  // down.
  static SpriteFrameCache* cache = new SpriteFrameCache();
  return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
  auto it = frames_.find(name);
  // Registered frames win over files of the same name.
  if (it != frames_.end()) return it->second.get();
  if (!FileUtils::getInstance()->isFileExist(name)) return nullptr;
  auto* frame = SpriteFrame::create(name, Rect());
  if (!frame || !frame->getTexture()) return nullptr;
  // A frame made from a file is kept under its name, so the next request skips the file check.
  // Failures are not stored and are tried again.
  frames_[name] = frame;
  return frame;
}

// Sprites already showing the frame are unaffected, because they copied its texture and rectangle.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

Sprite* Sprite::create() { return engine::create<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  auto* s = new (std::nothrow) Sprite();
  // A missing picture does not end up here, since initWithFile() accepts it as a placeholder.
  if (!s || !s->initWithFile(file)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  auto* s = new (std::nothrow) Sprite();
  if (!s || !s->initWithFile(file, rect)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* s = new (std::nothrow) Sprite();
  if (!s || !s->initWithSpriteFrame(frame)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  auto* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  // Unlike create() with a file name, an unknown frame gives null instead of a placeholder sprite.
  if (!frame) {
    logError("texture", "no sprite frame " + name);
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  if (!texture) return nullptr;
  auto* s = new (std::nothrow) Sprite();
  if (!s || !s->initWithTexture(texture, Rect(Vec2(), texture->getContentSize()))) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::initWithFile(const std::string& file) { return initWithFile(file, Rect()); }

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
  if (!init()) return false;
  auto* tex = TextureCache::getInstance()->addImage(file);
  // Stored before the texture is checked, so a placeholder still knows which picture it stands
  // for.
  file_ = file;
  if (!tex) {
    // Content gaps show as a placeholder instead of crashing the caller.
    placeholder_ = true;
    setTextureRect(rect.size == Size::ZERO ? Rect(0, 0, kPlaceholderSize, kPlaceholderSize) : rect);
    return true;
  }
  return initWithTexture(tex, rect.size == Size::ZERO ? Rect(Vec2(), tex->getContentSize()) : rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame || !init()) return false;
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  // The qualified call runs Sprite's own init and not an override. When coming from
  // initWithFile(), init() has already run once.
  if (!Sprite::init()) return false;
  texture_ = texture;
  placeholder_ = texture == nullptr;
  setTextureRect(rect);
  return true;
}

bool Sprite::setTexture(const std::string& file) {
  file_ = file;
  auto* tex = TextureCache::getInstance()->addImage(file);
  if (!tex) {
    texture_ = nullptr;
    // An empty name clears the picture on purpose, so the sprite then draws nothing; a name that
    // fails to load shows a placeholder.
    placeholder_ = !file.empty();
    // A sprite that already has a size keeps it, so a failed change of picture does not disturb
    // the layout.
    if (placeholder_ && getContentSize() == Size::ZERO) setTextureRect(Rect(0, 0, kPlaceholderSize, kPlaceholderSize));
    return false;
  }
  placeholder_ = false;
  texture_ = tex;
  setTextureRect(Rect(Vec2(), tex->getContentSize()));
  return true;
}

void Sprite::setTexture(Texture2D* texture) {
  texture_ = texture;
  // A null texture hides the sprite without a placeholder, and its size and file name stay as they
  // were.
  placeholder_ = false;
  if (texture) {
    file_ = texture->getPath();
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
  }
}

// Copies what it needs and does not keep the frame; a null frame changes nothing.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  file_ = frame->getFile();
  texture_ = frame->getTexture();
  placeholder_ = texture_ == nullptr;
  setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& name) {
  auto* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  if (frame)
    setSpriteFrame(frame);
  else {
    logError("texture", "no sprite frame " + name);
    file_ = name;
    texture_ = nullptr;
    placeholder_ = true;
    if (getContentSize() == Size::ZERO) setTextureRect(Rect(0, 0, kPlaceholderSize, kPlaceholderSize));
  }
}

// Copies the picture state alone: flips, smoothing and blending stay this sprite's own.
void Sprite::setSpriteFrameFrom(const Sprite* other) {
  if (!other) return;
  file_ = other->file_;
  texture_ = other->texture_;
  placeholder_ = other->placeholder_;
  setTextureRect(other->rect_);
}

// Builds a new frame from the file name and rectangle on each call, so the result is not the
// object once given to setSpriteFrame(), and its texture is looked up again by file name.
SpriteFrame* Sprite::getSpriteFrame() const {
  auto* f = new (std::nothrow) SpriteFrame();
  if (!f) return nullptr;
  f->init(file_, rect_);
  f->autorelease();
  return f;
}

// Resets the content size to that of the rectangle, so a custom size must be set after the
// picture.
void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::draw(DrawList& list, const AffineTransform& world, const DrawState& state) {
  if (!texture_ && !placeholder_) return;
  Size size = getContentSize();
  // The quad covers the content size while rect_ selects the source, so a different content size
  // stretches the picture. Smoothing needs the consent of both the sprite and its texture.
  drawQuad(list, world, Rect(Vec2(), size), pathOf(texture_.get()), rect_,
           state.modulatedColor(), flipX_, flipY_, smooth_ && (!texture_ || texture_->isSmooth()),
           additive_ ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace engine
