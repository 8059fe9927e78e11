#pragma once
// The safety layer under every player save file.
//
// Writing: the previous good file is copied to "<name>.bak", then the new text
// replaces "<name>" through the engine's atomic write, so a crash at any moment
// leaves a complete old or new file. Reading: a file that does not pass its
// format's check is moved aside as "<name>.damaged", the damage is logged and
// the ".bak" is used instead; nothing is ever silently replaced by defaults.
#include <functional>
#include <string>

struct SaveFormat {
  // Key of the data container; the readers accept plain files and containers.
  std::string containerKey;
  // True when the (plain) text is a complete file of this format.
  std::function<bool(const std::string& text)> isValid;
  // A zero-length file is a valid empty store (key-value files) rather than
  // a lost write (every other file).
  bool emptyIsValid = false;
};

class SaveFile {
 public:
  enum class Source { None, Main, Backup };
  enum class Status { Missing, Good, Damaged };

  struct Loaded {
    Source source = Source::None;
    Status mainStatus = Status::Missing;
    Status backupStatus = Status::Missing;
    std::string text;  // plain text of the chosen file
  };

  // Reads path (or its ".bak" when the file is damaged or missing). Damage is
  // logged, the damaged file is moved to ".damaged" and a good backup is put
  // back in place. Source::None means: keep the state you hold.
  static Loaded Load(const std::string& path, const SaveFormat& format);

  // The same choice without touching any file (for inspection tools).
  static Loaded Peek(const std::string& path, const SaveFormat& format);

  // Backs up the current good file, then writes text whole. On failure the
  // error is logged, false is returned and the files stay as they were.
  static bool Save(const std::string& path, const std::string& text, const SaveFormat& format);

  // Plain text of raw file bytes: the container's payload when the bytes are
  // a container, else the bytes themselves.
  static std::string Decode(const std::string& bytes, const std::string& key);

  static std::string BackupPath(const std::string& path) { return path + ".bak"; }
  static std::string DamagedPath(const std::string& path) { return path + ".damaged"; }

  // Whole-file read of an exact path; false when it cannot be opened.
  static bool ReadRaw(const std::string& path, std::string& out);
};
