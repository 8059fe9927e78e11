#pragma once
// How a configuration table plugs into the ConfigLoader.
//
// A table is three small pieces:
//
//   1. The item, a plain record with one member per column (CiGeneral.h):
//        struct CiSprite { std::string Id; std::string FileName; Point Position; ... };
//      Member types pick the cell syntax (see CsvBind below).
//   2. The table: `using TableSprite = ConfigTable<CiSprite>;` (ConfigTable.h).
//   3. The converter, a column-binding table, and its registration (one line)
//      for the file it reads (CsvTableConvertGeneral.h/.cpp):
//        struct CsvTableConvertSprite {
//          static const CsvColumnTable<CiSprite>& Columns();
//          template <class Rows>  // the loader's CsvRowTable or a keyed table
//          static void Convert(const Rows& rows, TableSprite& out, const std::string& source = {}) {
//            Columns().Convert(rows, out, source);
//          }
//        };
//        const CsvColumnTable<CiSprite>& CsvTableConvertSprite::Columns() {
//          static const CsvColumnTable<CiSprite> columns{
//              CsvBind("Id", &CiSprite::Id),
//              CsvBind("FileName", &CiSprite::FileName),
//              CsvBind("Position", &CiSprite::Position),
//              CsvColumn<CiSprite>{"Odd", [](const std::string& cell, CiSprite& item) { ... }},
//          };
//          return columns;
//        }
//        QM_CONFIG_TABLE("config/sprite.csv", CsvTableConvertSprite, TableSprite);
//
// The loader reads each of its files in its fixed order (into the row model,
// CsvRowTable) and hands the rows to the converter registered for that file name; a file without a
// converter is kept as raw keyed rows (ConfigLoader::GetRawTable).
//
// Conversion rules: one item per keyed row, each bound column read from the
// cell of that name with the parser its member type names, the item stored
// under its "Id" (a later row with the same Id replaces the earlier item; the
// table is not cleared first). An empty cell gives the type's empty value (for
// bool: true). A column missing from the file leaves the member's default and
// is reported once per conversion through InformationBox ("<file>: missing
// column <name>"); extra columns in the file are ignored.
//
// Member types and the cell syntax they read (Parser):
//   std::string                  the cell as it stands
//   int / float / bool           ParseInt / ParseFloat / ParseBoolean
//   any {x, y} of floats         ParsePoint ("x,y")
//   any {width, height}          ParseSize ("w,h")
//   std::vector<std::string>     ParseVector, list "a,b,c"
//   std::vector<int>             ParseVector, ints
//   std::unordered_set<string>   ParseSet
//   unordered_map<string,string>                          ParseMap, "k,v" per line
//   unordered_map<string, vector<string>>                 ParseMap, "k,a,b" per line
//   unordered_map<string, vector<pair<string,string>>>    ParseMap, "k,a,b" per line
// Anything else: write a CsvColumn with its own reader lambda.
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/InformationBox.h"
#include "data/CsvRawGridDataConvert.h"
#include "data/CsvRowTable.h"
#include "data/Parser.h"

template <class Item>
struct CsvColumn {
  std::string name;
  std::function<void(const std::string& cell, Item& item)> read;
};

namespace csv_detail {
template <class T>
concept PointLike = requires(T t) {
  { t.x } -> std::convertible_to<float>;
  { t.y } -> std::convertible_to<float>;
};
template <class T>
concept SizeLike = requires(T t) {
  { t.width } -> std::convertible_to<float>;
  { t.height } -> std::convertible_to<float>;
};
template <class>
inline constexpr bool kUnsupported = false;

template <class Field>
void ReadCell(const std::string& cell, Field& field) {
  using StringList = std::vector<std::string>;
  using PairList = std::vector<std::pair<std::string, std::string>>;
  if constexpr (std::is_same_v<Field, std::string>) {
    field = cell;
  } else if constexpr (std::is_same_v<Field, int>) {
    Parser::ParseInt(cell, field);
  } else if constexpr (std::is_same_v<Field, float>) {
    Parser::ParseFloat(cell, field);
  } else if constexpr (std::is_same_v<Field, bool>) {
    Parser::ParseBoolean(cell, field);
  } else if constexpr (std::is_same_v<Field, StringList> || std::is_same_v<Field, std::vector<int>>) {
    field.clear();
    Parser::ParseVector(cell, field);
  } else if constexpr (std::is_same_v<Field, std::unordered_set<std::string>> ||
                       std::is_same_v<Field, std::unordered_map<std::string, std::string>> ||
                       std::is_same_v<Field, std::unordered_map<std::string, StringList>> ||
                       std::is_same_v<Field, std::unordered_map<std::string, PairList>>) {
    if constexpr (std::is_same_v<Field, std::unordered_set<std::string>>)
      Parser::ParseSet(cell, field);
    else
      Parser::ParseMap(cell, field);
  } else if constexpr (PointLike<Field>) {
    float x = static_cast<float>(field.x), y = static_cast<float>(field.y);
    Parser::ParsePoint(cell, x, y);
    field.x = x;
    field.y = y;
  } else if constexpr (SizeLike<Field>) {
    float w = static_cast<float>(field.width), h = static_cast<float>(field.height);
    Parser::ParseSize(cell, w, h);
    field.width = w;
    field.height = h;
  } else {
    static_assert(kUnsupported<Field>, "no cell syntax for this member type: give the column its own reader");
  }
}
}  // namespace csv_detail

// Binds a column to a member; the member's type picks the parser.
template <class Item, class Field>
CsvColumn<Item> CsvBind(std::string name, Field Item::*member) {
  return CsvColumn<Item>{std::move(name),
                         [member](const std::string& cell, Item& item) { csv_detail::ReadCell(cell, item.*member); }};
}

template <class Item>
class CsvColumnTable {
 public:
  CsvColumnTable(std::initializer_list<CsvColumn<Item>> columns) : columns_(columns) {}

  const std::vector<CsvColumn<Item>>& Columns() const { return columns_; }

  // One item from one keyed row; names of bound columns the row lacks are
  // appended to missing when given.
  Item Read(const CsvRow& row, std::vector<std::string>* missing = nullptr) const {
    Item item{};
    for (const auto& column : columns_) {
      auto it = row.find(column.name);
      if (it != row.end())
        column.read(it->second, item);
      else if (missing)
        missing->push_back(column.name);
    }
    return item;
  }

  // The same from the loader's row model: each column is bound to its
  // index once, then every record reads its cells by index.
  template <class Table>
  void Convert(const CsvRowTable& rows, Table& out, const std::string& source = {}) const {
    std::vector<int> at;
    at.reserve(columns_.size());
    for (const auto& column : columns_) {
      at.push_back(rows.FindColumn(column.name));
      if (at.back() < 0 && !rows.empty())
        InformationBox::Show((source.empty() ? std::string("table") : source) + ": missing column " + column.name);
    }
    std::string cell;  // one buffer for every cell handed to the readers
    for (size_t r = 0; r < rows.size(); ++r) {
      Item item{};
      for (size_t c = 0; c < columns_.size(); ++c) {
        if (at[c] < 0) continue;
        cell.assign(rows.Cell(r, static_cast<size_t>(at[c])));
        columns_[c].read(cell, item);
      }
      std::string id = item.Id;
      out.insert_or_assign(std::move(id), std::move(item));
    }
  }

  // Fills out (not cleared) from every row; source names the file in reports.
  template <class Table>
  void Convert(const CsvKeyedTable& rows, Table& out, const std::string& source = {}) const {
    std::vector<std::string> missing;
    std::unordered_set<std::string> reported;
    for (const auto& [key, row] : rows) {
      missing.clear();
      Item item = Read(row, &missing);
      for (auto& name : missing)
        if (reported.insert(name).second)
          InformationBox::Show((source.empty() ? std::string("table") : source) + ": missing column " + name);
      std::string id = item.Id;
      out.insert_or_assign(std::move(id), std::move(item));
    }
  }

 private:
  std::vector<CsvColumn<Item>> columns_;
};

// Converters registered by file name; the ConfigLoader looks them up. A
// table's converter takes the loader's row model; one registered with Add
// (tests, tools) takes the keyed form.
using ConfigConvertFn = std::function<void(const CsvKeyedTable& rows, const std::string& file)>;
using ConfigRowConvertFn = std::function<void(const CsvRowTable& rows, const std::string& file)>;

class ConfigConverterRegistry {
 public:
  // Replaces whatever the file had.
  static bool Add(const std::string& file, ConfigConvertFn convert);
  static bool Add(const std::string& file, ConfigConvertFn convert, ConfigRowConvertFn convertRows);
  static const ConfigConvertFn* Find(const std::string& file);
  // Null when the file's converter takes only the keyed form.
  static const ConfigRowConvertFn* FindRows(const std::string& file);
  static void Remove(const std::string& file);  // for tests
};

#define QM_CONFIG_CONCAT2(a, b) a##b
#define QM_CONFIG_CONCAT(a, b) QM_CONFIG_CONCAT2(a, b)
// Registers ConvertClass::Convert(rows, *TableClass::GetInstance(), file) for file,
// for both forms of rows.
#define QM_CONFIG_TABLE(file, ConvertClass, TableClass)                                          \
  static const bool QM_CONFIG_CONCAT(qmConfigTable_, __LINE__) = ConfigConverterRegistry::Add( \
      file,                                                                                     \
      [](const CsvKeyedTable& rows, const std::string& source) {                                \
        ConvertClass::Convert(rows, *TableClass::GetInstance(), source);                        \
      },                                                                                        \
      [](const CsvRowTable& rows, const std::string& source) {                                  \
        ConvertClass::Convert(rows, *TableClass::GetInstance(), source);                        \
      })
