#pragma once
// Reads a table file into a keyed table: fetch the bytes, let the optional
// transform rewrite them (configuration files may be scrambled), parse the
// CSV and key the grid by its orientation marker.
//
// Problems are reported through InformationBox with the file name: a missing
// file, a file without a known orientation marker (both leave the table as it
// was and return false), and a CSV syntax error (reported with its row; the
// rows before it are still keyed and true is returned).
#include <functional>
#include <string>

#include "data/CsvRawGridDataConvert.h"
#include "data/CsvRowTable.h"

class CsvLoader {
 public:
  using Transform = std::function<void(std::string& bytes)>;

  void SetTransform(Transform transform) { transform_ = std::move(transform); }
  const Transform& GetTransform() const { return transform_; }

  bool Load(const std::string& path, CsvKeyedTable& out) const;
  // The same for bytes already in memory; name is used in the messages.
  bool LoadBytes(const std::string& name, std::string bytes, CsvKeyedTable& out) const;
  // The same into the row model (what the configuration loader reads).
  bool Load(const std::string& path, CsvRowTable& out) const;
  bool LoadBytes(const std::string& name, std::string bytes, CsvRowTable& out) const;
  // The same, parsing into spare and swapping it with out when the file
  // loads (out keeps its rows when it does not). A reader going through
  // many files passes the same two tables each time: a table parsed into
  // again keeps its memory, so the files do not each ask the system for
  // fresh pages. Afterwards spare holds whatever it or out held before.
  bool Load(const std::string& path, CsvRowTable& out, CsvRowTable& spare) const;
  bool LoadBytes(const std::string& name, std::string bytes, CsvRowTable& out, CsvRowTable& spare) const;

 private:
  Transform transform_;
};
