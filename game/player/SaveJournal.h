#pragma once
// Several player files changed as one: a reward that touches the profile,
// the string store and a timer must reach the disk whole or not at all.
//
// Commit writes every new text into one journal file ("save_journal.txt",
// through the atomic write, so it is whole or absent), then each file, then
// removes the journal. A start that finds a journal writes its texts again:
// a kill between the journal and the last file is finished on the next
// start, and a kill before the journal leaves every file as it was.
// Only the player's own save files (by bare name in the data directory) are
// ever written from a journal.
#include <string>
#include <vector>

#include "player/SaveFile.h"

class SaveJournal {
 public:
  // The new whole text of one of the player's files (a bare file name of
  // the data directory, e.g. "defualt_user.txt"). A later Add of the same
  // file replaces the text.
  void Add(const std::string& fileName, const std::string& text);
  // False when the journal could not be written (nothing changed on disk)
  // or a file could not be written (the journal stays and finishes the
  // change on the next start).
  bool Commit();
  bool Empty() const { return entries_.empty(); }

  // Finishes a change a kill interrupted; true when there was nothing to do
  // or it was finished. A damaged journal is moved aside and ignored.
  static bool Recover();
  static std::string FilePath();
  static constexpr const char* kFileName = "save_journal.txt";

  // The format of a journal text; false for anything else.
  struct Entry {
    std::string fileName;
    std::string text;
  };
  static std::string ToText(const std::vector<Entry>& entries);
  static bool FromText(const std::string& text, std::vector<Entry>& entries);
  // The save format of a player file name; false for a name that is not one.
  static bool FormatOf(const std::string& fileName, SaveFormat& format);

 private:
  static bool WriteFiles(const std::vector<Entry>& entries);
  std::vector<Entry> entries_;
};
