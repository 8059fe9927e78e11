#pragma once
// The data container: a 64-byte signature block ("Tanbrook Encryption
// v2014.11.28" padded with zero bytes) followed by the payload scrambled by
// one of three byte ciphers, picked by name and driven by a text key.
// Algorithm names are compared byte for byte in their GBK form.
#include <cstddef>
#include <cstdint>
#include <string>

class TanbrookDataCryptBase {
 public:
  enum class Cipher { None = 0, Tanbrook1 = 1, SimpleXor = 2, AccumulatingXor = 3 };

  static constexpr size_t kSignatureSize = 64;

  TanbrookDataCryptBase();

  std::string Key;            // starts as the default key (a setting)
  std::string AlgorithmName;  // empty: no cipher chosen
  unsigned char Signature[kSignatureSize];

  void SetKey(const std::string& key) { Key = key; }
  // Sum of the bytes taken as signed 8-bit values.
  static int GetKeyInt(const std::string& text);
  static bool IsEncrypted(const std::string& bytes);

  // The names in their stored (GBK) form.
  static const std::string& NameTanbrook1();
  static const std::string& NameSimpleXor();
  static const std::string& NameAccumulatingXor();
  static Cipher CipherForName(const std::string& name);

  // The key every new object starts with; a setting so that nothing secret
  // lives in code paths. Thread-safe.
  static void SetDefaultKey(const std::string& key);
  static std::string GetDefaultKey();

  // The cipher transforms on a payload in place (positions counted from the
  // payload's first byte). Forward scrambles, inverse restores.
  static void Forward(Cipher cipher, const std::string& key, uint8_t* data, size_t n);
  static void Inverse(Cipher cipher, const std::string& key, uint8_t* data, size_t n);
};
