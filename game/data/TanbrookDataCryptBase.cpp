#include "data/TanbrookDataCryptBase.h"

#include <cstring>
#include <mutex>
#include <utility>

namespace {

const char kSignatureText[] = "Tanbrook Encryption v2014.11.28";
constexpr size_t kSignatureLength = sizeof kSignatureText - 1;  // 31

// Cipher 1's two fixed bytes, the same in both directions: the sum base and
// the stream offset.
constexpr uint8_t kSumBase = 0x5A;
constexpr uint8_t kStreamOffset = 0x3D;

std::mutex& KeyMutex() {
  static std::mutex m;
  return m;
}
std::string& DefaultKey() {
  static std::string* key = new std::string("Quillmere-Container-Key-2014v2");
  return *key;
}

uint8_t KeySum(const std::string& key) { return static_cast<uint8_t>(TanbrookDataCryptBase::GetKeyInt(key)); }

// 16 bytes at a time through the compiler's vector extension (plain loops
// are not vectorised at -O2), the remainder byte by byte.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

inline Bytes16 Load(const uint8_t* p) {
  Bytes16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(uint8_t* p, Bytes16 v) { std::memcpy(p, &v, sizeof v); }
inline Bytes16 Splat(uint8_t x) {
  Bytes16 v = {};
  return v + x;
}
const Bytes16 kLanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

void XorAll(uint8_t* data, size_t n, uint8_t s) {
  const Bytes16 k = Splat(s);
  size_t i = 0;
  for (; i + 16 <= n; i += 16) Store(data + i, Load(data + i) ^ k);
  for (; i < n; ++i) data[i] ^= s;
}

void XorAccumulating(uint8_t* data, size_t n, uint8_t s) {
  // (S + i) mod 256 repeats every 256 bytes: build the period once.
  alignas(16) uint8_t period[256];
  for (int i = 0; i < 256; ++i) period[i] = static_cast<uint8_t>(s + i);
  size_t i = 0;
  for (; i + 256 <= n; i += 256)
    for (size_t j = 0; j < 256; j += 16) Store(data + i + j, Load(data + i + j) ^ Load(period + j));
  for (size_t j = 0; i + j < n; ++j) data[i + j] ^= period[j];
}

// Swaps (0, n-1), (2, n-5), (4, n-9), ... while left < right; its own inverse.
void SwapPairs(uint8_t* data, size_t n) {
  if (n < 2) return;
  size_t left = 0, right = n - 1;
  while (left < right) {
    std::swap(data[left], data[right]);
    left += 2;
    if (right < 4) break;
    right -= 4;
  }
}

// Steps (a), (c) and (d) of cipher 1 touch each byte on its own, so they run
// fused in one pass; the swap step (b) is a permutation, which commutes with
// the uniform XOR of (a). sign = +1 scrambles, -1 restores.
//
// Key stream: position p in the key, running value r, block counter c. For
// byte i the stream byte is key[p] + r + C (p wraps at the key length), then
// r += 1 + c, then c steps on when i is a multiple of 256 (1..256, then 1).
// Only r mod 256 matters, so r is kept in 8 bits.
template <int Sign>
void Tanbrook1Bytes(const std::string& key, uint8_t a, uint8_t* data, size_t n) {
  const size_t len = key.size();
  // The key repeated to cover one run of 256 bytes from any start position.
  std::string repeated;
  if (len > 0) {
    repeated.reserve(len + 256);
    while (repeated.size() < len + 256) repeated += key;
  }
  const uint8_t* rep = reinterpret_cast<const uint8_t*>(repeated.data());
  size_t p = 0;
  uint8_t r = 0;
  unsigned c = 0;
  size_t i = 0;
  while (i < n) {
    // A run of bytes with the same c: up to and including the next multiple
    // of 256 (c changes after that byte is done).
    size_t end = i == 0 ? 1 : std::min(n, ((i + 255) / 256) * 256 + 1);
    size_t count = end - i;
    const uint8_t step = static_cast<uint8_t>(1 + c);
    uint8_t* d = data + i;
    if (len == 0) {
      for (size_t j = 0; j < count; ++j) {
        uint8_t add = static_cast<uint8_t>(kStreamOffset + (((i + j) & 3) == 0 ? a : 0));
        if constexpr (Sign > 0)
          d[j] = static_cast<uint8_t>((d[j] ^ a) + add);
        else
          d[j] = static_cast<uint8_t>(d[j] - add) ^ a;
      }
    } else {
      const uint8_t* k = rep + p;
      size_t j = 0;
      if (count >= 16) {
        // Lane l of chunk j0 adds key[p + j0 + l] + r + (j0 + l) * step + C,
        // plus A when its position is a multiple of 4.
        Bytes16 laneStep = kLanes * step;
        Bytes16 addA = {};
        for (int l = 0; l < 16; ++l) addA[l] = ((i + l) & 3) == 0 ? a : 0;
        const Bytes16 base = laneStep + addA + static_cast<uint8_t>(r + kStreamOffset);
        const Bytes16 va = Splat(a);
        for (; j + 16 <= count; j += 16) {
          Bytes16 add = Load(k + j) + base + static_cast<uint8_t>(j * step);
          Bytes16 v = Load(d + j);
          if constexpr (Sign > 0)
            Store(d + j, (v ^ va) + add);
          else
            Store(d + j, (v - add) ^ va);
        }
      }
      for (; j < count; ++j) {
        uint8_t stream = static_cast<uint8_t>(k[j] + r + static_cast<uint8_t>(j * step) + kStreamOffset);
        uint8_t add = static_cast<uint8_t>(stream + (((i + j) & 3) == 0 ? a : 0));
        if constexpr (Sign > 0)
          d[j] = static_cast<uint8_t>((d[j] ^ a) + add);
        else
          d[j] = static_cast<uint8_t>(d[j] - add) ^ a;
      }
      p = (p + count) % len;
      r = static_cast<uint8_t>(r + count * step);
    }
    i = end;
    // The last byte of the run sits on a multiple of 256.
    c = c <= 255 ? c + 1 : 1;
  }
}

}  // namespace

TanbrookDataCryptBase::TanbrookDataCryptBase() : Key(GetDefaultKey()) {
  std::memset(Signature, 0, sizeof Signature);
  std::memcpy(Signature, kSignatureText, kSignatureLength);
}

int TanbrookDataCryptBase::GetKeyInt(const std::string& text) {
  int sum = 0;
  for (char ch : text) sum += static_cast<signed char>(ch);
  return sum;
}

bool TanbrookDataCryptBase::IsEncrypted(const std::string& bytes) {
  // The block read as a NUL-terminated text must equal the signature.
  return bytes.size() >= kSignatureSize && std::memcmp(bytes.data(), kSignatureText, kSignatureLength) == 0 &&
         bytes[kSignatureLength] == '\0';
}

const std::string& TanbrookDataCryptBase::NameTanbrook1() {
  static const std::string s = "Tanbrook\xCB\xE3\xB7\xA8" "1";
  return s;
}

const std::string& TanbrookDataCryptBase::NameSimpleXor() {
  static const std::string s = "\xBC\xF2\xB5\xA5\xD2\xEC\xBB\xF2";
  return s;
}

const std::string& TanbrookDataCryptBase::NameAccumulatingXor() {
  static const std::string s = "\xD2\xEC\xBB\xF2\xC0\xDB\xBC\xD3";
  return s;
}

TanbrookDataCryptBase::Cipher TanbrookDataCryptBase::CipherForName(const std::string& name) {
  if (name == NameTanbrook1()) return Cipher::Tanbrook1;
  if (name == NameSimpleXor()) return Cipher::SimpleXor;
  if (name == NameAccumulatingXor()) return Cipher::AccumulatingXor;
  return Cipher::None;
}

void TanbrookDataCryptBase::SetDefaultKey(const std::string& key) {
  std::lock_guard lock(KeyMutex());
  DefaultKey() = key;
}

std::string TanbrookDataCryptBase::GetDefaultKey() {
  std::lock_guard lock(KeyMutex());
  return DefaultKey();
}

void TanbrookDataCryptBase::Forward(Cipher cipher, const std::string& key, uint8_t* data, size_t n) {
  const uint8_t s = KeySum(key);
  switch (cipher) {
    case Cipher::SimpleXor:
      XorAll(data, n, s);
      break;
    case Cipher::AccumulatingXor:
      XorAccumulating(data, n, s);
      break;
    case Cipher::Tanbrook1:
      SwapPairs(data, n);
      Tanbrook1Bytes<+1>(key, static_cast<uint8_t>(kSumBase + s), data, n);
      break;
    case Cipher::None:
      break;
  }
}

void TanbrookDataCryptBase::Inverse(Cipher cipher, const std::string& key, uint8_t* data, size_t n) {
  const uint8_t s = KeySum(key);
  switch (cipher) {
    case Cipher::SimpleXor:
      XorAll(data, n, s);
      break;
    case Cipher::AccumulatingXor:
      XorAccumulating(data, n, s);
      break;
    case Cipher::Tanbrook1:
      Tanbrook1Bytes<-1>(key, static_cast<uint8_t>(kSumBase + s), data, n);
      SwapPairs(data, n);
      break;
    case Cipher::None:
      break;
  }
}
