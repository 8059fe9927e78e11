#pragma once
// File access for the game: search paths under a content root, whole-file
// reads (thread-safe), the writable directory and the atomic write helper.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // The folder that relative search paths are resolved against. A relative
  // root is made absolute against the current working directory at once.
  void setContentRoot(const std::string& dir);
  std::string getContentRoot() const;

  // Search paths are tried in order; relative ones are under the content
  // root. The content root itself is always tried last.
  void addSearchPath(const std::string& path, bool front = false);
  void setSearchPaths(const std::vector<std::string>& paths);
  std::vector<std::string> getSearchPaths() const;

  // Absolute path of an existing file, or "" when none is found. Once a
  // content root is set, only files inside it, inside an absolute search
  // path, the writable path or a readable root are found: a name that leads
  // elsewhere ("../../x", "/etc/x") is logged as a data error and not opened.
  // Relative names (found or not), and full paths found inside the content
  // root (not inside the writable folder), are remembered until the root or the
  // search paths change: content does not move while the game runs, and a
  // level asks for the same few hundred names every time it is built.
  std::string fullPathForFilename(const std::string& name) const;
  // Whether a path (absolute, or relative to the content root) may be opened.
  bool isAllowedPath(const std::string& path) const;
  // One more folder outside the content that may be read (fonts, fixtures).
  void addReadableRoot(const std::string& dir);
  // A name a table or map may use: relative and staying inside the folder
  // it is resolved in.
  static bool isContentName(const std::string& name);
  bool isFileExist(const std::string& name) const;
  bool isDirectoryExist(const std::string& name) const;

  // Whole-file reads; false / "" when the file is missing or unreadable.
  bool readFile(const std::string& name, std::string& out) const;
  std::string getStringFromFile(const std::string& name) const;
  std::vector<uint8_t> getDataFromFile(const std::string& name) const;

  // Where saves and settings live; always ends with '/'. Created on set.
  void setWritablePath(const std::string& dir);
  std::string getWritablePath() const;

  // Whether the writable folder's files are kept on disk (on by default:
  // whole-file writes wait for the disk, so saves survive a crash or a power
  // cut). A throw-away profile, such as the headless runner's, turns it off:
  // from then on the folder's files live in memory (what the folder held is
  // read in once), and writes, reads, appends, renames and removals of them
  // make no file system call. Turning it back on, or moving the writable
  // folder, writes them out first.
  void setWritableDurable(bool durable);
  bool isWritableDurable() const { return writableDurable_.load(std::memory_order_acquire); }
  // False only for a path inside a writable folder that is not durable.
  bool isDurablePath(const std::string& path) const;

  // The game's own files by their exact path (saves, settings, logs; not
  // names from content, so no search and no confinement): in memory for a
  // folder that is not durable, on disk elsewhere.
  // Whole-file read; false when there is no regular file or it is unreadable.
  bool readFileAt(const std::string& path, std::string& out) const;
  bool isRegularFileAt(const std::string& path) const;
  // Adds data at the end of the file, creating it (not atomic, not flushed:
  // for append-only logs whose lines are written whole).
  bool appendFile(const std::string& path, std::string_view data);
  // True when the file is gone afterwards (a missing file is no error).
  bool removeFile(const std::string& path, std::string* error = nullptr);
  // Moves a file over another; false with a reason when it cannot.
  bool renameFile(const std::string& from, const std::string& to, std::string* error = nullptr);

  // Writes the in-memory files of a folder that is not durable to disk and
  // removes those removed in memory, for something that reads the folder
  // from outside. Without flushes; false when a file could not be written.
  bool flushVolatile();
  // The in-memory files by their names inside the writable folder, and a
  // whole set put back in their place (the runner's fresh profile between
  // runs). Empty / ignored while the folder is durable.
  std::map<std::string, std::string> getVolatileFiles() const;
  void setVolatileFiles(const std::map<std::string, std::string>& files);

  // Back to an empty root, no search paths, no writable path, durable (tests).
  // In-memory files are forgotten, not written.
  void reset();

  // Changes whenever the root or the search paths change, so caches of
  // resolved names know when to forget them.
  uint64_t getSearchGeneration() const { return generation_.load(std::memory_order_acquire); }

 private:
  FileUtils() = default;
  bool allowedLocked(const std::string& normalPath) const;
  std::string resolvePath(const std::string& name) const;
  mutable std::shared_mutex mutex_;
  mutable std::mutex memoMutex_;
  mutable std::unordered_map<std::string, std::string> memo_;  // relative name -> full path or ""
  mutable uint64_t memoGeneration_ = 0;
  std::atomic<uint64_t> generation_{0};
  std::string contentRoot_;
  std::vector<std::string> searchPaths_;
  std::vector<std::string> extraRoots_;
  std::string writablePath_;
  std::atomic<bool> writableDurable_{true};

  // The in-memory folder. Lock order: mutex_ before volatileMutex_; nothing
  // under volatileMutex_ takes mutex_.
  struct VolatileFile {
    std::string data;
    bool dirty = true;  // differs from what the disk holds
  };
  friend bool writeFileAtomic(const std::string& path, std::string_view data);
  // The store's key for a path inside it ("" when the path is on disk).
  std::string volatileKeyLocked(const std::string& path) const;
  // Starts keeping dir's files in memory (dir not ""), or stops. The files
  // kept so far are written out first when `write` is set, flushed when
  // `durable` is.
  void switchVolatile(const std::string& dir, bool write, bool durable);
  bool flushVolatileLocked(bool durable);
  mutable std::mutex volatileMutex_;
  std::string volatileDir_;                         // ends with '/'; "" when none
  std::map<std::string, VolatileFile> volatileFiles_;  // full path -> file
  std::set<std::string> volatileOnDisk_;             // full paths the disk holds
  std::set<std::string> volatileDirs_;               // its sub-folders, with '/'
};

// Writes a whole file so that a reader sees either the old or the new
// content, never a mix: the data goes to a temp file of a name unique to this
// write ("<path>.tmp.<pid>.<n>", created exclusively, never through a
// symlink), is flushed to disk and renamed over the target. On any failure the old file stays as it was, the
// temp file is removed, the failure is logged (category "file") and false is
// returned. Inside a writable folder that is not durable the file is
// replaced in memory.
bool writeFileAtomic(const std::string& path, std::string_view data);

// Test hook: the next atomic writes fail after writing this many bytes of the
// temp file (simulating a crash or a full disk). A negative value turns the
// fault off.
void setAtomicWriteFailAfter(long long bytes);

// The file in a data folder whose advisory lock marks the folder as in use.
inline constexpr const char* kDataFolderLockName = ".quillmere.lock";

// One game process per data folder: holds an advisory lock on the folder's
// lock file for as long as the object lives. Another process (or another
// lock object) asking for the same folder is refused.
class DataFolderLock {
 public:
  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // False with a reason when the folder is in use or cannot be locked.
  bool acquire(const std::string& dir, std::string* error = nullptr);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
// Test hook: how many disk flushes (file and folder) atomic writes have made.
uint64_t atomicWriteFlushCount();

}  // namespace engine
