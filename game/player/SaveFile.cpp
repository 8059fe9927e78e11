#include "player/SaveFile.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "player/PlayerSupport.h"

namespace {

constexpr const char* kLog = "save";

SaveFile::Status Classify(const std::string& bytes, const SaveFormat& format, std::string& text) {
  if (bytes.empty()) {
    text.clear();
    return format.emptyIsValid ? SaveFile::Status::Good : SaveFile::Status::Damaged;
  }
  text = SaveFile::Decode(bytes, format.containerKey);
  // Our files are text; a zero byte means garbage or a torn container.
  if (text.find('\0') != std::string::npos) return SaveFile::Status::Damaged;
  if (format.isValid && !format.isValid(text)) return SaveFile::Status::Damaged;
  return SaveFile::Status::Good;
}

struct Examined {
  SaveFile::Loaded loaded;
  std::string backupBytes;
  std::string backupText;
  bool bothEmpty = false;  // an empty file beside an empty backup
};

Examined Examine(const std::string& path, const SaveFormat& format) {
  Examined e;
  std::string bytes, text;
  if (SaveFile::ReadRaw(path, bytes)) e.loaded.mainStatus = Classify(bytes, format, text);
  const bool emptyMain = e.loaded.mainStatus == SaveFile::Status::Good && bytes.empty();
  if (e.loaded.mainStatus == SaveFile::Status::Good && !emptyMain) {
    e.loaded.source = SaveFile::Source::Main;
    e.loaded.text = std::move(text);
    return e;
  }
  if (SaveFile::ReadRaw(SaveFile::BackupPath(path), e.backupBytes))
    e.loaded.backupStatus = Classify(e.backupBytes, format, e.backupText);
  if (emptyMain) {
    // Stores only grow, so an empty store file beside a backup that holds
    // entries is a lost write, not an emptied store.
    if (e.loaded.backupStatus != SaveFile::Status::Good || e.backupBytes.empty()) {
      e.bothEmpty = e.loaded.backupStatus == SaveFile::Status::Good;
      e.loaded.source = SaveFile::Source::Main;
      return e;
    }
    e.loaded.mainStatus = SaveFile::Status::Damaged;
  }
  if (e.loaded.backupStatus == SaveFile::Status::Good) {
    e.loaded.source = SaveFile::Source::Backup;
    e.loaded.text = e.backupText;
  }
  return e;
}

}  // namespace

bool SaveFile::ReadRaw(const std::string& path, std::string& out) {
  // Through the engine, which keeps a throw-away folder's files in memory.
  return engine::FileUtils::getInstance()->readFileAt(path, out);
}

std::string SaveFile::Decode(const std::string& bytes, const std::string& key) {
  return PlayerSupport::OpenContainer(bytes, key);
}

SaveFile::Loaded SaveFile::Peek(const std::string& path, const SaveFormat& format) {
  return Examine(path, format).loaded;
}

SaveFile::Loaded SaveFile::Load(const std::string& path, const SaveFormat& format) {
  Examined e = Examine(path, format);
  Loaded& r = e.loaded;
  // Allowed, but a store is never emptied on purpose: someone should hear
  // of two empty copies.
  if (e.bothEmpty)
    engine::log(engine::LogLevel::Warning, kLog, path + " and " + BackupPath(path) + " are both empty; starting empty");
  if (r.mainStatus == Status::Good) return r;

  bool setAside = true;
  if (r.mainStatus == Status::Damaged) {
    std::string why;
    setAside = engine::FileUtils::getInstance()->renameFile(path, DamagedPath(path), &why);
    if (!setAside)
      engine::logError(kLog, path + " is damaged and cannot be moved aside: " + why);
    else
      engine::logError(kLog, path + " is damaged; kept as " + DamagedPath(path));
  }
  if (r.source == Source::Backup && !setAside) {
    engine::log(engine::LogLevel::Warning, kLog, "using " + BackupPath(path) + " for " + path);
  } else if (r.source == Source::Backup) {
    engine::log(engine::LogLevel::Warning, kLog, "restoring " + path + " from " + BackupPath(path));
    // Put the good copy back so the state on disk is whole again even if the
    // game never saves this file.
    engine::writeFileAtomic(path, e.backupBytes);
  } else if (r.mainStatus == Status::Damaged) {
    if (r.backupStatus == Status::Damaged)
      engine::logError(kLog, BackupPath(path) + " is damaged too; keeping the current values");
    else
      engine::logError(kLog, "no backup of " + path + "; keeping the current values");
  }
  return r;
}

bool SaveFile::Save(const std::string& path, const std::string& text, const SaveFormat& format) {
  std::string current;
  if (ReadRaw(path, current)) {
    if (current == text) return true;  // already on disk
    std::string currentText;
    if (!current.empty() && Classify(current, format, currentText) == Status::Good) {
      // A throw-away folder (the headless runner's profile) keeps no
      // backup: nothing there is worth restoring.
      const bool keep = engine::FileUtils::getInstance()->isDurablePath(path);
      std::string oldBackup;
      const std::string backup = BackupPath(path);
      if (keep && !(ReadRaw(backup, oldBackup) && oldBackup == current) && !engine::writeFileAtomic(backup, current))
        engine::logError(kLog, "cannot keep a backup of " + path);
    } else if (!current.empty()) {
      // Damaged since it was read: keep it for inspection, never overwrite it.
      engine::FileUtils::getInstance()->renameFile(path, DamagedPath(path));
      engine::logError(kLog, path + " is damaged; kept as " + DamagedPath(path));
    }
  }
  if (!engine::writeFileAtomic(path, text)) {
    engine::logError(kLog, "cannot save " + path + "; the values stay in memory");
    return false;
  }
  return true;
}
