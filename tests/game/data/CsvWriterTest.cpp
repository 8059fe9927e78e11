/*
 * Checks that Csv::Parse reads back what CsvWriter::Grid writes, even with commas, quotes and line
 * breaks inside cells, and that a keyed table flattens into sorted rows and columns.
 */
#include "data/CsvWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvWriter, GridsReadBackAsWritten) {
  const CsvGrid grids[] = {
      {{"a", "b"}, {"c", "d"}},
      {{""}, {"x", ""}, {"", ""}},
      {{"comma,inside", "quote\"inside", "line\r\nbreak", "lone\rcr", "lf\nonly"}},
      {{"\"", "\"\""}, {"tail"}},
  };
  for (const auto& grid : grids) {
    Csv csv;
    ASSERT_TRUE(csv.Parse(CsvWriter::Grid(grid))) << CsvWriter::Grid(grid);
    EXPECT_EQ(csv.GetGrid(), grid);
  }
}

TEST(CsvWriter, KeyedTablesDumpInKeyAndColumnOrder) {
  CsvKeyedTable table{{"b", {{"Id", "b"}, {"Z", "1,2"}}}, {"a", {{"Id", "a"}, {"A", "x"}}}};
  // The columns join the fields of both rows, so a has no Z and b has no A.
  EXPECT_EQ(CsvWriter::Grid(CsvWriter::KeyedToGrid(table)), "key,A,Id,Z\r\na,x,a,\r\nb,,b,\"1,2\"\r\n");
}

}  // namespace
