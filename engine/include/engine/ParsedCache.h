#pragma once
// Parsed content kept as immutable data, keyed by the file's full path: a
// level built the second time reads no file and parses nothing. Content
// does not change while the game runs; a cache forgets everything when the
// content root or the search paths change (a test pointing the files
// elsewhere), and purgeParsedContent() empties every cache at once.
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
void registerParsedCache(std::function<void()> clear);
void countParsedLoad();
}  // namespace detail

template <class T>
class ParsedCache {
 public:
  ParsedCache() {
    detail::registerParsedCache([this] { clear(); });
  }
  ParsedCache(const ParsedCache&) = delete;
  ParsedCache& operator=(const ParsedCache&) = delete;

  // The parsed data for fullPath; the first time, parse(T&) fills it
  // (returning false on failure, which is not remembered, so the error is
  // reported again by the next caller).
  template <class Parse>
  std::shared_ptr<const T> get(const std::string& fullPath, Parse&& parse) {
    const uint64_t generation = FileUtils::getInstance()->getSearchGeneration();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (generation_ != generation) {
        items_.clear();
        generation_ = generation;
      }
      auto it = items_.find(fullPath);
      if (it != items_.end()) return it->second;
    }
    auto fresh = std::make_shared<T>();
    if (!parse(*fresh)) return nullptr;
    detail::countParsedLoad();
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, inserted] = items_.emplace(fullPath, std::move(fresh));
    return it->second;
  }

  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.clear();
  }

 private:
  std::mutex mutex_;
  uint64_t generation_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const T>> items_;
};

}  // namespace engine
