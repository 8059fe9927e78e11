#pragma once
// Reads every configuration file under "config/", in a fixed order, each into
// the table its registered converter fills (see CsvTableConvert.h), reporting
// progress as (done, total). Files may be plain CSV or scrambled in the data
// container with the configuration-file key (a setting).
//
// Each file is parsed into rows of its own (the row tables are reused for
// their memory only), so a missing or unreadable file never hands the
// previous file's rows to the next converter: its table simply stays as it
// was, and the problem is reported through InformationBox.
// Runs on the loading thread; set the key and callback before Load.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/CsvLoader.h"

class ConfigLoader {
 public:
  // sender = the loader, data = std::pair<int, int>* (tables done, total).
  using ProgressCallback = std::function<void(void* sender, void* data)>;

  ConfigLoader();
  // The byte transform refers back to this loader's key.
  ConfigLoader(const ConfigLoader&) = delete;
  ConfigLoader& operator=(const ConfigLoader&) = delete;

  void SetProgressCallback(ProgressCallback callback) { progress_ = std::move(callback); }
  void SetFileKey(const std::string& key) { fileKey_ = key; }
  const std::string& GetFileKey() const { return fileKey_; }
  static const char* DefaultFileKey() { return "ZX5081624937"; }

  void Load();

  // The configuration files in load order.
  static const std::vector<std::string>& Files();
  // Keyed rows of a file that has no converter registered (null otherwise or
  // before it was read).
  const CsvKeyedTable* GetRawTable(const std::string& file) const;
  const CsvLoader& GetCsvLoader() const { return loader_; }

  // The configuration-file transform: bytes in the container are replaced by
  // their plaintext (simple XOR with key); anything else stays as it is.
  static void DecryptConfigBytes(std::string& bytes, const std::string& key);

 private:
  CsvLoader loader_;
  ProgressCallback progress_;
  std::string fileKey_ = DefaultFileKey();
  std::unordered_map<std::string, CsvKeyedTable> raw_;
};
