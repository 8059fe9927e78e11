/*
 * Checks how ExcelXmlData turns spreadsheet XML into one grid of strings per worksheet name. Small
 * helpers nest cells, rows and sheets into a workbook text, Parse reads it, and GetResult is
 * compared with the expected grids. Much of this concerns ss:Index, by which a row or cell gives
 * its position, counted from 1, so that empty ones before it can be left out. Such gaps must be
 * filled with empty cells, but a damaged index has to end in an error and not in a huge grid.
 */
#include <gtest/gtest.h>

#include "data/ExcelXmlData.h"
#include "engine/Log.h"

namespace {
std::string Book(const std::string& sheets) {
  return "<?xml version=\"1.0\"?>\n"
         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
         "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">" +
         sheets + "</Workbook>";
}
std::string Sheet(const std::string& name, const std::string& rows) {
  return "<Worksheet ss:Name=\"" + name + "\"><Table>" + rows + "</Table></Worksheet>";
}
// The attributes are pasted right behind the tag name, so a text passed here has to begin with a
// space.
std::string Cell(const std::string& text, const std::string& attrs = "") {
  return "<Cell" + attrs + "><Data ss:Type=\"String\">" + text + "</Data></Cell>";
}
using Rows = CsvGrid;
}  // namespace

TEST(ExcelXmlDataTest, IndexesPadRowsAndCells) {
  // An index moves the count for what follows: after a row with index 5 the next plain row is
  // number 6. In the same way a cell with index 5 after two cells leaves cells 3 and 4 empty. An
  // index below the next number has no effect on the position, so nothing already read is
  // overwritten.
  struct Case {
    const char* what;
    std::string rows;
    Rows expect;
  } cases[] = {
      {"plain rows, padded to the longest",
       "<Row>" + Cell("a") + Cell("b") + "</Row><Row>" + Cell("c") + "</Row>",
       {{"a", "b"}, {"c", ""}}},
      {"row index 5 after the second row leaves rows 3 and 4 empty",
       "<Row>" + Cell("1") + "</Row><Row>" + Cell("2") + Cell("x") + "</Row><Row ss:Index=\"5\">" + Cell("5") +
           "</Row><Row>" + Cell("6") + "</Row>",
       {{"1", ""}, {"2", "x"}, {"", ""}, {"", ""}, {"5", ""}, {"6", ""}}},
      {"cell index 4 first in a row gives three empty cells before it",
       "<Row>" + Cell("d", " ss:Index=\"4\"") + Cell("e") + "</Row>", {{"", "", "", "d", "e"}}},
      {"cell index in the middle, and a cell without data",
       "<Row>" + Cell("a") + "<Cell/>" + Cell("c", " ss:Index=\"5\"") + "</Row>", {{"a", "", "", "", "c"}}},
      {"an index equal to the next number changes nothing",
       "<Row ss:Index=\"1\">" + Cell("a", " ss:Index=\"1\"") + Cell("b", " ss:Index=\"2\"") + "</Row>",
       {{"a", "b"}}},
      {"an index going back appends the row", "<Row>" + Cell("a") + "</Row><Row>" + Cell("b") +
                                                  "</Row><Row ss:Index=\"1\">" + Cell("c") + "</Row>",
       {{"a"}, {"b"}, {"c"}}},
      {"an empty table", "", {}},
  };
  for (const auto& c : cases) {
    ExcelXmlData book;
    ASSERT_TRUE(book.Parse(Book(Sheet("S", c.rows)))) << c.what;
    // A sheet without rows must still have an entry, and at() would throw if the name were
    // missing.
    ASSERT_EQ(book.GetResult().count("S"), 1u) << c.what;
    EXPECT_EQ(book.GetResult().at("S"), c.expect) << c.what;
  }
}

TEST(ExcelXmlDataTest, SheetsOfTheSameNameContinueOneGrid) {
  ExcelXmlData book;
  // Sheet B stands between the two sheets named A, so rows are joined by sheet name and not
  // because the sheets are neighbours.
  ASSERT_TRUE(book.Parse(Book(Sheet("A", "<Row>" + Cell("1") + "</Row>") + Sheet("B", "<Row>" + Cell("b") + "</Row>") +
                              Sheet("A", "<Row>" + Cell("2") + Cell("3") + "</Row>"))));
  const auto& r = book.GetResult();
  ASSERT_EQ(r.size(), 2u);
  // Padding applies to the longest row of the later sheet.
  EXPECT_EQ(r.at("A"), (Rows{{"1", ""}, {"2", "3"}}));
  EXPECT_EQ(r.at("B"), (Rows{{"b"}}));
}

TEST(ExcelXmlDataTest, TextKeepsWhiteSpaceEntitiesAndRichText) {
  ExcelXmlData book;
  // The text is split over a nested element and the plain text after it. Both parts are joined,
  // with the space between them, into "Big win".
  std::string rich = "<Cell><ss:Data ss:Type=\"String\" xmlns=\"http://www.w3.org/TR/REC-html40\"><B>Big</B> "
                     "win</ss:Data></Cell>";
  ASSERT_TRUE(book.Parse(Book(Sheet("S", "<Row>" + Cell("  two  spaces ") + Cell("a&amp;b&#10;c") + rich +
                                             "</Row>"))));
  EXPECT_EQ(book.GetResult().at("S"), (Rows{{"  two  spaces ", "a&b\nc", "Big win"}}));
}

TEST(ExcelXmlDataTest, DamagedIndexesAreErrorsNotAllocations) {
  // The values sit just past a limit (65537 and 257), at zero or below, or beyond what an integer
  // type can hold. In the last case both indexes are one below the rejected values, yet 65536 rows
  // padded to 256 cells would make 16777216 cells, so the total has to be limited too.
  struct Case {
    const char* what;
    std::string rows;
  } cases[] = {
      {"row index far beyond the sheet", "<Row ss:Index=\"2000000000\">" + Cell("x") + "</Row>"},
      {"row index past the row limit", "<Row ss:Index=\"65537\">" + Cell("x") + "</Row>"},
      {"row index overflowing", "<Row ss:Index=\"99999999999999999999\">" + Cell("x") + "</Row>"},
      {"row index zero", "<Row ss:Index=\"0\">" + Cell("x") + "</Row>"},
      {"row index negative", "<Row ss:Index=\"-4\">" + Cell("x") + "</Row>"},
      {"row index not a number", "<Row ss:Index=\"five\">" + Cell("x") + "</Row>"},
      {"cell index past the column limit", "<Row>" + Cell("x", " ss:Index=\"257\"") + "</Row>"},
      {"cell index huge", "<Row>" + Cell("x", " ss:Index=\"2147483647\"") + "</Row>"},
      {"wide rows far down", "<Row>" + Cell("x", " ss:Index=\"256\"") + "</Row><Row ss:Index=\"65536\">" +
                                 Cell("y") + "</Row>"},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    ExcelXmlData book;
    EXPECT_FALSE(book.Parse(Book(Sheet("S", c.rows)))) << c.what;
    EXPECT_FALSE(book.GetError().empty()) << c.what;
    EXPECT_FALSE(log.messages("data").empty()) << c.what << ": reported to InformationBox";
    // The error alone doesn't show that the grid stayed small, so the cells left behind by the
    // failed parse are counted.
    size_t cells = 0;
    for (const auto& [name, grid] : book.GetResult())
      for (const auto& row : grid) cells += row.size();
    EXPECT_LE(cells, static_cast<size_t>(ExcelXmlData::kMaxCellsPerSheet)) << c.what;
  }
}

TEST(ExcelXmlDataTest, DamagedXmlAndMissingFilesFailCleanly) {
  engine::LogCapture log;
  ExcelXmlData book;
  EXPECT_FALSE(book.Parse("<Workbook><Worksheet ss:Name=\"S\"><Table><Row>"));
  EXPECT_TRUE(book.GetResult().empty());
  EXPECT_FALSE(book.Load("no/such/workbook.xml"));
  // One message is expected from the damaged text and one from the missing file, as the same
  // capture spans both.
  EXPECT_GE(log.messages("data").size(), 2u);
}
