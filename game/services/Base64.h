#pragma once
// RFC 4648 base64 with the standard alphabet and "=" padding.
#include <cstddef>
#include <string>

class Base64 {
 public:
  Base64();

  // Writes the encoding and a terminating NUL into `out`; `outLength` holds
  // the buffer's size on entry and the encoded length (without the NUL) on
  // return. False, with nothing written, when the buffer is too small.
  bool Encode(const unsigned char* bytes, size_t length, char* out, size_t* outLength) const;
  void Encode(const unsigned char* bytes, size_t length, std::string& out) const;
  std::string Encode(const std::string& bytes) const;

  // False when the length is not a multiple of 4, a character is not of the
  // alphabet, padding stands anywhere but at the end, or the buffer (size in
  // `outLength` on entry) is too small. On success `outLength` is the
  // decoded length.
  bool Decode(const char* text, size_t length, unsigned char* out, size_t* outLength) const;
  bool Decode(const std::string& text, std::string& out) const;

  static size_t EncodedLength(size_t length) { return (length + 2) / 3 * 4; }

 private:
  static const char* Alphabet();
  signed char reverse_[256];
};
