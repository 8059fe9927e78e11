/*
 * Turns content names into full paths, confines them to permitted folders, and reads, writes,
 * renames and locks files. Names go through fullPathForFilename, its memo and resolvePath before
 * anything is opened. A writable folder marked as not durable is held in memory: reads and writes
 * inside it go to that store, and a flush or a switch of folder brings the disk up to date. mutex_
 * guards the folder settings and volatileMutex_ the store; resolvePath takes the second while
 * holding the first, so code holding volatileMutex_ must not ask for mutex_.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Test switch for disk faults: negative means off. A value of 5 lets a 12-byte disk write put down
// 5 bytes and then fail; a 3-byte write puts down all 3 and fails as well.
std::atomic<long long> g_failAfter{-1};
std::atomic<uint64_t> g_flushes{0};

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

// Folders carry a closing slash so that a prefix test in within() stops at a folder boundary:
// "/data/" does not match "/database/x". An empty folder stays empty and does not turn into the
// root "/".
std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

// An absolute folder in its plain form ("a/./b/../c" -> "/cwd/a/c/"), so a
// relative root given on the command line resolves once, against the
// working directory of the moment it is set, and never a second time.
std::string absoluteDir(const std::string& dir) {
  if (dir.empty()) return "";
  std::error_code ec;
  fs::path p = fs::absolute(dir, ec);
  if (ec) p = dir;
  return withSlash(p.lexically_normal().string());
}

// Works on the text alone: "." and ".." are folded without touching the disk, and links are not
// followed.
std::string normalPath(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// A plain prefix test, so both sides must already be in normal form and dir must end in a slash.
// An empty dir holds nothing, which keeps an unset folder from admitting every path.
bool within(const std::string& path, const std::string& dir) {
  return !dir.empty() && path.size() >= dir.size() && path.compare(0, dir.size(), dir) == 0;
}

bool regularFile(const std::string& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// An absolute path in its plain form; a path already plain is taken as it
// is, so the common case allocates nothing new.
std::string plainPath(const std::string& path) {
  // The "/." search also catches names such as "/w/.cfg"; they take the longer way below and come
  // back unchanged.
  if (isAbsolute(path) && path.find("/.") == std::string::npos && path.find("//") == std::string::npos) return path;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  return (ec ? fs::path(path) : p).lexically_normal().string();
}

// Keeps the closing slash ("/w/save/a" gives "/w/save/") so the result compares directly with
// volatileDir_ and the entries of volatileDirs_.
std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads until the system reports the end and does not rely on the size from fstat. A 10-byte file
// fills the first buffer, the buffer grows to 4106, the next read returns 0, and the data is cut
// back to 10. out is left alone on failure.
bool readDisk(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // Opening a folder for reading succeeds, so the kind is checked here, on the open descriptor.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string data(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  while (true) {
    if (done == data.size()) data.resize(data.size() + 4096);  // grown since the stat
    const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    // A signal interrupted the call before any byte moved; the same read is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  data.resize(done);
  out = std::move(data);
  return true;
}

// Creates a missing file but not a missing folder. A failure part way leaves the bytes already
// appended in the file, unlike writeDisk, which replaces the file as a whole.
bool appendDisk(const std::string& path, std::string_view data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // A late write error may be reported at close, so its result counts as part of the append.
  return ::close(fd) == 0;
}

bool writeDisk(const std::string& path, std::string_view data, bool durable);

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils instance;
  return &instance;
}

void FileUtils::setContentRoot(const std::string& dir) {
  std::unique_lock lock(mutex_);
  contentRoot_ = absoluteDir(dir);
  // Raised while the lock is held. A lookup that sees the new number and then takes the lock in
  // resolvePath therefore works with the new folders, and the memo of older answers is dropped.
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

std::string FileUtils::getContentRoot() const {
  std::shared_lock lock(mutex_);
  return contentRoot_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
  std::unique_lock lock(mutex_);
  // A relative search path is kept relative and joined to the content root at each lookup, so it
  // follows a later change of root. An absolute one is fixed here.
  std::string p = isAbsolute(path) ? absoluteDir(path) : withSlash(path);
  // A path already listed keeps its place, even when front is asked for, and the memo stays valid.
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
  for (auto& p : paths) searchPaths_.push_back(isAbsolute(p) ? absoluteDir(p) : withSlash(p));
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::shared_lock lock(mutex_);
  return searchPaths_;
}

// The caller holds mutex_ and passes a path in normal form; a ".." left in it would defeat the
// prefix tests. Only absolute search paths widen the permitted area: a relative one lies under the
// content root or must be covered by another folder.
bool FileUtils::allowedLocked(const std::string& path) const {
  // Without a content root nothing is confined (tools and tests that read
  // files by their own paths).
  if (contentRoot_.empty()) return true;
  if (within(path, contentRoot_) || within(path, writablePath_)) return true;
  for (auto& sp : searchPaths_)
    if (isAbsolute(sp) && within(path, sp)) return true;
  for (auto& extra : extraRoots_)
    if (within(path, extra)) return true;
  return false;
}

bool FileUtils::isAllowedPath(const std::string& path) const {
  std::shared_lock lock(mutex_);
  // Normalised before the test: with root "/data/", the name "../etc/x" becomes "/etc/x" and is
  // judged as that.
  return allowedLocked(isAbsolute(path) ? normalPath(path) : normalPath(contentRoot_ + path));
}

void FileUtils::addReadableRoot(const std::string& dir) {
  std::unique_lock lock(mutex_);
  extraRoots_.push_back(absoluteDir(dir));
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

// Judges the name by its normal form: "a/../b" becomes "b" and passes, "a/../../b" becomes "../b"
// and is refused. An embedded zero byte is refused because the system calls would cut the path off
// there.
bool FileUtils::isContentName(const std::string& name) {
  if (name.empty() || isAbsolute(name) || name.find('\0') != std::string::npos) return false;
  fs::path normal = fs::path(name).lexically_normal();
  return normal.empty() || *normal.begin() != "..";
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return resolvePath(name);
  if (isAbsolute(name)) {
    // A full path found in the content (the sounds and pictures the game
    // asks for again and again) is remembered as a name is; a missing one,
    // one into the writable folder or anywhere else is looked up each time.
    bool remembered = false;
    {
      std::shared_lock lock(mutex_);
      remembered = within(name, contentRoot_) && !within(name, writablePath_) && name.find("/.") == std::string::npos;
    }
    if (!remembered) return resolvePath(name);
  }
  // Taken before resolving. If the folders change meanwhile, the answer is filed under the old
  // number and is thrown away at the next lookup.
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
  // Resolved without memoMutex_, so disk checks do not hold up other lookups. Two threads may
  // resolve the same name at once; emplace keeps the first answer.
  std::string full = resolvePath(name);
  if (full.empty() && isAbsolute(name)) return full;
  std::lock_guard<std::mutex> lock(memoMutex_);
  // Another thread may have moved the memo on to a newer generation in the meantime; this answer
  // is then returned but not stored.
  if (memoGeneration_ == generation) memo_.emplace(name, full);
  return full;
}

// Tries the search paths in order, then the content root, and returns the first regular file. The
// result is empty when nothing is found. Each candidate is normalised and checked against the
// permitted folders before the disk or the store is asked.
std::string FileUtils::resolvePath(const std::string& name) const {
  if (name.empty() || name.find('\0') != std::string::npos) return "";
  std::string refused;
  {
    std::shared_lock lock(mutex_);
    if (isAbsolute(name)) {
      std::string candidate = normalPath(name);
      if (allowedLocked(candidate)) return isRegularFileAt(candidate) ? candidate : "";
      refused = candidate;
    } else {
      for (auto& sp : searchPaths_) {
        std::string candidate = normalPath(isAbsolute(sp) ? sp + name : contentRoot_ + sp + name);
        if (!allowedLocked(candidate)) {
          refused = candidate;
          // One search path may lead outside while a later one, or the content root, still holds
          // the file, so the search goes on.
          continue;
        }
        if (isRegularFileAt(candidate)) return isAbsolute(candidate) ? candidate : fs::absolute(candidate).string();
      }
      std::string candidate = normalPath(contentRoot_ + name);
      if (allowedLocked(candidate)) {
        if (isRegularFileAt(candidate)) return isAbsolute(candidate) ? candidate : fs::absolute(candidate).string();
        // A permitted but missing file is an ordinary miss. It returns here without a log line,
        // even if an earlier search path was refused.
        return "";
      }
      refused = candidate;
    }
  }
  // Names come from tables and maps: one that leads out of the content
  // folder is a data error, and nothing is opened there.
  if (!refused.empty()) logError("data", "\"" + name + "\" leads outside the content folder; not opened");
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::isDirectoryExist(const std::string& name) const {
  std::error_code ec;
  std::shared_lock lock(mutex_);
  if (isAbsolute(name)) {
    std::string candidate = normalPath(name);
    // The slash is added for the test because a permitted folder itself must pass: "/data" is
    // shorter than "/data/" and would fail the prefix check.
    return allowedLocked(withSlash(candidate)) && fs::is_directory(candidate, ec);
  }
  for (auto& sp : searchPaths_) {
    std::string candidate = normalPath(isAbsolute(sp) ? sp + name : contentRoot_ + sp + name);
    if (allowedLocked(withSlash(candidate)) && fs::is_directory(candidate, ec)) return true;
  }
  std::string candidate = normalPath(contentRoot_ + name);
  return allowedLocked(withSlash(candidate)) && fs::is_directory(candidate, ec);
}

bool FileUtils::readFile(const std::string& name, std::string& out) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) return false;
  return readFileAt(path, out);
}

// A missing file and an empty one both give an empty string; use readFile where the difference
// matters.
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
  std::string p = absoluteDir(dir);
  std::error_code ec;
  if (!p.empty()) fs::create_directories(p, ec);
  if (ec) logError("file", "cannot create writable directory " + p + ": " + ec.message());
  {
    std::unique_lock lock(mutex_);
    writablePath_ = p;
  }
  // The old folder's files go to its disk before the new folder is read in.
  if (!isWritableDurable()) switchVolatile(p, true, false);
}

std::string FileUtils::getWritablePath() const {
  std::shared_lock lock(mutex_);
  return writablePath_;
}

// Making the folder durable passes an empty name, which writes the store out and closes it. Making
// it throw-away reads the current folder into memory.
void FileUtils::setWritableDurable(bool durable) {
  writableDurable_.store(durable, std::memory_order_release);
  // A folder made durable again gets its files back on disk, flushed.
  switchVolatile(durable ? std::string() : getWritablePath(), true, durable);
}

// False only for paths inside the writable folder while it is marked throw-away. The path is put
// in plain form first, so a different spelling of the same folder gives the same answer.
bool FileUtils::isDurablePath(const std::string& path) const {
  if (isWritableDurable()) return true;
  std::shared_lock lock(mutex_);
  return writablePath_.empty() || !within(plainPath(path), writablePath_);
}

void FileUtils::reset() {
  writableDurable_.store(true, std::memory_order_release);
  {
    std::unique_lock lock(mutex_);
    contentRoot_.clear();
    searchPaths_.clear();
    extraRoots_.clear();
    writablePath_.clear();
    generation_.fetch_add(1, std::memory_order_acq_rel);
  }
  // The store is dropped without a flush: changes held in memory since the last flush do not reach
  // the disk.
  switchVolatile("", false, false);
}

// Decides whether a path belongs to the memory store and under which key. The answer is empty for
// a path outside the folder, for the folder itself and for a name ending in a slash; the caller
// then goes to the disk. Plain form makes "/w/./a" and "/w/a" the same file. The caller holds
// volatileMutex_.
std::string FileUtils::volatileKeyLocked(const std::string& path) const {
  if (volatileDir_.empty() || path.empty()) return "";
  std::string p = plainPath(path);
  if (p.size() <= volatileDir_.size() || !within(p, volatileDir_) || p.back() == '/') return "";
  return p;
}

void FileUtils::switchVolatile(const std::string& dir, bool write, bool durable) {
  std::lock_guard lock(volatileMutex_);
  // Setting the same folder again must not reload it, since that would throw away changes not yet
  // flushed.
  if (dir == volatileDir_) return;
  if (!volatileDir_.empty() && write) flushVolatileLocked(durable);
  volatileDir_.clear();
  volatileFiles_.clear();
  volatileOnDisk_.clear();
  volatileDirs_.clear();
  std::error_code ec;
  // A folder that could not be made stays on disk, where its writes fail
  // and say so.
  if (dir.empty() || !fs::is_directory(dir, ec)) return;
  // What the folder holds is read in once; from here on the memory is the
  // folder.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string p = it->path().lexically_normal().string();
    std::error_code kind;
    if (it->is_directory(kind)) {
      // The closing slash lets callers test both "is this name a folder" (key + "/") and "does the
      // parent exist" (parentOf) against one set.
      volatileDirs_.insert(p + "/");
    } else if (std::string data; it->is_regular_file(kind) && readDisk(p, data)) {
      volatileFiles_[p] = VolatileFile{std::move(data), false};
      // Remembers what lies on the disk, so a later flush can delete files that were since removed
      // from memory.
      volatileOnDisk_.insert(p);
    }
  }
  volatileDir_ = dir;
}

// Brings the disk in line with memory: first it deletes files that memory no longer has, then it
// writes the dirty ones. The caller holds volatileMutex_. A failure does not stop the rest; that
// entry keeps its mark and is tried again at the next flush.
bool FileUtils::flushVolatileLocked(bool durable) {
  bool ok = true;
  for (auto it = volatileOnDisk_.begin(); it != volatileOnDisk_.end();) {
    if (volatileFiles_.count(*it) != 0) {
      ++it;
      continue;
    }
    // A file already gone is as good as deleted.
    if (::unlink(it->c_str()) != 0 && errno != ENOENT) {
      logError("file", "cannot remove " + *it + ": " + std::strerror(errno));
      ok = false;
      ++it;
      continue;
    }
    it = volatileOnDisk_.erase(it);
  }
  for (auto& [path, file] : volatileFiles_) {
    if (!file.dirty) continue;
    if (!writeDisk(path, file.data, durable)) {
      ok = false;
      continue;
    }
    file.dirty = false;
    volatileOnDisk_.insert(path);
  }
  return ok;
}

bool FileUtils::flushVolatile() {
  std::lock_guard lock(volatileMutex_);
  return flushVolatileLocked(false);
}

std::map<std::string, std::string> FileUtils::getVolatileFiles() const {
  std::lock_guard lock(volatileMutex_);
  std::map<std::string, std::string> out;
  // Keys are relative to the folder: with "/w/", the file "/w/save/a" is listed as "save/a".
  // setVolatileFiles expects the same form.
  for (const auto& [path, file] : volatileFiles_) out.emplace(path.substr(volatileDir_.size()), file.data);
  return out;
}

// Makes the store hold just the given files. Those not named are erased from memory and leave the
// disk at the next flush. Without an open store nothing happens.
void FileUtils::setVolatileFiles(const std::map<std::string, std::string>& files) {
  std::lock_guard lock(volatileMutex_);
  if (volatileDir_.empty()) return;
  for (auto it = volatileFiles_.begin(); it != volatileFiles_.end();) {
    if (files.count(it->first.substr(volatileDir_.size())) == 0) it = volatileFiles_.erase(it);
    else ++it;
  }
  for (const auto& [name, data] : files) {
    if (!isContentName(name)) continue;
    auto [it, added] = volatileFiles_.try_emplace(plainPath(volatileDir_ + name));
    // Unchanged files are not marked, so the next flush does not write them again. A newly added
    // file is marked even if it is empty.
    if (!added && it->second.data == data) continue;
    it->second.data = data;
    it->second.dirty = true;
  }
}

bool FileUtils::readFileAt(const std::string& path, std::string& out) const {
  {
    std::lock_guard lock(volatileMutex_);
    const std::string key = volatileKeyLocked(path);
    if (!key.empty()) {
      auto it = volatileFiles_.find(key);
      // Inside the folder a miss is final. Falling through to the disk could bring back a file
      // that was removed in memory but not yet flushed.
      if (it == volatileFiles_.end()) return false;
      out = it->second.data;
      return true;
    }
  }
  return readDisk(path, out);
}

bool FileUtils::isRegularFileAt(const std::string& path) const {
  {
    std::lock_guard lock(volatileMutex_);
    const std::string key = volatileKeyLocked(path);
    if (!key.empty()) return volatileFiles_.count(key) != 0;
  }
  return regularFile(path);
}

bool FileUtils::appendFile(const std::string& path, std::string_view data) {
  {
    std::lock_guard lock(volatileMutex_);
    const std::string key = volatileKeyLocked(path);
    if (!key.empty()) {
      // A folder of that name exists, so appending fails as it would on disk.
      if (volatileDirs_.count(key + "/") != 0) return false;
      VolatileFile& file = volatileFiles_[key];
      file.data.append(data);
      file.dirty = true;
      return true;
    }
  }
  return appendDisk(path, data);
}

// Removing a file that does not exist counts as success, in memory and on disk alike. A file
// removed from memory stays on the disk until the next flush.
bool FileUtils::removeFile(const std::string& path, std::string* error) {
  {
    std::lock_guard lock(volatileMutex_);
    const std::string key = volatileKeyLocked(path);
    if (!key.empty()) {
      volatileFiles_.erase(key);
      return true;
    }
  }
  std::error_code ec;
  fs::remove(path, ec);
  if (ec && error != nullptr) *error = ec.message();
  return !ec;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to, std::string* error) {
  auto failed = [&](int code) {
    if (error != nullptr) *error = std::strerror(code);
    return false;
  };
  // Held for the whole move, so no other thread sees the data at both ends of a move within the
  // store, or at neither.
  std::lock_guard lock(volatileMutex_);
  const std::string source = volatileKeyLocked(from);
  const std::string target = volatileKeyLocked(to);
  std::error_code ec;
  if (source.empty() && target.empty()) {
    fs::rename(from, to, ec);
    if (ec && error != nullptr) *error = ec.message();
    return !ec;
  }
  // One end or both in memory: the data is taken from the source, put at
  // the target, and the source goes.
  std::string data;
  if (!source.empty()) {
    auto it = volatileFiles_.find(source);
    if (it == volatileFiles_.end()) return failed(ENOENT);
    // Must come before the store step: otherwise the file would be written onto itself and then
    // erased as the source. A missing source has already failed above.
    if (source == target) return true;
    data = it->second.data;
  } else if (!readDisk(from, data)) {
    return failed(ENOENT);
  }
  if (!target.empty()) {
    if (volatileDirs_.count(target + "/") != 0) return failed(EISDIR);
    volatileFiles_[target] = VolatileFile{std::move(data), true};
  } else if (!writeDisk(to, data, true)) {
    return failed(EIO);
  }
  // The source goes last, so every failure above leaves it in place.
  if (!source.empty()) volatileFiles_.erase(source);
  else fs::remove(from, ec);
  return true;
}

void setAtomicWriteFailAfter(long long bytes) { g_failAfter.store(bytes); }

// Counts flushes of files and of folders: one durable write normally adds two, a throw-away write
// none.
uint64_t atomicWriteFlushCount() { return g_flushes.load(); }

bool writeFileAtomic(const std::string& path, std::string_view data) {
  FileUtils* files = FileUtils::getInstance();
  std::string failure;  // logged once the store is let go
  {
    std::lock_guard lock(files->volatileMutex_);
    const std::string key = files->volatileKeyLocked(path);
    if (!key.empty()) {
      // A throw-away folder's file is replaced in memory, as whole as on
      // disk; an injected fault and a missing folder fail as they would there.
      const std::string parent = parentOf(key);
      std::error_code ec;
      if (g_failAfter.load() >= 0) {
        failure = "(write): injected fault";
      } else if (files->volatileDirs_.count(key + "/") != 0) {
        failure = std::string("(rename): ") + std::strerror(EISDIR);
      } else if (parent != files->volatileDir_ && files->volatileDirs_.count(parent) == 0 &&
                 !fs::is_directory(parent, ec)) {
        failure = std::string("(open): ") + std::strerror(ENOENT);
      } else {
        FileUtils::VolatileFile& file = files->volatileFiles_[key];
        if (file.data != data) {
          file.data.assign(data);
          file.dirty = true;
        }
        return true;
      }
    }
  }
  if (!failure.empty()) {
    logError("file", "cannot write " + path + " " + failure);
    return false;
  }
  // volatileMutex_ is free by now, as isDurablePath takes mutex_.
  return writeDisk(path, data, files->isDurablePath(path));
}

namespace {
// Writes a temporary file next to the target and renames it over the target, so a reader of a
// durable file finds the old content or the new, not a part. On failure the temporary file is
// removed and the reason logged.
bool writeDisk(const std::string& path, std::string_view data, bool durable) {
  std::string tmp;
  auto fail = [&](const std::string& what, int fd) {
    // Read errno first, since close and unlink may change it. Zero marks the injected fault, which
    // clears errno before calling.
    std::string reason = errno ? std::strerror(errno) : "injected fault";
    if (fd >= 0) ::close(fd);
    if (!tmp.empty()) ::unlink(tmp.c_str());
    logError("file", "cannot write " + path + " (" + what + "): " + reason);
    return false;
  };
  // A fresh name per write, created exclusively and never followed as a
  // link: whatever another process or a planted symlink holds under a temp
  // name, this write neither shares it nor writes through it.
  static std::atomic<unsigned long> counter{0};
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    errno = 0;
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name that is already taken is worth another try; a missing folder or lack of rights
    // would fail the same way each time.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int saved = errno;
    tmp.clear();  // not ours: never remove it
    errno = saved;
    return fail("open", -1);
  }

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
  if (durable) {
    // The data must be on the disk before the rename; otherwise a crash could leave the new name
    // on a file without its content.
    if (::fsync(fd) != 0) return fail("flush", fd);
    g_flushes.fetch_add(1);
  }
  // The descriptor is given up even when close fails, so fail gets -1 and does not close it twice.
  if (::close(fd) != 0) return fail("close", -1);
  // ext4 writes a file's data out when it is renamed over an existing one
  // (its replace-by-rename safeguard), a flush in all but name; a throw-away
  // folder moves the old file aside first.
  if (!durable) ::unlink(path.c_str());
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", -1);

  tmp.clear();
  // Make the rename itself durable.
  if (!durable) return true;
  // A rename is a change to the folder, so the folder is what gets flushed. A path without a
  // folder part means the working directory.
  std::string dir = fs::path(path).parent_path().string();
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    g_flushes.fetch_add(1);
    ::close(dfd);
  }
  return true;
}
}  // namespace

}  // namespace engine

namespace engine {

DataFolderLock::~DataFolderLock() { release(); }

// Takes an exclusive lock on a file in the folder and fails at once if another holder has it. Any
// lock held before is released first, even if the new one then fails. The system drops the lock
// when the process ends, so a lock file left after a crash does not block the next start.
bool DataFolderLock::acquire(const std::string& dir, std::string* error) {
  release();
  std::string path = withSlash(dir) + kDataFolderLockName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may change errno, and the message below depends on it.
    const int saved = errno;
    ::close(fd);
    if (error)
      *error = saved == EWOULDBLOCK ? "the data folder " + dir + " is in use by another game process"
                                    : "cannot lock " + path + ": " + std::strerror(saved);
    return false;
  }
  fd_ = fd;
  return true;
}

// May be called repeatedly: a negative fd_ means nothing is held. The lock file itself stays in
// the folder.
void DataFolderLock::release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
