/*
 * Turns bytes into base64 text and back, three bytes to four characters at a time. The constructor
 * inverts the alphabet into reverse_, which decoding then reads; after that an object has no
 * changing state. The pointer versions do the work in the caller's buffers, and the std::string
 * versions size a buffer, call them and cut the result to the reported length.
 */
#include "services/Base64.h"

#include <cstring>

const char* Base64::Alphabet() { return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="; }

Base64::Base64() {
  std::memset(reverse_, -1, sizeof(reverse_));
  const char* a = Alphabet();
  // Stops before the "=" at index 64, so padding and bytes outside the alphabet keep -1.
  for (int i = 0; i < 64; ++i) reverse_[static_cast<unsigned char>(a[i])] = static_cast<signed char>(i);
}

bool Base64::Encode(const unsigned char* bytes, size_t length, char* out, size_t* outLength) const {
  if (!outLength) return false;
  size_t need = EncodedLength(length);
  if (!out || *outLength < need + 1) return false;
  const char* a = Alphabet();
  size_t o = 0;
  for (size_t i = 0; i < length; i += 3) {
    // Missing bytes count as zero bits: the single byte 0x4D gives v = 0x4D0000, indexes 19 and
    // 16, and so "TQ==".
    unsigned v = static_cast<unsigned>(bytes[i]) << 16;
    if (i + 1 < length) v |= static_cast<unsigned>(bytes[i + 1]) << 8;
    if (i + 2 < length) v |= bytes[i + 2];
    out[o++] = a[(v >> 18) & 63];
    out[o++] = a[(v >> 12) & 63];
    out[o++] = i + 1 < length ? a[(v >> 6) & 63] : '=';
    out[o++] = i + 2 < length ? a[v & 63] : '=';
  }
  out[o] = '\0';
  *outLength = o;
  return true;
}

void Base64::Encode(const unsigned char* bytes, size_t length, std::string& out) const {
  size_t size = EncodedLength(length) + 1;
  out.assign(size, '\0');
  Encode(bytes, length, out.data(), &size);
  out.resize(size);
}

std::string Base64::Encode(const std::string& bytes) const {
  std::string out;
  Encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
  return out;
}

// Groups before a bad one are already in `out` when this returns false, while `outLength` is then
// unchanged.
bool Base64::Decode(const char* text, size_t length, unsigned char* out, size_t* outLength) const {
  if (!outLength || length % 4 != 0 || (length && !text)) return false;
  size_t pad = 0;
  if (length >= 4) {
    if (text[length - 1] == '=') ++pad;
    if (text[length - 2] == '=') ++pad;
  }
  // "TQ==" has pad 2, so 4 / 4 * 3 - 2 = 1 byte is needed.
  size_t need = length / 4 * 3 - pad;
  if (need && (!out || *outLength < need)) return false;
  size_t o = 0;
  for (size_t i = 0; i < length; i += 4) {
    unsigned v = 0;
    for (size_t k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      bool padding = c == '=';
      // "=" only in the last one or two places of the last group.
      if (padding && !(i + 4 == length && k >= 4 - pad)) return false;
      int d = padding ? 0 : reverse_[c];
      if (d < 0 || d == 64) return false;
      v = (v << 6) | static_cast<unsigned>(d);
    }
    unsigned char group[3] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v)};
    size_t n = i + 4 == length ? 3 - pad : 3;
    for (size_t k = 0; k < n; ++k) out[o++] = group[k];
  }
  *outLength = o;
  return true;
}

bool Base64::Decode(const std::string& text, std::string& out) const {
  size_t size = text.size() / 4 * 3 + 1;
  // Decoding into a local buffer leaves `out` untouched on failure.
  std::string buffer(size, '\0');
  if (!Decode(text.data(), text.size(), reinterpret_cast<unsigned char*>(buffer.data()), &size)) return false;
  buffer.resize(size);
  out = std::move(buffer);
  return true;
}
