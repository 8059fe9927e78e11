// The row model gives what the grid and the keyed table give, for every
// layout rule and syntax error, and the converters read the same items
// from it as from the keyed table.
#include "data/CsvRowTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Csv.h"
#include "data/CsvRawGridDataConvert.h"
#include "data/CsvScan.h"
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

void ExpectSameAsGrid(const std::string& text, CsvRowTable& rows, const std::string& what) {
  Csv csv;
  const bool gridOk = csv.Parse(text);
  CsvKeyedTable keyed;
  const bool marked = CsvRawGridDataConvert::ToTableWithKey(csv.GetGrid(), keyed);
  EXPECT_EQ(rows.Parse(text), gridOk) << what;
  EXPECT_EQ(rows.GetError(), csv.GetError()) << what;
  EXPECT_EQ(rows.GetErrorRow(), csv.GetErrorRow()) << what;
  EXPECT_EQ(rows.HasMarker(), marked) << what;
  EXPECT_EQ(rows.ToKeyed(), keyed) << what;
  for (const auto& [key, row] : keyed) {
    const int record = rows.FindRecord(key);
    ASSERT_GE(record, 0) << what << " " << key;
    for (const auto& [name, cell] : row) {
      const int column = rows.FindColumn(name);
      ASSERT_GE(column, 0) << what << " " << name;
      EXPECT_EQ(rows.Cell(static_cast<size_t>(record), static_cast<size_t>(column)), cell) << what;
    }
  }
  EXPECT_EQ(rows.FindRecord("no such key"), -1);
  EXPECT_EQ(rows.FindColumn("no such column"), -1);
}

TEST(CsvRowTable, GivesTheKeyedTableAndErrorsOfTheGrid) {
  for (const Case& c : Cases()) {
    CsvRowTable rows;
    ExpectSameAsGrid(c.text, rows, c.what);
  }
}

// Tables of many rows, so the quick scan meets every kind of cell at every
// place in its 64-byte blocks and hands odd rows (doubled quotes, quotes
// inside plain cells, long quoted cells, short and long lines, repeated
// keys) to the exact reader and takes over again; some end in an error far
// into the file.
TEST(CsvRowTable, LongTablesOfMixedCellsGiveWhatTheGridGives) {
  const std::vector<std::string> cells = {
      "Red",  "", "\"a,b\"", "\"Idle,stand\r\nRun,run\"", "\"\"", "\"say \"\"hi\"\"\"", "x\"y", "0.75",
      "\"\n\"", std::string(70, 'w'), "\"" + std::string(150, 'q') + ",\r\n\"", "TRUE"};
  const std::vector<std::string> troubles = {"\n", "\r", "\"open", "\"a\"b", "\r\r\n"};
  uint32_t x = 12345;
  auto next = [&](uint32_t bound) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % bound;
  };
  for (int t = 0; t < 60; ++t) {
    const bool crlf = t % 2 == 0;
    const char* end = crlf ? "\r\n" : "\n";
    std::string text = std::string("FieldOrientation=Landscape") + end + "note,," + end + "Id,A,B,C,D,E" + end;
    const int rowCount = 20 + static_cast<int>(next(200));
    for (int r = 0; r < rowCount; ++r) {
      text += "K" + std::to_string(next(t % 3 == 0 ? 30 : 100000));
      const uint32_t width = next(9);
      for (uint32_t c = 0; c < width; ++c) text += "," + cells[next(static_cast<uint32_t>(cells.size()))];
      text += end;
    }
    if (t % 5 == 4) text.insert(text.size() - next(static_cast<uint32_t>(text.size() / 2)), troubles[next(5)]);
    if (t % 7 == 6) text.resize(text.size() - 1 - next(3));  // no line end, or half a CR LF
    CsvRowTable rows;
    ExpectSameAsGrid(text, rows, "table " + std::to_string(t));
  }
}

// Long runs of rows the quick scan keeps to itself (no doubled quotes, no
// quotes inside plain cells): records keyed a window at a time, short rows
// widened in place among the rows after them, long ones cut, repeated keys
// written over earlier records, empty lines and rows cut off at the end.
TEST(CsvRowTable, LongRunsOfPlainRowsGiveWhatTheGridGives) {
  const std::vector<std::string> cells = {"Red", "", "\"a,b\"", "\"Idle,stand\r\nRun,run\"", "\"\"", "0.75",
                                          "\"\n\"", std::string(61, 'w'), "\"" + std::string(63, 'q') + "\"", "TRUE"};
  uint32_t x = 777;
  auto next = [&](uint32_t bound) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % bound;
  };
  for (int t = 0; t < 40; ++t) {
    const bool crlf = t % 2 == 0;
    const char* end = crlf ? "\r\n" : "\n";
    std::string text = std::string("FieldOrientation=Landscape") + end + "note,," + end + "Id,A,B,C,D,E" + end;
    const int rowCount = 100 + static_cast<int>(next(400));
    // Mostly full rows, some short or long ones; some tables repeat keys.
    const uint32_t odds = 1 + static_cast<uint32_t>(t % 4) * 3;
    for (int r = 0; r < rowCount; ++r) {
      text += "K" + std::to_string(next(t % 3 == 0 ? 50 : 100000));
      const uint32_t width = next(odds) == 0 ? next(9) : 5;
      for (uint32_t c = 0; c < width; ++c) text += "," + cells[next(static_cast<uint32_t>(cells.size()))];
      text += end;
      if (t % 5 == 4 && r == rowCount / 2) text += end;  // an empty line
    }
    if (t % 7 == 6) text.resize(text.size() - 1 - next(3));
    CsvRowTable rows;
    ExpectSameAsGrid(text, rows, "plain table " + std::to_string(t));
  }
}

// A table parsed into again gives what a fresh one gives, whatever it held.
TEST(CsvRowTable, ParsingIntoAUsedTableGivesWhatAFreshOneGives) {
  std::string big = "FieldOrientation=Landscape\nx\nId,A,B\n";
  for (int r = 0; r < 2000; ++r) big += std::to_string(r) + ",\"v" + std::to_string(r) + "\",w\n";
  const std::vector<std::string> texts = {big, Cases()[0].text, Cases()[5].text, Cases()[10].text, big,
                                          Cases()[8].text, "", big};
  CsvRowTable used;
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string bytes = texts[i];
    EXPECT_EQ(used.Parse(std::move(bytes)), CsvRowTable().Parse(texts[i])) << i;
    CsvRowTable fresh;
    fresh.Parse(texts[i]);
    EXPECT_EQ(used.ToKeyed(), fresh.ToKeyed()) << i;
    EXPECT_EQ(used.GetError(), fresh.GetError()) << i;
    EXPECT_EQ(used.GetErrorRow(), fresh.GetErrorRow()) << i;
    ExpectSameAsGrid(texts[i], used, "text " + std::to_string(i));
  }
}

// Every byte classifier this machine runs marks the same bytes as the
// portable one.
TEST(CsvRowTable, ByteClassifiersAgree) {
  std::string bytes(64 * 40, '\0');
  uint32_t x = 99;
  const char special[] = {',', '\r', '\n', '"', 'a', '\0', '\x2c' + 0x80 - 0x100, '\xff'};
  for (char& c : bytes) {
    x = x * 1664525u + 1013904223u;
    c = (x >> 28) < 8 ? special[(x >> 28)] : static_cast<char>(x >> 20);
  }
  const size_t blocks = bytes.size() / 64;
  const auto all = csv_scan::Classifiers();
  ASSERT_FALSE(all.empty());
  std::vector<csv_scan::Bits> want(blocks), got(blocks);
  all.front().classify(bytes.data(), blocks, want.data());
  for (size_t b = 0; b < blocks; ++b) {
    for (int k = 0; k < 64; ++k) {
      const char c = bytes[b * 64 + static_cast<size_t>(k)];
      ASSERT_EQ((want[b].commas >> k) & 1, c == ',' ? 1u : 0u);
      ASSERT_EQ((want[b].quotes >> k) & 1, c == '"' ? 1u : 0u);
    }
  }
  for (const auto& c : all) {
    c.classify(bytes.data(), blocks, got.data());
    for (size_t b = 0; b < blocks; ++b) {
      EXPECT_EQ(got[b].commas, want[b].commas) << c.name << " " << b;
      EXPECT_EQ(got[b].crs, want[b].crs) << c.name << " " << b;
      EXPECT_EQ(got[b].lfs, want[b].lfs) << c.name << " " << b;
      EXPECT_EQ(got[b].quotes, want[b].quotes) << c.name << " " << b;
    }
  }
}

// Every data-row scanner this machine runs reads what the portable one
// does: the same cells, row ends, stopping block and state, on blocks of
// 64 cells, of 32 row ends, CR LFs and quoted cells across block edges,
// odd bytes (a stray quote, an empty line, a lone CR) anywhere, and runs
// of blocks of every length (the wide one takes eight at a time).
TEST(CsvRowTable, DataScannersAgree) {
  std::vector<std::string> texts = {std::string(64 * 3, ','), [] {
                                      std::string t;
                                      while (t.size() < 64 * 3) t += "a\n";
                                      return t;
                                    }()};
  // Rows whose CR LF, quoted cell or stray quote falls across the edge of
  // eight blocks (where the wide scanner's lanes carry over).
  auto across = [](size_t at, const std::string& middle) {
    std::string t = "K1,";
    t += std::string(at - t.size(), 'v') + middle + ",w\r\nK2,z\r\n";
    t.resize(64 * 10, 'y');
    return t;
  };
  texts.push_back(across(64 * 8 - 1, "\r\n"));
  texts.push_back(across(64 * 8 - 3, ",\"q,\r\n\"\"r\""));
  texts.push_back(across(64 * 8 - 1, ",\"q\""));
  texts.push_back(across(64 * 8, "\"q\""));
  texts.push_back(across(64 * 8 - 1, "\n\n"));
  // The wide scanner lists the cells of 64 blocks at a time: runs longer
  // than that, with a CR LF and a quoted cell across the edge.
  auto batches = [](size_t at, const std::string& middle) {
    std::string t;
    for (int r = 0; t.size() + 40 < at; ++r) t += "K" + std::to_string(r) + ",\"a,b\",,0.75,x\r\n";
    t += std::string(at - t.size(), 'v') + middle + ",w\r\nK,z\n";
    while (t.size() < 64 * 150) t += "Q,\"\",r\r\n";
    t.resize(64 * 150);
    return t;
  };
  texts.push_back(batches(64 * 64 - 1, "\r\n"));
  texts.push_back(batches(64 * 64 - 2, ",\"q,\r\nr\""));
  const std::vector<std::string> cells = {"Red", "", "\"a,b\"", "\"Idle,stand\r\nRun,run\"", "0.75",
                                          std::string(61, 'w'), "\"" + std::string(63, 'q') + "\"", "\"\"",
                                          "x\"y", "\"a\"\"b\""};
  uint32_t x = 31337;
  auto next = [&](uint32_t bound) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % bound;
  };
  for (int t = 0; t < 120; ++t) {
    std::string text;
    const char* end = t % 2 == 0 ? "\r\n" : "\n";
    const size_t size = 64 * (1 + next(20)) - next(2) * next(64);
    // Mostly plain rows; every fourth table has its odd bytes.
    const uint32_t kinds = t % 4 == 3 ? static_cast<uint32_t>(cells.size()) : 7;
    while (text.size() < size) {
      text += "K" + std::to_string(next(1000));
      for (uint32_t c = next(12); c > 0; --c) text += "," + cells[next(kinds)];
      text += end;
      if (t % 4 == 3 && next(30) == 0) text += next(2) ? "\n" : "\r";
    }
    text.resize(size);
    texts.push_back(text);
  }
  const auto all = csv_scan::DataScanners();
  ASSERT_FALSE(all.empty());
  for (size_t t = 0; t < texts.size(); ++t) {
    std::string padded = texts[t];
    padded.resize((padded.size() + 63) / 64 * 64);
    const size_t blocks = padded.size() / 64;
    std::vector<csv_scan::Bits> bits(blocks);
    csv_scan::Classifiers().front().classify(padded.data(), blocks, bits.data());
    for (size_t count = 1; count <= blocks; count += 1 + count / 4) {
      const csv_scan::DataBlocks in{bits.data(), count, 0, t % 3 == 0 ? 0u : 1u, t % 5 == 0 ? 1u : 0u};
      std::vector<csv_scan::Cell> want(64 * count + 64), got(want.size());
      std::vector<uint32_t> wantEnds(64 * count + 16), gotEnds(wantEnds.size());
      csv_scan::DataState wantState{};
      size_t wantPending = 2;
      const csv_scan::DataRead read = all.front().scan(in, wantState, want.data(), 5, wantEnds.data(), wantPending);
      for (const auto& s : all) {
        const std::string what = std::string(s.name) + " text " + std::to_string(t) + " blocks " + std::to_string(count);
        csv_scan::DataState state{};
        size_t pending = 2;
        const csv_scan::DataRead r = s.scan(in, state, got.data(), 5, gotEnds.data(), pending);
        ASSERT_EQ(r.blocks, read.blocks) << what;
        ASSERT_EQ(r.cells, read.cells) << what;
        ASSERT_EQ(r.odd, read.odd) << what;
        ASSERT_EQ(pending, wantPending) << what;
        EXPECT_EQ(state.cell, wantState.cell) << what;
        EXPECT_EQ(state.rowStart, wantState.rowStart) << what;
        if (!read.odd) {
          EXPECT_EQ(state.carry.inside, wantState.carry.inside) << what;
          EXPECT_EQ(state.carry.cellStart, wantState.carry.cellStart) << what;
          EXPECT_EQ(state.carry.crCarry, wantState.carry.crCarry) << what;
          EXPECT_EQ(state.carry.closingCarry, wantState.carry.closingCarry) << what;
          EXPECT_EQ(state.carry.lfCarry, wantState.carry.lfCarry) << what;
        }
        for (size_t k = 0; k < read.cells; ++k) {
          ASSERT_EQ(got[k].offset, want[k].offset) << what << " cell " << k;
          ASSERT_EQ(got[k].length, want[k].length) << what << " cell " << k;
        }
        for (size_t k = 2; k < wantPending; ++k) ASSERT_EQ(gotEnds[k], wantEnds[k]) << what << " end " << k;
      }
    }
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
