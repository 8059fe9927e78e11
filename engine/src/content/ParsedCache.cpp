#include "engine/ParsedCache.h"

#include <sys/stat.h>

#include <atomic>
#include <vector>

namespace engine {
namespace {
struct Registry {
  std::mutex mutex;
  std::vector<std::function<void()>> clears;
};
Registry& registry() {
  static Registry r;
  return r;
}
std::atomic<uint64_t> g_loads{0};
}  // namespace

namespace detail {
FileStamp stampOf(const std::string& path) {
  FileStamp stamp;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
  stamp.valid = true;
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

void registerParsedCache(std::function<void()> clear) {
  std::lock_guard<std::mutex> lock(registry().mutex);
  registry().clears.push_back(std::move(clear));
}
void countParsedLoad() { g_loads.fetch_add(1, std::memory_order_relaxed); }
}  // namespace detail

void purgeParsedContent() {
  std::vector<std::function<void()>> clears;
  {
    std::lock_guard<std::mutex> lock(registry().mutex);
    clears = registry().clears;
  }
  for (auto& c : clears) c();
}

uint64_t parsedContentLoads() { return g_loads.load(std::memory_order_relaxed); }

}  // namespace engine
