#pragma once
// Which font file to open for the font a text command names. The content
// names logical fonts ("studio/common/fonts/english.ttf", ".../chinese.ttf",
// ".../defualt.ttf") that are never shipped; they resolve to fonts installed
// on the machine, with settings to point elsewhere.
#include <functional>
#include <string>

namespace engine {

struct FontSettings {
  std::string latinFile;  // QM_FONT_LATIN: a font file for Latin text
  std::string cjkFile;    // QM_FONT_CJK: a font file with CJK glyphs
  std::string fontDir;    // --font-dir: a folder searched before the system fonts
};

// QM_FONT_LATIN / QM_FONT_CJK from the environment, plus the folder flag.
FontSettings fontSettingsFromEnvironment(const std::string& fontDir);

// True when the text holds a character from the CJK blocks (or any other
// character beyond Latin, Greek and Cyrillic that a Latin font lacks).
bool needsCjkFont(const std::string& utf8);

// The file to open, or "" when no candidate exists. `exists` tests a path
// (injectable for tests). A file the command names that exists is used as
// it is, unless the text needs CJK glyphs and the file is a logical name.
std::string resolveFontFile(const std::string& requested, const std::string& text, const FontSettings& settings,
                            const std::function<bool(const std::string&)>& exists);

// The same with the real file system.
std::string resolveFontFile(const std::string& requested, const std::string& text, const FontSettings& settings);

// The Debian packages' files (fonts-dejavu-core, fonts-wqy-microhei).
inline constexpr const char* kSystemLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kSystemCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace engine
