#pragma once
// The game's data messages were written in GBK, and content tables may be
// too; the log, the terminal and the content tool speak UTF-8. These turn
// such text into UTF-8 before it is shown.
#include <string>

class TextEncoding {
 public:
  // Whether the bytes are well-formed UTF-8 (plain ASCII is).
  static bool IsUtf8(const std::string& text);
  // GBK (read as its superset GB18030) to UTF-8. Bytes that are not GBK
  // come out as U+FFFD, so the result is always UTF-8.
  static std::string GbkToUtf8(const std::string& text);
  // The text unchanged when it is UTF-8 already, else read as GBK.
  static std::string ToUtf8(const std::string& text);
};
