#pragma once
// Parsed content kept as immutable data, keyed by the file's full path: a
// level built the second time reads no file and parses nothing. Each entry
// remembers the file's size and modification time. Content does not change
// while the game runs: a file inside the content root is stat'ed once per
// set of search paths, so a rebuild touches no file at all; a file
// anywhere else (a tool's or a test's own) is stat'ed on every get and read
// again when it changed. A cache forgets everything when the content root
// or the search paths change, and purgeParsedContent() empties every cache
// (and the remembered stamps) at once: tests that rewrite content call it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/FileUtils.h"

namespace engine {

// Empties every parsed-content cache (tests that rewrite content files).
void purgeParsedContent();
// How many files the caches have parsed so far (tests: a second build parses nothing).
uint64_t parsedContentLoads();

namespace detail {
struct FileStamp {
  bool valid = false;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
// The file's stamp; remembered for read-only content (see above).
FileStamp stampOf(const std::string& path);
// Registers what purgeParsedContent() calls; the id unregisters it.
uint64_t registerParsedCache(std::function<void()> clear);
void unregisterParsedCache(uint64_t id);
void countParsedLoad();
}  // namespace detail

template <class T>
class ParsedCache {
 public:
  ParsedCache() : registration_(detail::registerParsedCache([this] { clear(); })) {}
  // A cache that goes away must not be cleared by a later purge.
  ~ParsedCache() { detail::unregisterParsedCache(registration_); }
  ParsedCache(const ParsedCache&) = delete;
  ParsedCache& operator=(const ParsedCache&) = delete;

  // The parsed data for fullPath; the first time, parse(T&) fills it
  // (returning false on failure, which is not remembered, so the error is
  // reported again by the next caller).
  template <class Parse>
  std::shared_ptr<const T> get(const std::string& fullPath, Parse&& parse) {
    const uint64_t generation = FileUtils::getInstance()->getSearchGeneration();
    const detail::FileStamp stamp = detail::stampOf(fullPath);
    if (stamp.valid) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (generation_ != generation) {
        items_.clear();
        generation_ = generation;
      }
      auto it = items_.find(fullPath);
      if (it != items_.end() && it->second.stamp == stamp) return it->second.data;
    }
    auto fresh = std::make_shared<T>();
    if (!parse(*fresh)) return nullptr;
    detail::countParsedLoad();
    std::shared_ptr<const T> data = std::move(fresh);
    if (!stamp.valid) return data;  // not a plain file: nothing to check it by later
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation_ == generation) items_[fullPath] = Item{stamp, data};
    return data;
  }

  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.clear();
  }

 private:
  uint64_t registration_ = 0;
  std::mutex mutex_;
  uint64_t generation_ = 0;
  struct Item {
    detail::FileStamp stamp;
    std::shared_ptr<const T> data;
  };
  std::unordered_map<std::string, Item> items_;
};

}  // namespace engine
