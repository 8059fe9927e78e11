/*
 * Keeps one Texture2D per resolved file path and remembers how requested names resolved, so
 * repeated requests avoid file work. addImage goes from the name table to the texture table and
 * only then to the file, whose size is all that is read here. addImageAsync has a worker thread
 * read the size, then passes insertion and callback to the main thread. mutex_ guards both tables
 * and the removal counter, while jobMutex_ guards the queue and the worker's state.
 */
#include "engine/TextureCache.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ImageSize.h"
#include "engine/Log.h"
#include "engine/ParsedCache.h"

namespace engine {

bool Texture2D::init(const std::string& fullPath, int width, int height) {
  path_ = fullPath;
  width_ = width;
  height_ = height;
  return true;
}

namespace {
// What the parsed-content caches remember a file's stamp for: inside the
// content root, outside the writable folder, no hidden or relative step.
bool isReadOnlyContent(const FileUtils* fu, const std::string& path) {
  if (path.empty() || path[0] != '/' || path.find("/.") != std::string::npos) return false;
  // An empty folder name must match nothing, since an empty prefix would otherwise match every
  // path.
  auto under = [&path](const std::string& dir) {
    return !dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0;
  };
  return under(fu->getContentRoot()) && !under(fu->getWritablePath());
}
}  // namespace

TextureCache* TextureCache::getInstance() {
  static TextureCache* cache = [] {
    // Never deleted, so the pointer captured by the callback below stays valid.
    auto* c = new TextureCache();  // lives to the end of the process
    detail::registerParsedCache([c] { c->forgetSizes(); });
    return c;
  }();
  return cache;
}

// Resolved names and live textures stay; only the remembered sizes lose their standing, so a
// dropped texture has its file measured again when next requested.
void TextureCache::forgetSizes() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [path, name] : names_) name.sized = false;
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined first.
TextureCache::~TextureCache() { waitForQuit(); }

Texture2D* TextureCache::insert(const std::string& full, int w, int h) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = textures_.find(full);
  // Another call may have added the same file while this one was reading its size. The existing
  // texture wins and w and h are ignored.
  if (it != textures_.end()) return it->second;
  auto* tex = new (std::nothrow) Texture2D();
  if (!tex) return nullptr;
  tex->init(full, w, h);
  textures_[full] = tex;  // the cache keeps the initial reference
  return tex;
}

Texture2D* TextureCache::addImage(const std::string& path, bool reportMissing) {
  if (path.empty()) return nullptr;
  auto* fu = FileUtils::getInstance();
  // Names resolve through the search paths: forget them when those change.
  const uint64_t generation = fu->getSearchGeneration();
  std::string full;
  bool resolved = false;
  bool sized = false;
  int w = 0, h = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A changed generation empties the whole table, including remembered failures, so a file that
    // was missing is looked for again.
    if (generation != namesGeneration_) {
      names_.clear();
      namesGeneration_ = generation;
    }
    auto it = names_.find(path);
    if (it != names_.end()) {
      Name& name = it->second;
      if (name.full.empty()) return nullptr;  // reported the first time
      // The stored pointer is usable only if nothing has been removed since it was noted. If it
      // was noted at count 3 and the count is now 4, the texture is looked up again and the entry
      // stamped with 4.
      if (name.texture != nullptr && name.removals == removals_) return name.texture;
      auto t = textures_.find(name.full);
      if (t != textures_.end()) {
        name.texture = t->second;
        name.removals = removals_;
        return t->second;
      }
      // Resolved before, under the same search paths; only the texture was
      // dropped as unused (every level build asks again).
      full = name.full;
      resolved = true;
      sized = name.sized;
      w = name.width;
      h = name.height;
    }
  }
  // The lock is released during file work so that other threads are not held up; the tables are
  // therefore checked again afterwards.
  if (!resolved) full = fu->fullPathForFilename(path);
  Texture2D* tex = nullptr;
  auto cached = [this](const std::string& key) -> Texture2D* {
    std::lock_guard<std::mutex> lock(mutex_);
    auto t = textures_.find(key);
    return t == textures_.end() ? nullptr : t->second;
  };
  if (full.empty()) {
    if (reportMissing) logError("texture", "missing image " + path);
  } else if ((tex = cached(full)) == nullptr) {
    if (sized) {
      tex = insert(full, w, h);
    } else if (imageSizeOfFile(full, w, h)) {
      tex = insert(full, w, h);
      // Only files that should not change keep their size for later. Others are measured again
      // once their texture has been dropped.
      sized = tex != nullptr && isReadOnlyContent(fu, full);
    } else if (reportMissing) {
      logError("texture", "not a PNG or JPEG image: " + path);
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // Skipped if another call has moved the table to a newer generation, as this result came from
  // the old search paths. When the texture was already cached under another name, sized stays
  // false, so the zero w and h are not used later.
  if (generation == namesGeneration_) names_[path] = Name{pathOf(tex), tex, removals_, sized, w, h};
  return tex;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback) {
  // Resolved on the calling thread. An unresolved name is still queued, so its failure reaches the
  // callback by the same route as others.
  std::string full = FileUtils::getInstance()->fullPathForFilename(path);
  std::lock_guard<std::mutex> lock(jobMutex_);
  // Started on the first request, and again on the first one after waitForQuit.
  if (!worker_.joinable()) {
    quit_ = false;
    worker_ = std::thread([this] { workerLoop(); });
  }
  jobs_.push_back(Job{path, full, std::move(callback)});
  jobCv_.notify_one();
}

void TextureCache::workerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(jobMutex_);
      jobCv_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
      // Quitting takes effect only once the queue is empty, so jobs already queued are still
      // processed.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the same lock as the pop, so a job being worked on never looks like an idle
      // queue.
      busy_ = true;
    }
    int w = 0, h = 0;
    bool ok = !job.full.empty() && imageSizeOfFile(job.full, w, h);
    // The texture object is made on the main thread, where the cache and
    // reference counts are touched.
    Director::getInstance()->performInMainThread([this, job, ok, w, h]() {
      Texture2D* tex = nullptr;
      if (ok)
        tex = insert(job.full, w, h);
      else
        logError("texture", "cannot load image " + job.path);
      if (job.callback) job.callback(tex);
    });
    {
      std::lock_guard<std::mutex> lock(jobMutex_);
      busy_ = false;
      idleCv_.notify_all();
    }
  }
}

void TextureCache::waitForQuit() {
  {
    std::unique_lock<std::mutex> lock(jobMutex_);
    if (!worker_.joinable()) return;
    quit_ = true;
    jobCv_.notify_all();
  }
  // Joined without jobMutex_, which the worker needs to finish its jobs; holding it here would
  // deadlock. Insertions already handed to the main thread may still be pending on return.
  worker_.join();
  std::lock_guard<std::mutex> lock(jobMutex_);
  quit_ = false;
  worker_ = std::thread();
}

// Tries the argument as a full path first, then as a name to resolve. It never loads anything.
Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = textures_.find(path);
  if (it == textures_.end()) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    it = textures_.find(full);
  }
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 means only the cache still holds the texture. Its name entry stays, so asking
    // again skips the path search.
    if (it->second->getReferenceCount() == 1) {
      it->second->release();
      it = textures_.erase(it);
      ++removals_;
    } else {
      ++it;
    }
  }
}

// Takes the full path that keys textures_; no name is resolved. Other holders keep the object
// alive, but the next addImage makes a new one.
void TextureCache::removeTextureForKey(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = textures_.find(path);
  if (it == textures_.end()) return;
  it->second->release();
  textures_.erase(it);
  ++removals_;
}

void TextureCache::removeAllTextures() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Clearing the names as well makes earlier failures be tried again.
  names_.clear();
  for (auto& [k, t] : textures_) t->release();
  textures_.clear();
  ++removals_;
}

// Counts files, not names: two names that resolve to one path count once.
size_t TextureCache::getTextureCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return textures_.size();
}

}  // namespace engine
