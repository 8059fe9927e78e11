/*
 * Covers two stages of reading tables: Csv turns text into a grid of string cells, and
 * CsvRawGridDataConvert turns such a grid into rows keyed by text. The parser half runs a table of
 * inputs through one parameterised body that checks grid, error text, error row and return value
 * together. The converter half builds its grids by hand and so does not depend on the parser.
 * There the first cell names the layout, and several target tables start out filled to show
 * whether a call replaces or keeps their content.
 */
#include "data/Csv.h"

#include <gtest/gtest.h>

#include "data/CsvRawGridDataConvert.h"

namespace {

struct ParseCase {
  const char* name;
  std::string text;
  CsvGrid grid;
  std::string error;  // empty: the parse succeeds
  // Counted from 1, with 0 for a successful parse: "a\n\nb\n" fails on its empty second line and
  // gives 2.
  int errorRow = 0;
};

class CsvParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParse, GivesRowsAndError) {
  const auto& c = GetParam();
  Csv csv;
  bool ok = csv.Parse(c.text);
  // Compared for failing inputs too: rows finished before the error stay in the grid, while the
  // broken row adds nothing.
  EXPECT_EQ(csv.GetGrid(), c.grid);
  EXPECT_EQ(csv.GetError(), c.error);
  EXPECT_EQ(ok, c.error.empty());
  EXPECT_EQ(csv.GetErrorRow(), c.errorRow);
}

// A final line end closes the last row without opening another, so "a,b\nc,d" gives two rows with
// or without it. A trailing comma does open a field: "a,\n" gives "a" and an empty cell. A CR
// without LF is an error in the middle of the text but ends the row when it is the last byte.
const ParseCase kParseCases[] = {
    {"CrLf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, "", 0},
    {"Lf", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, "", 0},
    {"NoFinalLineEnd", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}, "", 0},
    {"TrailingComma", "a,\n", {{"a", ""}}, "", 0},
    {"OnlyComma", ",\n", {{"", ""}}, "", 0},
    {"OnlyCommaAtEnd", "x\n,", {{"x"}, {"", ""}}, "", 0},
    {"EmptyFieldsBetween", "a,,b", {{"a", "", "b"}}, "", 0},
    {"FieldStartCrLf", "a,\r\nb", {{"a", ""}, {"b"}}, "", 0},
    {"QuotedCommaAndDoubledQuote", "\"x,\"\"y\",z\n", {{"x,\"y", "z"}}, "", 0},
    {"QuotedLineBreaks", "\"l1\r\nl2\"\n", {{"l1\r\nl2"}}, "", 0},
    {"QuotedAfterComma", "a,\"b\"\r\n", {{"a", "b"}}, "", 0},
    {"QuotedAtEnd", "\"a\"", {{"a"}}, "", 0},
    {"QuoteInsideUnquoted", "a\"b,c", {{"a\"b", "c"}}, "", 0},
    {"EmptyQuoted", "\"\",x", {{"", "x"}}, "", 0},
    {"EmptyText", "", {}, "", 0},
    {"LeadingLf", "\na,b\n", {}, Csv::ErrorEmptyLine(), 1},
    {"EmptyLineInside", "a\n\nb\n", {{"a"}}, Csv::ErrorEmptyLine(), 2},
    {"CrFollowedByOtherByte", "a,b\r\nc\rd\n", {{"a", "b"}}, Csv::ErrorLoneCr(), 2},
    {"LastRowEndedByLoneCr", "a\r\nb\r", {{"a"}}, "", 0},
    {"UnclosedQuote", "a\n\"bc,d", {{"a"}}, Csv::ErrorUnclosedQuote(), 2},
    {"QuoteNotTouchingSeparator", "\"a\"b,c\n", {}, Csv::ErrorBadQuote(), 1},
};

// GoogleTest builds the test names from these labels, so each must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CsvParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One object is used twice, so an error or row left over from the unclosed quote would show after
// the second parse.
TEST(Csv, ParseReplacesThePreviousGridAndError) {
  Csv csv;
  EXPECT_FALSE(csv.Parse("\"open"));
  EXPECT_TRUE(csv.Parse("a"));
  EXPECT_EQ(csv.GetGrid(), (CsvGrid{{"a"}}));
  EXPECT_TRUE(csv.GetError().empty());
}

TEST(Csv, MessagesAreTheStoredGbkTexts) {
  // The lone-CR message carries literal backslash sequences and ends in a space.
  const std::string& cr = Csv::ErrorLoneCr();
  EXPECT_NE(cr.find("\\r"), std::string::npos);
  EXPECT_NE(cr.find("\\r\\n"), std::string::npos);
  EXPECT_EQ(cr.back(), ' ');
  // Written as byte escapes, so the expected bytes do not depend on the encoding of this source
  // file.
  EXPECT_EQ(Csv::ErrorEmptyLine(), "\xD3\xEF\xB7\xA8\xB4\xED\xCE\xF3\xA3\xBA\xD3\xD0\xBF\xD5\xD0\xD0");
  EXPECT_NE(Csv::ErrorBadQuote().find(" \" "), std::string::npos);
}

// ---- grid to keyed table ----

TEST(CsvRawGridDataConvert, LandscapeKeysRowsFromRowThree) {
  // Row 0 holds the marker, row 1 is passed over, row 2 names the fields and the rows after it are
  // data, with the key in the first column.
  CsvGrid grid{{"FieldOrientation=Landscape"},
               {"comment"},
               {"Id", "A", "B"},
               {"k1", "1", "2"},
               {"k2", "3"},             // short row: B reads empty
               {"k1", "9"},             // same key: merges, B stays
               {"", "e", "f", "extra"}};  // empty key is a key; extra cell has no name
  CsvKeyedTable table{{"old", {}}};
  ASSERT_TRUE(CsvRawGridDataConvert::ToTableWithKey(grid, table));
  // Four data rows give three entries because k1 comes twice, and "old" is gone.
  EXPECT_EQ(table.size(), 3u);
  // The second k1 row has a cell for A only, so A goes from 1 to 9 and B keeps 2.
  EXPECT_EQ(table["k1"], (CsvRow{{"Id", "k1"}, {"A", "9"}, {"B", "2"}}));
  EXPECT_EQ(table["k2"], (CsvRow{{"Id", "k2"}, {"A", "3"}, {"B", ""}}));
  EXPECT_EQ(table[""], (CsvRow{{"Id", ""}, {"A", "e"}, {"B", "f"}}));
}

TEST(CsvRawGridDataConvert, PortraitKeysColumnsFromColumnTwo) {
  // The same table turned on its side: column 1 holds the field names, and each column from 2 on
  // is one record with its key in row 1. A column with an empty key is skipped here, while the
  // landscape form keeps it. Rows without a field name add nothing.
  CsvGrid grid{{"FieldOrientation=Portrait", "free"},
               {"", "Id", "r1", "", "r2"},
               {"", "A", "a1", "skipped", "a2"},
               {"", "", "ignored", "", "x"},
               {"", "B", "b1"},  // short: r2's B reads empty
               {"only"}};
  CsvKeyedTable table;
  ASSERT_TRUE(CsvRawGridDataConvert::ToTableWithKey(grid, table));
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table["r1"], (CsvRow{{"Id", "r1"}, {"A", "a1"}, {"B", "b1"}}));
  EXPECT_EQ(table["r2"], (CsvRow{{"Id", "r2"}, {"A", "a2"}, {"B", ""}}));
}

TEST(CsvRawGridDataConvert, ShortGridsGiveEmptyTables) {
  const CsvGrid grids[] = {
      {{"FieldOrientation=Landscape"}},
      {{"FieldOrientation=Landscape"}, {"x"}},
      {{"FieldOrientation=Landscape"}, {"x"}, {"Id"}},
      {{"FieldOrientation=Portrait"}},
      {{"FieldOrientation=Portrait"}, {"", "Id"}},
  };
  for (const auto& grid : grids) {
    // Too few rows or columns for data still counts as success, so the earlier entry must be
    // cleared.
    CsvKeyedTable table{{"old", {{"a", "b"}}}};
    EXPECT_TRUE(CsvRawGridDataConvert::ToTableWithKey(grid, table));
    EXPECT_TRUE(table.empty());
  }
}

TEST(CsvRawGridDataConvert, UnknownMarkerLeavesTableAsItWas) {
  const CsvGrid grids[] = {{}, {{}}, {{"FieldOrientation=Sideways"}, {"x"}, {"Id"}, {"k"}}, {{"Id"}}};
  for (const auto& grid : grids) {
    CsvKeyedTable table{{"old", {{"a", "b"}}}};
    EXPECT_FALSE(CsvRawGridDataConvert::ToTableWithKey(grid, table));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table["old"]["a"], "b");
  }
}

TEST(CsvRawGridDataConvert, MovingGridGivesTheSameTable) {
  CsvGrid grid{{"FieldOrientation=Portrait"}, {"", "Id", "r1", "r2"}, {"", "A", "a1", "a2"}};
  CsvKeyedTable copied, moved;
  // The copying call has to come first, since the grid's content can't be relied on after the
  // move.
  CsvRawGridDataConvert::ToTableWithKey(grid, copied);
  CsvRawGridDataConvert::ToTableWithKey(std::move(grid), moved);
  EXPECT_EQ(copied, moved);
  // Key k repeats, so merging rows is compared for the moved grid as well.
  CsvGrid land{{"FieldOrientation=Landscape"}, {}, {"Id", "A"}, {"k", "v"}, {"k", "w"}};
  CsvKeyedTable c2, m2;
  CsvRawGridDataConvert::ToTableWithKey(land, c2);
  CsvRawGridDataConvert::ToTableWithKey(std::move(land), m2);
  EXPECT_EQ(c2, m2);
}

}  // namespace
