#include "sdl/FontResolver.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace engine {

namespace {

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Names the layouts use for fonts the game never ships (the misspelt
// "defualt" is what the files say).
bool isLogicalName(const std::string& base) {
  std::string b = lower(base);
  return b == "english.ttf" || b == "chinese.ttf" || b == "defualt.ttf" || b == "default.ttf";
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

FontSettings fontSettingsFromEnvironment(const std::string& fontDir) {
  FontSettings s;
  if (const char* v = std::getenv("QM_FONT_LATIN")) s.latinFile = v;
  if (const char* v = std::getenv("QM_FONT_CJK")) s.cjkFile = v;
  s.fontDir = fontDir;
  return s;
}

bool needsCjkFont(const std::string& utf8) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t n = utf8.size();
  for (size_t i = 0; i < n;) {
    unsigned c = p[i];
    unsigned cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else { ++i; continue; }  // stray continuation byte
    if (i + len > n) break;
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p[i + k] & 0x3F);
    i += len;
    // Latin, Greek, Cyrillic and general punctuation are in DejaVu; the CJK
    // blocks, kana, hangul and full-width forms are not.
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000)
      return true;
  }
  return false;
}

std::string resolveFontFile(const std::string& requested, const std::string& text, const FontSettings& settings,
                            const std::function<bool(const std::string&)>& exists) {
  std::string base = baseName(requested);
  bool logical = isLogicalName(base);
  bool cjk = needsCjkFont(text) || lower(base) == "chinese.ttf";
  if (!requested.empty() && !logical && exists(requested)) return requested;

  std::vector<std::string> latin, wide;
  if (!settings.latinFile.empty()) latin.push_back(settings.latinFile);
  if (!settings.cjkFile.empty()) wide.push_back(settings.cjkFile);
  if (!settings.fontDir.empty()) {
    // The logical name itself first, so a folder of chosen fonts can hold
    // english.ttf / chinese.ttf; then the system fonts' names.
    if (!base.empty()) (cjk ? wide : latin).push_back(joinPath(settings.fontDir, base));
    latin.push_back(joinPath(settings.fontDir, "DejaVuSans.ttf"));
    wide.push_back(joinPath(settings.fontDir, "wqy-microhei.ttc"));
  }
  latin.push_back(kSystemLatinFont);
  wide.push_back(kSystemCjkFont);

  // A CJK font also draws Latin text, so it is the fallback for both.
  std::vector<std::string> order = cjk ? wide : latin;
  if (!cjk) order.insert(order.end(), wide.begin(), wide.end());
  for (const auto& candidate : order)
    if (exists(candidate)) return candidate;
  return "";
}

std::string resolveFontFile(const std::string& requested, const std::string& text, const FontSettings& settings) {
  return resolveFontFile(requested, text, settings, fileExists);
}

}  // namespace engine
