#include "engine/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

std::atomic<long long> g_failAfter{-1};
std::atomic<uint64_t> g_flushes{0};

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

bool regularFile(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

void FileUtils::setContentRoot(const std::string& dir) {
  std::unique_lock lock(mutex_);
  contentRoot_ = withSlash(dir);
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

std::string FileUtils::getContentRoot() const {
  std::shared_lock lock(mutex_);
  return contentRoot_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::unique_lock lock(mutex_);
  std::string p = withSlash(path);
  for (auto& existing : searchPaths_)
    if (existing == p) return;
  if (front)
    searchPaths_.insert(searchPaths_.begin(), p);
  else
    searchPaths_.push_back(p);
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::unique_lock lock(mutex_);
  searchPaths_.clear();
  for (auto& p : paths) searchPaths_.push_back(withSlash(p));
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::shared_lock lock(mutex_);
  return searchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty() || isAbsolute(name)) return resolvePath(name);
  const uint64_t generation = getSearchGeneration();
  {
    std::lock_guard<std::mutex> lock(memoMutex_);
    if (memoGeneration_ != generation) {
      memo_.clear();
      memoGeneration_ = generation;
    }
    auto it = memo_.find(name);
    if (it != memo_.end()) return it->second;
  }
  std::string full = resolvePath(name);
  std::lock_guard<std::mutex> lock(memoMutex_);
  if (memoGeneration_ == generation) memo_.emplace(name, full);
  return full;
}

std::string FileUtils::resolvePath(const std::string& name) const {
  if (name.empty()) return "";
  if (isAbsolute(name)) return regularFile(name) ? name : "";
  std::shared_lock lock(mutex_);
  for (auto& sp : searchPaths_) {
    std::string candidate = isAbsolute(sp) ? sp + name : contentRoot_ + sp + name;
    if (regularFile(candidate)) return candidate;
  }
  std::string candidate = contentRoot_ + name;
  if (regularFile(candidate)) return isAbsolute(candidate) ? candidate : fs::absolute(candidate).string();
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& name) const {
  std::error_code ec;
  if (isAbsolute(name)) return fs::is_directory(name, ec);
  std::shared_lock lock(mutex_);
  for (auto& sp : searchPaths_) {
    std::string candidate = isAbsolute(sp) ? sp + name : contentRoot_ + sp + name;
    if (fs::is_directory(candidate, ec)) return true;
  }
  return fs::is_directory(contentRoot_ + name, ec);
}

bool FileUtils::readFile(const std::string& name, std::string& out) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) return false;
  in.seekg(0, std::ios::beg);
  out.resize(static_cast<size_t>(size));
  if (size > 0 && !in.read(out.data(), size)) return false;
  return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  std::string out;
  if (!readFile(name, out)) return "";
  return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
  std::string s;
  if (!readFile(name, s)) return {};
  return std::vector<uint8_t>(s.begin(), s.end());
}

void FileUtils::setWritablePath(const std::string& dir) {
  std::string p = withSlash(dir);
  std::error_code ec;
  if (!p.empty()) fs::create_directories(p, ec);
  if (ec) logError("file", "cannot create writable directory " + p + ": " + ec.message());
  std::unique_lock lock(mutex_);
  writablePath_ = p;
}

std::string FileUtils::getWritablePath() const {
  std::shared_lock lock(mutex_);
  return writablePath_;
}

void FileUtils::setWritableDurable(bool durable) { writableDurable_.store(durable, std::memory_order_release); }

bool FileUtils::isDurablePath(const std::string& path) const {
  if (isWritableDurable()) return true;
  std::shared_lock lock(mutex_);
  return writablePath_.empty() || path.compare(0, writablePath_.size(), writablePath_) != 0;
}

void FileUtils::reset() {
  writableDurable_.store(true, std::memory_order_release);
  std::unique_lock lock(mutex_);
  contentRoot_.clear();
  searchPaths_.clear();
  writablePath_.clear();
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

void setAtomicWriteFailAfter(long long bytes) { g_failAfter.store(bytes); }

uint64_t atomicWriteFlushCount() { return g_flushes.load(); }

bool writeFileAtomic(const std::string& path, std::string_view data) {
  const std::string tmp = path + ".tmp";
  auto fail = [&](const std::string& what, int fd) {
    std::string reason = errno ? std::strerror(errno) : "injected fault";
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    logError("file", "cannot write " + path + " (" + what + "): " + reason);
    return false;
  };
  errno = 0;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("open", -1);

  const long long failAfter = g_failAfter.load();
  size_t limit = data.size();
  if (failAfter >= 0 && static_cast<unsigned long long>(failAfter) < limit) limit = static_cast<size_t>(failAfter);
  size_t done = 0;
  while (done < limit) {
    ssize_t n = ::write(fd, data.data() + done, limit - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write", fd);
    }
    done += static_cast<size_t>(n);
  }
  if (failAfter >= 0) {
    errno = 0;
    return fail("write", fd);
  }
  // A throw-away writable folder skips the flushes (see setWritableDurable).
  const bool durable = FileUtils::getInstance()->isDurablePath(path);
  if (durable) {
    if (::fsync(fd) != 0) return fail("flush", fd);
    g_flushes.fetch_add(1);
  }
  if (::close(fd) != 0) return fail("close", -1);
  // ext4 writes a file's data out when it is renamed over an existing one
  // (its replace-by-rename safeguard), a flush in all but name; a throw-away
  // folder moves the old file aside first.
  if (!durable) ::unlink(path.c_str());
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", -1);

  // Make the rename itself durable.
  if (!durable) return true;
  std::string dir = fs::path(path).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    g_flushes.fetch_add(1);
    ::close(dfd);
  }
  return true;
}

}  // namespace engine
