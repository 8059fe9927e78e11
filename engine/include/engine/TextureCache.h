#pragma once
// Loaded pictures by full path. Headless runs read only the size from the
// file header; a backend may attach its own data to a texture.
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Texture2D : public Ref {
 public:
  bool init(const std::string& fullPath, int width, int height);
  const std::string& getPath() const { return path_; }
  int getPixelsWide() const { return width_; }
  int getPixelsHigh() const { return height_; }
  Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
  // Linear (true) or nearest filtering when drawn.
  void setAntiAliasTexParameters() { smooth_ = true; }
  void setAliasTexParameters() { smooth_ = false; }
  bool isSmooth() const { return smooth_; }

 private:
  std::string path_;
  int width_ = 0, height_ = 0;
  bool smooth_ = true;
};

// A texture's full path, or "" without one, by reference: drawing reads it
// every frame and must not copy it.
inline const std::string& pathOf(const Texture2D* texture) {
  static const std::string none;
  return texture != nullptr ? texture->getPath() : none;
}

class TextureCache {
 public:
  static TextureCache* getInstance();

  // Null (and a log line, category "texture", once per name) when the file
  // is missing or is not a PNG/JPEG. Names already asked for are answered
  // from memory, so drawing code may call this every frame.
  Texture2D* addImage(const std::string& path, bool reportMissing = true);
  // Reads the file on the worker thread; the callback runs on the main
  // thread through the director's queue, in a later frame, exactly once,
  // with null when the file could not be read.
  void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
  Texture2D* getTextureForKey(const std::string& path) const;
  // Drops every texture nothing else holds.
  void removeUnusedTextures();
  void removeTextureForKey(const std::string& path);
  void removeAllTextures();
  size_t getTextureCount() const;
  // Waits for the worker to finish queued reads (tests, shutdown); their
  // callbacks still arrive through the director's queue.
  void waitForQuit();

 private:
  TextureCache() = default;
  ~TextureCache();
  struct Job {
    std::string path, full;
    std::function<void(Texture2D*)> callback;
  };
  void workerLoop();
  Texture2D* insert(const std::string& full, int w, int h);

  mutable std::mutex mutex_;
  // Hashed: every level build asks again for each of its pictures by a long
  // path, and ordered maps compared those paths' shared prefixes each time.
  std::unordered_map<std::string, Texture2D*> textures_;  // retained
  // Name as asked -> full path ("" = missing), and the texture it gave
  // while no texture has been dropped since (`removals_` then), so a
  // picture asked for again costs one lookup.
  // A picture in the read-only content keeps its size too: dropped as
  // unused, it is made again without asking the file (purgeParsedContent
  // forgets the sizes with the other parsed content).
  struct Name {
    std::string full;
    Texture2D* texture = nullptr;
    uint64_t removals = 0;
    bool sized = false;
    int width = 0, height = 0;
  };
  void forgetSizes();
  std::unordered_map<std::string, Name> names_;
  uint64_t namesGeneration_ = 0;
  uint64_t removals_ = 0;  // counts the drops of textures
  std::mutex jobMutex_;
  std::condition_variable jobCv_, idleCv_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool quit_ = false;
  std::thread worker_;
};

}  // namespace engine
