// The row model gives what the grid and the keyed table give, for every
// layout rule and syntax error, and the converters read the same items
// from it as from the keyed table.
#include "data/CsvRowTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Csv.h"
#include "data/CsvRawGridDataConvert.h"
#include "data/CsvTableConvert.h"
#include "engine/Log.h"

namespace {

struct Case {
  const char* what;
  std::string text;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"landscape", "FieldOrientation=Landscape\r\nnote,,\r\nId,Name,Hp\r\n1,Frog,10\r\n2,Owl,12\r\n"},
      {"quoted cells with quotes, commas and lines",
       "FieldOrientation=Landscape\nx\nId,Forms,Mapping\n1,\"a,b\",\"Idle,stand\r\nRun,\"\"run\"\"\"\n2,,\"\"\n"},
      {"short line keeps earlier values of a repeated key",
       "FieldOrientation=Landscape\nx\nId,A,B\n1,a,b\n1,c\n2\n"},
      {"cells beyond the named columns and a name given twice",
       "FieldOrientation=Landscape\nx\nId,A,A\n1,first,second,extra,more\n"},
      {"no final line end, trailing empty cell", "FieldOrientation=Landscape\nx\nId,A\n1,a\n2,"},
      {"portrait", "FieldOrientation=Portrait,,,\nx,Id,k1,k2\nx,Name,Frog,Owl\nx,Hp,10\nx,,ignored,too\nx\n"},
      {"portrait repeated key and field", "FieldOrientation=Portrait\nx,Id,k,k,\nx,A,1,2,3\nx,A,4\n"},
      {"only the marker", "FieldOrientation=Landscape\r\n"},
      {"no marker", "Id,Name\n1,Frog\n"},
      {"empty line error", "FieldOrientation=Landscape\nx\nId,A\n1,a\n\n2,b\n"},
      {"bad quote error", "FieldOrientation=Landscape\nx\nId,A\n1,a\n2,\"b\"c\n"},
      {"lone CR error", "FieldOrientation=Landscape\nx\nId,A\n1,a\r2,b\n"},
      {"unclosed quote error", "FieldOrientation=Landscape\nx\nId,A\n1,a\n2,\"b\n"},
      {"last row ended by a lone CR", "FieldOrientation=Landscape\nx\nId,A\n1,a\n2,b\r"},
      {"empty text", ""},
  };
  return cases;
}

TEST(CsvRowTable, GivesTheKeyedTableAndErrorsOfTheGrid) {
  for (const Case& c : Cases()) {
    Csv csv;
    const bool gridOk = csv.Parse(c.text);
    CsvKeyedTable keyed;
    const bool marked = CsvRawGridDataConvert::ToTableWithKey(csv.GetGrid(), keyed);
    CsvRowTable rows;
    EXPECT_EQ(rows.Parse(c.text), gridOk) << c.what;
    EXPECT_EQ(rows.GetError(), csv.GetError()) << c.what;
    EXPECT_EQ(rows.GetErrorRow(), csv.GetErrorRow()) << c.what;
    EXPECT_EQ(rows.HasMarker(), marked) << c.what;
    EXPECT_EQ(rows.ToKeyed(), keyed) << c.what;
    for (const auto& [key, row] : keyed) {
      const int record = rows.FindRecord(key);
      ASSERT_GE(record, 0) << c.what << " " << key;
      for (const auto& [name, cell] : row) {
        const int column = rows.FindColumn(name);
        ASSERT_GE(column, 0) << c.what << " " << name;
        EXPECT_EQ(rows.Cell(static_cast<size_t>(record), static_cast<size_t>(column)), cell) << c.what;
      }
    }
    EXPECT_EQ(rows.FindRecord("no such key"), -1);
    EXPECT_EQ(rows.FindColumn("no such column"), -1);
  }
}

// Many keys and columns: the index tables grow past their first size.
TEST(CsvRowTable, ManyRecordsStayFindable) {
  std::string text = "FieldOrientation=Landscape\nx\nId";
  for (int c = 0; c < 40; ++c) text += ",C" + std::to_string(c);
  text += "\n";
  for (int r = 0; r < 3000; ++r) {
    text += "K" + std::to_string(r);
    for (int c = 0; c < 40; ++c) text += "," + std::to_string(r * 100 + c);
    text += "\n";
  }
  CsvRowTable rows;
  ASSERT_TRUE(rows.Parse(text));
  ASSERT_EQ(rows.size(), 3000u);
  ASSERT_EQ(rows.ColumnCount(), 41u);
  const int record = rows.FindRecord("K2999");
  const int column = rows.FindColumn("C39");
  ASSERT_GE(record, 0);
  ASSERT_GE(column, 0);
  EXPECT_EQ(rows.Cell(static_cast<size_t>(record), static_cast<size_t>(column)), "299939");
  EXPECT_EQ(rows.Key(0), "K0");
}

struct Item {
  std::string Id;
  int Hp = 0;
  std::vector<std::string> Forms;
  std::string Odd;
};

TEST(CsvRowTable, ConvertersReadTheSameItemsAndReportMissingColumnsOnce) {
  const CsvColumnTable<Item> columns{
      CsvBind("Id", &Item::Id),
      CsvBind("Hp", &Item::Hp),
      CsvBind("Forms", &Item::Forms),
      CsvColumn<Item>{"Odd", [](const std::string& cell, Item& item) { item.Odd = "<" + cell + ">"; }},
      CsvBind("Missing", &Item::Odd),
  };
  const std::string text =
      "FieldOrientation=Landscape\nx\nId,Hp,Forms,Odd\n1,10,\"a,b\",long enough to leave the small buffer\n2,,,\n";
  CsvRowTable rows;
  ASSERT_TRUE(rows.Parse(text));
  Csv csv;
  csv.Parse(text);
  CsvKeyedTable keyed;
  CsvRawGridDataConvert::ToTableWithKey(csv.GetGrid(), keyed);

  std::unordered_map<std::string, Item> fromRows, fromKeyed;
  engine::LogCapture log;
  columns.Convert(rows, fromRows, "t.csv");
  const size_t reported = log.messages("data").size();
  columns.Convert(keyed, fromKeyed, "t.csv");
  EXPECT_EQ(log.messages("data").size(), 2 * reported);
  EXPECT_EQ(reported, 1u) << "one report per conversion for the missing column";
  ASSERT_EQ(fromRows.size(), 2u);
  for (const auto& [id, item] : fromKeyed) {
    const Item& other = fromRows.at(id);
    EXPECT_EQ(other.Hp, item.Hp) << id;
    EXPECT_EQ(other.Forms, item.Forms) << id;
    EXPECT_EQ(other.Odd, item.Odd) << id;
  }
  EXPECT_EQ(fromRows.at("1").Odd, "<long enough to leave the small buffer>");
}

}  // namespace
