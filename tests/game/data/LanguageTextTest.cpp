/*
 * Checks the text lookup of Multilanguage, where a key and a language name give a text or the
 * caller's default. Workbooks built from strings cover the fallbacks, a second load on top of the
 * first, and damaged input that must leave earlier texts in place. The last two tests read the
 * content workbook: one looks for gaps in either language, the other for keys that the csv tables
 * name but the workbook lacks. Both point the shared FileUtils at the content directory and reset
 * it at the end.
 */
#include <gtest/gtest.h>

#include "data/Multilanguage.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {
std::string Row(std::initializer_list<const char*> cells) {
  std::string r = "<Row>";
  for (const char* c : cells) r += std::string("<Cell><Data ss:Type=\"String\">") + c + "</Data></Cell>";
  return r + "</Row>";
}
// The texts are read from the sheet named Language, so passing another name gives a workbook in
// which they can't be found.
std::string Book(const std::string& rows, const char* sheet = "Language") {
  return std::string("<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                     "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"") +
         sheet + "\"><Table>" + rows + "</Table></Worksheet></Workbook>";
}
// The Note column and the column with an empty name are not reported as languages. The row for
// Only ends before the Chinese column.
const std::string kBook = Book(Row({"FieldOrientation=Landscape"}) + Row({"texts"}) +
                               Row({"Key", "Note", "English", "Chinese", ""}) +
                               Row({"Start", "title", "Start", "开始"}) + Row({"Only", "", "Only English"}));
}  // namespace

TEST(MultilanguageTest, LooksUpTheCurrentLanguageWithFallbacks) {
  Multilanguage m;
  ASSERT_TRUE(m.LoadFromExcelXmlText(kBook));
  EXPECT_EQ(m.GetLoadedLanguageNames(), (std::vector<std::string>{"English", "Chinese"}));
  struct Case {
    const char* language;
    const char* key;
    const char* expect;
  } cases[] = {
      {"English", "Start", "Start"},
      {"Chinese", "Start", "开始"},
      {"Chinese", "Only", ""},          // the cell is there, empty
      {"English", "Missing", "dflt"},   // no such key
      {"French", "Start", "dflt"},      // no such column
      {"", "Start", "dflt"},            // no language chosen yet
      {"Note", "Start", "title"},       // any named column answers
  };
  // The default stands in for a missing key or column, not for an empty text: Only has no Chinese
  // text but its column exists, so the result is empty and not "dflt". One object serves all
  // cases, so each SetLanguage call replaces the language of the case before.
  for (const auto& c : cases) {
    m.SetLanguage(c.language);
    EXPECT_EQ(m.GetString(c.key, "dflt"), c.expect) << c.language << " " << c.key;
  }
}

TEST(MultilanguageTest, ASecondLoadAddsWithoutRepeatingLanguages) {
  Multilanguage m;
  ASSERT_TRUE(m.LoadFromExcelXmlText(kBook));
  ASSERT_TRUE(m.LoadFromExcelXmlText(Book(Row({"FieldOrientation=Landscape"}) + Row({}) +
                                          Row({"Key", "Note", "English", "German"}) +
                                          Row({"Start", "", "Go"}) + Row({"New", "", "New"}))));
  // German goes to the end and English is not listed twice. For Start the English text becomes
  // "Go", while the Chinese one, absent from the second workbook, stays.
  EXPECT_EQ(m.GetLoadedLanguageNames(), (std::vector<std::string>{"English", "Chinese", "German"}));
  EXPECT_EQ(m.GetStringIn("English", "Start", "?"), "Go");
  EXPECT_EQ(m.GetStringIn("Chinese", "Start", "?"), "开始");
  EXPECT_EQ(m.GetStringIn("English", "New", "?"), "New");
}

TEST(MultilanguageTest, ShortOrMissingSheetsAreErrorsAndChangeNothing) {
  struct Case {
    const char* what;
    std::string book;
  } cases[] = {
      {"two rows", Book(Row({"FieldOrientation=Landscape"}) + Row({"x"}))},
      {"no rows", Book("")},
      {"no Language sheet", Book(Row({"FieldOrientation=Landscape"}) + Row({}) + Row({"Key", "", "English"}), "Other")},
      {"no marker", Book(Row({"Key"}) + Row({}) + Row({"Key", "", "English"}) + Row({"Start", "", "Start"}))},
      {"damaged XML", "<Workbook>"},
  };
  for (const auto& c : cases) {
    Multilanguage m;
    // A good workbook goes in first, so that the checks below can tell whether the failed load
    // removed or changed anything.
    ASSERT_TRUE(m.LoadFromExcelXmlText(kBook));
    engine::LogCapture log;
    EXPECT_FALSE(m.LoadFromExcelXmlText(c.book)) << c.what;
    EXPECT_FALSE(log.messages("data").empty()) << c.what;
    EXPECT_EQ(m.GetLoadedLanguageNames().size(), 2u) << c.what;
    EXPECT_EQ(m.GetStringIn("Chinese", "Start", "?"), "开始") << c.what;
  }
}

TEST(MultilanguageTest, ContentWorkbookHasEnglishAndChineseForEveryKey) {
  engine::FileUtils::getInstance()->reset();
  engine::FileUtils::getInstance()->setContentRoot(QM_CONTENT_DIR);
  Multilanguage m;
  ASSERT_TRUE(m.LoadFromExcelXml("language/language.xml"));
  EXPECT_EQ(m.GetLoadedLanguageNames(), (std::vector<std::string>{"English", "Chinese"}));
  auto keys = m.GetKeys();
  // Keeps the test from passing on a workbook that yields few keys or none, where the loop would
  // check next to nothing.
  EXPECT_GT(keys.size(), 20u);
  for (const auto& k : keys) {
    if (k.empty()) continue;
    // With an empty default, a missing key, a missing column and an empty cell all fail this check
    // alike.
    EXPECT_NE(m.GetStringIn("English", k, ""), "") << k;
    EXPECT_NE(m.GetStringIn("Chinese", k, ""), "") << k;
  }
  engine::FileUtils::getInstance()->reset();
}

#include <filesystem>

#include "data/Csv.h"

// Every text key the sample tables name has its texts in the workbook: the
// columns whose type row says "text key", and the Level titles and
// descriptions.
TEST(MultilanguageTest, ContentWorkbookCoversTheTablesTextKeys) {
  engine::FileUtils::getInstance()->reset();
  engine::FileUtils::getInstance()->setContentRoot(QM_CONTENT_DIR);
  Multilanguage m;
  ASSERT_TRUE(m.LoadFromExcelXml("language/language.xml"));
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QM_CONTENT_DIR) + "/config")) {
    if (entry.path().extension() != ".csv") continue;
    Csv csv;
    ASSERT_TRUE(csv.Load(entry.path().string())) << entry.path();
    const auto& g = csv.GetGrid();
    // Rows 0 to 2 hold the marker, the column types and the column names, and data starts at row
    // 3. Grids that are shorter or laid out differently are passed over.
    if (g.size() < 3 || g[0].empty() || g[0][0] != "FieldOrientation=Landscape") continue;
    bool level = entry.path().filename() == "level.csv";
    // The type row and the name row can differ in length, so the column index is held within both.
    for (size_t c = 0; c < g[1].size() && c < g[2].size(); ++c) {
      // In level.csv the two columns are picked by name, whatever their type row says.
      bool keyed = g[1][c] == "text key" || (level && (g[2][c] == "Name" || g[2][c] == "Description"));
      if (!keyed) continue;
      for (size_t r = 3; r < g.size(); ++r) {
        // Rows may be shorter than the header, and an empty cell names no key.
        if (c >= g[r].size() || g[r][c].empty()) continue;
        ++checked;
        EXPECT_TRUE(m.HasKey(g[r][c])) << entry.path().filename() << " " << g[2][c] << " " << g[r][c];
      }
    }
  }
  // Fails when hardly any keys were looked at, for example because the tables no longer match the
  // filters above.
  EXPECT_GT(checked, 30);
  engine::FileUtils::getInstance()->reset();
}
