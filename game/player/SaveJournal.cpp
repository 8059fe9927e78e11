/*
 * Makes a change to several save files survive a kill by writing all the new texts to one journal
 * before touching the files themselves. Texts are collected in memory, committed as journal, files
 * and journal removal in that order, and a journal left behind is parsed and replayed by the
 * recovery step. Recovery has to run before the next commit, because a commit replaces whatever
 * journal is on disk.
 */
#include "player/SaveJournal.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "player/CountdownTimer.h"
#include "player/DaUserData.h"
#include "player/DataAccess.h"
#include "player/EnergyUnlimited.h"
#include "player/TimeLimiterSlotMachine.h"
#include "player/UserDataKv.h"

namespace {
constexpr const char* kLog = "save";
constexpr const char* kHead = "QuillmereSaveJournal 1\n";

bool ReadLine(const std::string& text, size_t& pos, std::string& line) {
  const size_t end = text.find('\n', pos);
  if (end == std::string::npos) return false;
  line = text.substr(pos, end - pos);
  pos = end + 1;
  return true;
}

bool ParseSize(const std::string& s, size_t& out) {
  // Twelve digits at most keep the sum below far inside a 64-bit size_t, so it cannot wrap.
  if (s.empty() || s.size() > 12) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<size_t>(c - '0');
  }
  return true;
}
}  // namespace

std::string SaveJournal::FilePath() { return DataAccess::GetDataDirPath() + kFileName; }

bool SaveJournal::FormatOf(const std::string& fileName, SaveFormat& format) {
  // This list decides which names a journal may carry; a new save file has to be added here before
  // it can be journaled and recovered.
  if (fileName == m_FileNameUserData) format = DaUserData::Format();
  else if (fileName == "user_data_kv.txt") format = UserDataKv::Format();
  else if (fileName == EnergyUnlimited::FileName() || fileName == TimeLimiterSlotMachine::FileName())
    format = CountdownTimer::Format();
  else return false;
  return true;
}

void SaveJournal::Add(const std::string& fileName, const std::string& text) {
  for (Entry& e : entries_)
    if (e.fileName == fileName) {
      e.text = text;
      return;
    }
  entries_.push_back({fileName, text});
}

std::string SaveJournal::ToText(const std::vector<Entry>& entries) {
  std::string out = kHead;
  // The byte count lets the text hold line breaks of its own: "abc" for user_data_kv.txt becomes
  // the name line, "3", "abc", and the closing line is "end 1".
  for (const Entry& e : entries) out += e.fileName + "\n" + std::to_string(e.text.size()) + "\n" + e.text + "\n";
  out += "end " + std::to_string(entries.size()) + "\n";
  return out;
}

bool SaveJournal::FromText(const std::string& text, std::vector<Entry>& entries) {
  entries.clear();
  const std::string head = kHead;
  if (text.compare(0, head.size(), head) != 0) return false;
  size_t pos = head.size();
  // Collected apart from the output, so a text rejected halfway leaves the caller's list empty
  // rather than partly filled.
  std::vector<Entry> read;
  while (true) {
    std::string name;
    if (!ReadLine(text, pos, name)) return false;
    if (name.rfind("end ", 0) == 0) {
      size_t count = 0;
      // The count must match the entries read and nothing may follow the closing line; "end 2"
      // after one entry is rejected.
      if (!ParseSize(name.substr(4), count) || count != read.size() || pos != text.size()) return false;
      break;
    }
    SaveFormat format;
    if (!FormatOf(name, format)) return false;
    std::string sizeLine;
    size_t size = 0;
    if (!ReadLine(text, pos, sizeLine) || !ParseSize(sizeLine, size)) return false;
    // pos never exceeds the text's length here, so the subtraction cannot wrap, and testing it
    // first keeps pos + size from overflowing. The byte after the entry must exist and be its line
    // break.
    if (size > text.size() - pos || pos + size >= text.size() || text[pos + size] != '\n') return false;
    read.push_back({name, text.substr(pos, size)});
    pos += size + 1;
  }
  entries = std::move(read);
  return true;
}

bool SaveJournal::WriteFiles(const std::vector<Entry>& entries) {
  bool ok = true;
  for (const Entry& e : entries) {
    SaveFormat format;
    if (!FormatOf(e.fileName, format)) continue;
    // Save stands left of && so that the remaining files are still written after one has failed.
    ok = SaveFile::Save(DataAccess::GetDataDirPath() + e.fileName, e.text, format) && ok;
  }
  return ok;
}

bool SaveJournal::Commit() {
  if (entries_.empty()) return true;
  const std::string path = FilePath();
  // The commit point: once the journal is whole on disk the change is made.
  if (!engine::writeFileAtomic(path, ToText(entries_))) {
    engine::logError(kLog, "cannot write " + path + "; nothing of the change was saved");
    return false;
  }
  if (!WriteFiles(entries_)) {
    // Both the journal and the entries in memory stay, so a repeated Commit writes the same texts
    // again.
    engine::logError(kLog, "a file of a change could not be written; the next start finishes it");
    return false;
  }
  // Removed only after all files are written. A kill just before this only repeats the work, since
  // Save returns early for a file that already holds the text.
  engine::FileUtils::getInstance()->removeFile(path);
  entries_.clear();
  return true;
}

bool SaveJournal::Recover() {
  const std::string path = FilePath();
  std::string text;
  if (!SaveFile::ReadRaw(path, text)) return true;
  std::vector<Entry> entries;
  if (!FromText(text, entries)) {
    // The atomic write never leaves a torn journal; this one was made by
    // something else. Keep it for inspection, apply nothing.
    engine::FileUtils::getInstance()->renameFile(path, SaveFile::DamagedPath(path));
    engine::logError(kLog, path + " is not a whole journal; kept as " + SaveFile::DamagedPath(path));
    return false;
  }
  if (!WriteFiles(entries)) {
    engine::logError(kLog, "an interrupted change could not be finished; it is tried again next start");
    return false;
  }
  engine::logInfo(kLog, "finished a change interrupted at the last run (" + std::to_string(entries.size()) + " files)");
  engine::FileUtils::getInstance()->removeFile(path);
  return true;
}
