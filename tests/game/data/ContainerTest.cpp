#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "data/FileAccess.h"
#include "data/TanbrookDataDecryption.h"
#include "data/TanbrookDataEncryption.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

using Cipher = TanbrookDataCryptBase::Cipher;

const std::string kSignature("Tanbrook Encryption v2014.11.28\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",
                             64);

struct Named {
  const char* label;
  const std::string& (*name)();
};
const Named kCiphers[] = {
    {"Tanbrook1", &TanbrookDataCryptBase::NameTanbrook1},
    {"SimpleXor", &TanbrookDataCryptBase::NameSimpleXor},
    {"AccumulatingXor", &TanbrookDataCryptBase::NameAccumulatingXor},
};

std::string Payload(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return s;
}

std::string Encrypt(const std::string& name, const std::string& key, const std::string& payload) {
  TanbrookDataEncryption e;
  e.SetKey(key);
  e.AlgorithmName = name;
  std::string out;
  EXPECT_TRUE(e.Encrypt(payload, out));
  return out;
}

// The payload part of a container, as unsigned bytes.
std::vector<int> Scrambled(const std::string& container) {
  std::vector<int> v;
  for (size_t i = 64; i < container.size(); ++i) v.push_back(static_cast<unsigned char>(container[i]));
  return v;
}

TEST(Container, NamesAreTheGbkBytes) {
  EXPECT_EQ(TanbrookDataCryptBase::NameTanbrook1(), "Tanbrook\xCB\xE3\xB7\xA8" "1");
  EXPECT_EQ(TanbrookDataCryptBase::NameSimpleXor(), "\xBC\xF2\xB5\xA5\xD2\xEC\xBB\xF2");
  EXPECT_EQ(TanbrookDataCryptBase::NameAccumulatingXor(), "\xD2\xEC\xBB\xF2\xC0\xDB\xBC\xD3");
  EXPECT_EQ(TanbrookDataCryptBase::CipherForName("Tanbrook1"), Cipher::None);
}

TEST(Container, KeySumAddsSignedBytes) {
  EXPECT_EQ(TanbrookDataCryptBase::GetKeyInt(""), 0);
  EXPECT_EQ(TanbrookDataCryptBase::GetKeyInt("ab"), 0x61 + 0x62);
  EXPECT_EQ(TanbrookDataCryptBase::GetKeyInt("\xFF\x01"), 0);
  EXPECT_EQ(TanbrookDataCryptBase::GetKeyInt("\x80"), -128);
}

TEST(Container, IsEncryptedReadsTheBlockAsText) {
  EXPECT_TRUE(TanbrookDataCryptBase::IsEncrypted(kSignature));
  EXPECT_TRUE(TanbrookDataCryptBase::IsEncrypted(kSignature + "x"));
  std::string junkAfterNul = kSignature;
  junkAfterNul[40] = 'z';  // after the terminating NUL: still the same text
  EXPECT_TRUE(TanbrookDataCryptBase::IsEncrypted(junkAfterNul));
  std::string longer = kSignature;
  longer[31] = '!';  // the text goes on past the signature
  EXPECT_FALSE(TanbrookDataCryptBase::IsEncrypted(longer));
  EXPECT_FALSE(TanbrookDataCryptBase::IsEncrypted(kSignature.substr(0, 63)));
  EXPECT_FALSE(TanbrookDataCryptBase::IsEncrypted("FieldOrientation=Landscape"));
}

TEST(Container, DecryptRejectsWhatIsNotAContainerWithPayload) {
  TanbrookDataDecryption d;
  d.AlgorithmName = TanbrookDataCryptBase::NameSimpleXor();
  const std::string inputs[] = {"", "plain,csv\n", kSignature, std::string(100, 'a')};
  for (const auto& in : inputs) {
    std::string out = "untouched";
    EXPECT_FALSE(d.Decrypt(in, out));
    EXPECT_EQ(out, "untouched");
  }
  std::string out;
  EXPECT_TRUE(d.Decrypt(kSignature + "\x01", out));
  EXPECT_EQ(out.size(), 1u);
}

TEST(Container, UnknownAlgorithmNameFailsBothWays) {
  std::string container = Encrypt(TanbrookDataCryptBase::NameSimpleXor(), "k", "payload");
  for (const std::string name : {"", "simple xor", "Tanbrook1"}) {
    TanbrookDataDecryption d;
    d.AlgorithmName = name;
    std::string out = "untouched";
    EXPECT_FALSE(d.Decrypt(container, out));
    EXPECT_EQ(out, "untouched");
    TanbrookDataEncryption e;
    e.AlgorithmName = name;
    EXPECT_FALSE(e.Encrypt("payload", out));
    EXPECT_EQ(out, "untouched");
  }
}

TEST(Container, EachCipherRoundTripsAtEveryLength) {
  const size_t lengths[] = {1, 2, 5, 255, 256, 257, 70000};
  const std::string keys[] = {"ZX5081624937", "", "k", "\xB2\xE2\xCA\xD4 key"};
  for (const auto& cipher : kCiphers) {
    for (size_t n : lengths) {
      for (const auto& key : keys) {
        std::string payload = Payload(n);
        std::string container = Encrypt(cipher.name(), key, payload);
        ASSERT_EQ(container.size(), n + 64);
        EXPECT_EQ(container.substr(0, 64), kSignature);
        bool identity = cipher.name() == TanbrookDataCryptBase::NameSimpleXor() &&
                        static_cast<uint8_t>(TanbrookDataCryptBase::GetKeyInt(key)) == 0;
        if (n >= 5 && !identity) {
          EXPECT_TRUE(container.substr(64) != payload) << cipher.label << " " << n;
        }
        TanbrookDataDecryption d;
        d.SetKey(key);
        d.AlgorithmName = cipher.name();
        std::string out;
        ASSERT_TRUE(d.Decrypt(container, out)) << cipher.label << " " << n;
        EXPECT_TRUE(out == payload) << cipher.label << " length " << n << " key " << key;
      }
    }
  }
}

TEST(Container, EmptyPayloadEncryptsToTheBareSignature) {
  for (const auto& cipher : kCiphers) EXPECT_EQ(Encrypt(cipher.name(), "k", ""), kSignature);
}

// Worked out by hand from the cipher rules, key "ab": S = 0x61 + 0x62 = 0xC3.
TEST(Container, KnownAnswerSimpleXor) {
  EXPECT_EQ(Scrambled(Encrypt(TanbrookDataCryptBase::NameSimpleXor(), "ab", "AB\xC3")),
            (std::vector<int>{0x41 ^ 0xC3, 0x42 ^ 0xC3, 0x00}));
}

TEST(Container, KnownAnswerAccumulatingXor) {
  // byte i ^ (S + i): the key byte climbs with the position and wraps at 256.
  std::string payload(258, '\0');
  auto v = Scrambled(Encrypt(TanbrookDataCryptBase::NameAccumulatingXor(), "ab", payload));
  EXPECT_EQ(v[0], 0xC3);
  EXPECT_EQ(v[1], 0xC4);
  EXPECT_EQ(v[0x3C], 0xFF);
  EXPECT_EQ(v[0x3D], 0x00);
  EXPECT_EQ(v[256], 0xC3);
  EXPECT_EQ(v[257], 0xC4);
}

TEST(Container, KnownAnswerTanbrook1) {
  // Key "ab", A = 0x5A + 0xC3 = 0x1D, stream offset C = 0x3D, payload 00 01 02:
  //  (a) xor A        1D 1C 1F
  //  (b) swap (0,2)   1F 1C 1D
  //  (c) +A at 0      3C 1C 1D
  //  (d) + stream     stream 0 = 'a' + r0 + C = 9E  (r: 0 -> 1, c: 0 -> 1)
  //                   stream 1 = 'b' + 1 + C  = A0  (r -> 3)
  //                   stream 2 = 'a' + 3 + C  = A1
  //                   DA BC BE
  EXPECT_EQ(Scrambled(Encrypt(TanbrookDataCryptBase::NameTanbrook1(), "ab", std::string("\x00\x01\x02", 3))),
            (std::vector<int>{0xDA, 0xBC, 0xBE}));
  // Empty key: S = 0, A = 0x5A, every stream byte is C. Payload 00 x 6:
  //  (a) 5A x 6; (b) swaps (0,5) and (2,1)? no: left 2 > right 1 stops; bytes
  //  are equal anyway; (c) +5A at 0 and 4: B4 5A 5A 5A B4 5A; (d) +3D each.
  EXPECT_EQ(Scrambled(Encrypt(TanbrookDataCryptBase::NameTanbrook1(), "", std::string(6, '\0'))),
            (std::vector<int>{0xF1, 0x97, 0x97, 0x97, 0xF1, 0x97}));
}

TEST(Container, KnownAnswerTanbrook1SwapOrder) {
  // Empty key, payload 00 01 .. 0A (n = 11): swaps (0,10), (2,6); 4 > 2 stops.
  std::string payload;
  for (int i = 0; i < 11; ++i) payload.push_back(static_cast<char>(i));
  std::vector<int> expected;
  const int swapped[] = {10, 1, 6, 3, 4, 5, 2, 7, 8, 9, 0};
  for (int i = 0; i < 11; ++i) expected.push_back(((swapped[i] ^ 0x5A) + (i % 4 == 0 ? 0x5A : 0) + 0x3D) & 0xFF);
  EXPECT_EQ(Scrambled(Encrypt(TanbrookDataCryptBase::NameTanbrook1(), "", payload)), expected);
}

// The key stream written out literally, byte by byte, to pin the order of its
// updates (key position, running value, block counter) across many blocks.
std::vector<uint8_t> LiteralStream(const std::string& key, size_t n) {
  std::vector<uint8_t> out;
  size_t p = 0;
  long long r = 0, c = 0;
  for (size_t i = 0; i < n; ++i) {
    if (key.empty()) {
      out.push_back(0x3D);
    } else {
      if (p == key.size()) p = 0;
      out.push_back(static_cast<uint8_t>(static_cast<unsigned char>(key[p]) + r + 0x3D));
      ++p;
    }
    r = r + 1 + c;
    if (i % 256 == 0) c = c <= 255 ? c + 1 : 1;
  }
  return out;
}

TEST(Container, Tanbrook1StreamMatchesTheLiteralRuleOverManyBlocks) {
  // With A's steps removed (zero payload after XOR and a key giving A = 0 is
  // not possible in general), compare the scrambled bytes with the literal
  // rule applied step by step.
  const std::string key = "ZX5081624937";
  const size_t n = 256 * 258 + 7;  // past the counter's wrap
  std::string payload = Payload(n);
  uint8_t a = static_cast<uint8_t>(0x5A + TanbrookDataCryptBase::GetKeyInt(key));
  std::vector<uint8_t> expected(payload.begin(), payload.end());
  for (auto& b : expected) b ^= a;
  for (size_t left = 0, right = n - 1; left < right; left += 2, right -= 4) std::swap(expected[left], expected[right]);
  for (size_t i = 0; i < n; i += 4) expected[i] = static_cast<uint8_t>(expected[i] + a);
  auto stream = LiteralStream(key, n);
  for (size_t i = 0; i < n; ++i) expected[i] = static_cast<uint8_t>(expected[i] + stream[i]);
  std::string container = Encrypt(TanbrookDataCryptBase::NameTanbrook1(), key, payload);
  ASSERT_EQ(container.size(), n + 64);
  EXPECT_EQ(std::vector<uint8_t>(container.begin() + 64, container.end()), expected);
}

TEST(Container, DefaultKeyIsASetting) {
  std::string before = TanbrookDataCryptBase::GetDefaultKey();
  EXPECT_EQ(before.size(), 30u);
  TanbrookDataCryptBase::SetDefaultKey("other");
  EXPECT_EQ(TanbrookDataDecryption().Key, "other");
  TanbrookDataCryptBase::SetDefaultKey(before);
  EXPECT_EQ(TanbrookDataEncryption().Key, before);
}

TEST(FileAccess, WritesAtomicallyAndReportsFailure) {
  auto dir = std::filesystem::temp_directory_path() / ("qm_data_fa_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "f.bin").string();
  std::string data("a\0b", 3);
  ASSERT_TRUE(FileAccess::WriteToFile(path, data.data(), data.size()));
  std::string back;
  ASSERT_TRUE(FileAccess::ReadAll(path, back));
  EXPECT_EQ(back, data);

  engine::LogCapture log;
  engine::setAtomicWriteFailAfter(1);
  EXPECT_FALSE(FileAccess::WriteToFile(path, "zzzz", 4));
  engine::setAtomicWriteFailAfter(-1);
  ASSERT_TRUE(FileAccess::ReadAll(path, back));
  EXPECT_EQ(back, data);  // the old file stays

  EXPECT_FALSE(FileAccess::WriteToFile((dir / "no/such/dir/f").string(), "x", 1));
  back = "untouched";
  EXPECT_FALSE(FileAccess::ReadAll((dir / "missing").string(), back));
  EXPECT_EQ(back, "untouched");
  std::filesystem::remove_all(dir);
}

}  // namespace
