#pragma once
// Converter of "config/particle.csv". Unlike the other converters it reads a
// second file per row: the particle description named by "ValueMapData".
// A row whose description is missing or unreadable is reported and kept
// with an empty description, so the effect and bullet rows naming it stay
// whole; such a particle emits nothing until its file is made.
#include <string>
#include <unordered_map>

#include "data/CsvTableConvert.h"
#include "data/TableParticle.h"

struct CsvTableConvertParticle {
  static const CsvColumnTable<CiParticle>& Columns();
  // rows: the loader's CsvRowTable or a keyed table.
  template <class Rows>
  static void Convert(const Rows& rows, TableParticle& out, const std::string& source = {}) {
    TableParticle read;
    Columns().Convert(rows, read, source);
    AddDescriptions(read, out, source);
  }
  // Reads each item's description and moves the items into out.
  static void AddDescriptions(TableParticle& read, TableParticle& out, const std::string& source);

  // Reads a property-list particle description through the content search
  // paths. False when the file is missing or is not a property list.
  static bool ReadDescription(const std::string& path, std::unordered_map<std::string, std::string>& out);
  // The same from the file's text.
  static bool ParseDescription(const std::string& xml, std::unordered_map<std::string, std::string>& out);

  // Start of the message for a row whose description cannot be read; the
  // content check tells a missing (not yet made) file from a broken one.
  static const char* MissingDescriptionMessage() { return "particle description not found"; }
};
