#pragma once
// The CSV dialect of the game's tables: comma-separated, double-quoted fields
// with doubled quotes inside, rows ended by CR LF or LF. Only comma, double
// quote, CR and LF are special; cells are kept as raw bytes.
#include <string>
#include <vector>

using CsvGrid = std::vector<std::vector<std::string>>;

class Csv {
 public:
  // Parses text into the grid, replacing the previous grid and error. On a
  // syntax error parsing stops: the rows before it stay, the error text (GBK)
  // is kept and GetErrorRow gives the 1-based row where it was found.
  // Returns true when there was no error.
  bool Parse(const std::string& text);
  // Whole file in binary mode; text is left unchanged when it cannot be opened.
  static bool ReadAll(const std::string& path, std::string& text);
  bool Load(const std::string& path);

  const CsvGrid& GetGrid() const { return grid_; }
  CsvGrid& GetGrid() { return grid_; }
  const std::string& GetError() const { return error_; }
  int GetErrorRow() const { return errorRow_; }

  // The four syntax messages, as the game has always written them (GBK).
  static const std::string& ErrorEmptyLine();
  static const std::string& ErrorBadQuote();
  static const std::string& ErrorLoneCr();
  static const std::string& ErrorUnclosedQuote();

 private:
  CsvGrid grid_;
  std::string error_;
  int errorRow_ = 0;
};
