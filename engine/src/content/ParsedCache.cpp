#include "engine/ParsedCache.h"

#include <sys/stat.h>

#include <atomic>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {
using detail::FileStamp;
struct Registry {
  std::mutex mutex;
  std::vector<std::pair<uint64_t, std::function<void()>>> clears;
  uint64_t lastId = 0;
};
Registry& registry() {
  static Registry r;
  return r;
}
std::atomic<uint64_t> g_loads{0};

FileStamp statStamp(const std::string& path) {
  FileStamp stamp;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
  stamp.valid = true;
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

bool startsWith(const std::string& path, const std::string& dir) {
  return !dir.empty() && path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0;
}

// The stamps of files in the content folder, taken once per set of search
// paths: content does not change while the game runs, and every level build
// asks for the same maps, descriptions and pictures again.
struct ContentStamps {
  std::mutex mutex;
  uint64_t generation = ~0ull;
  std::unordered_map<std::string, FileStamp> stamps;
};
ContentStamps& contentStamps() {
  static ContentStamps s;
  return s;
}

// Inside the content root and not inside the writable folder (saves come
// and go), and no hidden or relative step ("/.") in the path.
bool isReadOnlyContent(const std::string& path) {
  if (path.empty() || path[0] != '/' || path.find("/.") != std::string::npos) return false;
  const FileUtils* fu = FileUtils::getInstance();
  const std::string root = fu->getContentRoot();
  if (!startsWith(path, root)) return false;
  const std::string writable = fu->getWritablePath();
  return !startsWith(path, writable);
}
}  // namespace

namespace detail {
FileStamp stampOf(const std::string& path) {
  if (!isReadOnlyContent(path)) return statStamp(path);
  const uint64_t generation = FileUtils::getInstance()->getSearchGeneration();
  ContentStamps& memo = contentStamps();
  {
    std::lock_guard<std::mutex> lock(memo.mutex);
    if (memo.generation != generation) {
      memo.stamps.clear();
      memo.generation = generation;
    }
    auto it = memo.stamps.find(path);
    if (it != memo.stamps.end()) return it->second;
  }
  const FileStamp stamp = statStamp(path);
  // A file that is not there (yet) is looked at again next time.
  if (!stamp.valid) return stamp;
  std::lock_guard<std::mutex> lock(memo.mutex);
  if (memo.generation == generation) memo.stamps.emplace(path, stamp);
  return stamp;
}

uint64_t registerParsedCache(std::function<void()> clear) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  const uint64_t id = ++registry().lastId;
  registry().clears.emplace_back(id, std::move(clear));
  return id;
}
void unregisterParsedCache(uint64_t id) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  auto& clears = registry().clears;
  for (auto it = clears.begin(); it != clears.end(); ++it) {
    if (it->first != id) continue;
    clears.erase(it);
    return;
  }
}
void countParsedLoad() { g_loads.fetch_add(1, std::memory_order_relaxed); }
}  // namespace detail

void purgeParsedContent() {
  {
    std::lock_guard<std::mutex> lock(contentStamps().mutex);
    contentStamps().stamps.clear();
  }
  std::vector<std::pair<uint64_t, std::function<void()>>> clears;
  {
    std::lock_guard<std::mutex> lock(registry().mutex);
    clears = registry().clears;
  }
  for (auto& c : clears) c.second();
}

uint64_t parsedContentLoads() { return g_loads.load(std::memory_order_relaxed); }

}  // namespace engine
