#pragma once
// The game's texts in every language, from the "Language" sheet of the
// language workbook, and the language the player reads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.h"

class Multilanguage {
 public:
  Multilanguage();
  ~Multilanguage();
  Multilanguage(const Multilanguage&) = delete;
  Multilanguage& operator=(const Multilanguage&) = delete;

  // Adds the workbook's texts and languages to what is held. False (reported
  // to InformationBox, nothing changed) when the file is missing or damaged,
  // or its "Language" sheet lacks the marker and the header rows.
  bool LoadFromExcelXml(const std::string& path);
  // The same from the workbook's text (tests, tools).
  bool LoadFromExcelXmlText(const std::string& text);

  // The text of key in the current language; fallback when the key or the
  // language's column is missing.
  std::string GetString(const std::string& key, const std::string& fallback) const;
  // The text of key in a given language, the same way.
  std::string GetStringIn(const std::string& language, const std::string& key, const std::string& fallback) const;
  bool HasKey(const std::string& key) const;
  std::vector<std::string> GetKeys() const;

  void SetLanguage(const std::string& name);
  std::string GetLanguage() const;
  // Column order of the workbook; a language appears once.
  std::vector<std::string> GetLoadedLanguageNames() const;

  // Empty table, no language (tests).
  void Reset();

  // Changes whenever any text table's texts or language change (loads,
  // language switches, resets, tables made or dropped), so a caller may
  // keep a looked-up text while it stays the same.
  static uint64_t GetGeneration();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
