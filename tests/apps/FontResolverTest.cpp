// The logical fonts the layouts name resolve to fonts on the machine.
#ifdef QM_HAVE_SDL
#include "sdl/FontResolver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using engine::FontSettings;
using engine::resolveFontFile;

struct Disk {
  std::set<std::string> files;
  bool operator()(const std::string& p) const { return files.count(p) > 0; }
};

const std::string kLatin = engine::kSystemLatinFont;
const std::string kCjk = engine::kSystemCjkFont;

TEST(FontResolverTest, DetectsTextThatNeedsCjkGlyphs) {
  struct Case {
    const char* text;
    bool cjk;
  } cases[] = {
      {"Level 12", false},          {"Ünïcödé Ελλάδα Москва", false}, {"", false},
      {"关卡 1", true},             {"ひらがな", true},                  {"한국어", true},
      {"full\xEF\xBC\x81width", true},  // U+FF01
      {"\xE4\xB8", false},            // a cut-off sequence is no glyph
  };
  for (const auto& c : cases) EXPECT_EQ(engine::needsCjkFont(c.text), c.cjk) << c.text;
}

TEST(FontResolverTest, LogicalNamesResolveToTheSystemFonts) {
  Disk disk{{kLatin, kCjk}};
  FontSettings none;
  struct Case {
    const char* requested;
    const char* text;
    const std::string& expected;
  } cases[] = {
      {"/content/studio/common/fonts/english.ttf", "Start", kLatin},
      {"studio/common/fonts/defualt.ttf", "Start", kLatin},
      {"", "Start", kLatin},
      {"studio/common/fonts/chinese.ttf", "Start", kCjk},
      // Chinese text in an English font still shows its glyphs.
      {"studio/common/fonts/english.ttf", "开始", kCjk},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveFontFile(c.requested, c.text, none, disk), c.expected) << c.requested;
}

TEST(FontResolverTest, SettingsComeBeforeTheSystemFonts) {
  Disk disk{{kLatin, kCjk, "/my/latin.ttf", "/my/cjk.otf", "/fonts/english.ttf", "/fonts/wqy-microhei.ttc"}};
  FontSettings env;
  env.latinFile = "/my/latin.ttf";
  env.cjkFile = "/my/cjk.otf";
  EXPECT_EQ(resolveFontFile("english.ttf", "A", env, disk), "/my/latin.ttf");
  EXPECT_EQ(resolveFontFile("chinese.ttf", "A", env, disk), "/my/cjk.otf");

  FontSettings dir;
  dir.fontDir = "/fonts";
  EXPECT_EQ(resolveFontFile("studio/common/fonts/english.ttf", "A", dir, disk), "/fonts/english.ttf");
  EXPECT_EQ(resolveFontFile("studio/common/fonts/chinese.ttf", "A", dir, disk), "/fonts/wqy-microhei.ttc");

  // A setting that names a missing file is skipped, not fatal.
  FontSettings gone;
  gone.latinFile = "/nowhere.ttf";
  EXPECT_EQ(resolveFontFile("english.ttf", "A", gone, disk), kLatin);
}

TEST(FontResolverTest, RealFontFilesAreUsedAndMissingFontsFallBack) {
  FontSettings none;
  Disk disk{{kCjk, "/content/fonts/title.ttf"}};
  EXPECT_EQ(resolveFontFile("/content/fonts/title.ttf", "A", none, disk), "/content/fonts/title.ttf");
  // No Latin font installed: the CJK font draws Latin text too.
  EXPECT_EQ(resolveFontFile("english.ttf", "A", none, disk), kCjk);
  // Nothing at all: empty, and the backend falls back to its estimate.
  EXPECT_EQ(resolveFontFile("english.ttf", "A", none, Disk{}), "");
}

}  // namespace
#endif
