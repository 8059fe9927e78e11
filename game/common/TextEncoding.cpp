#include "common/TextEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at text[i], or 0.
size_t Utf8SequenceAt(const std::string& text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;  // no overlong forms
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (size_t k = 2; k < len; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return len;
}

}  // namespace

bool TextEncoding::IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const size_t len = Utf8SequenceAt(text, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string TextEncoding::GbkToUtf8(const std::string& text) {
  // iconv descriptors keep state, so one shared descriptor is used under a lock.
  static std::mutex mutex;
  static iconv_t cd = iconv_open("UTF-8", "GB18030");
  std::lock_guard<std::mutex> lock(mutex);
  std::string out;
  out.reserve(text.size() * 3 / 2 + 4);
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (cd == reinterpret_cast<iconv_t>(-1)) {  // no converter on this system
      out += kReplacement;
      ++i;
      continue;
    }
    // One character at a time: two bytes (GBK), or four (GB18030).
    bool done = false;
    for (size_t len : {size_t{2}, size_t{4}}) {
      if (i + len > text.size()) break;
      char in[4], buf[8];
      text.copy(in, len, i);
      char* src = in;
      char* dst = buf;
      size_t left = len, room = sizeof buf;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1) && left == 0) {
        out.append(buf, static_cast<size_t>(dst - buf));
        i += len;
        done = true;
        break;
      }
    }
    if (!done) {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

std::string TextEncoding::ToUtf8(const std::string& text) { return IsUtf8(text) ? text : GbkToUtf8(text); }
