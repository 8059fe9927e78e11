// The container: decrypting any bytes is safe, and every cipher restores what
// it scrambled. The first byte picks the cipher, the next few the key.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/TanbrookDataDecryption.h"
#include "data/TanbrookDataEncryption.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string names[] = {TanbrookDataCryptBase::NameTanbrook1(), TanbrookDataCryptBase::NameSimpleXor(),
                               TanbrookDataCryptBase::NameAccumulatingXor(), "unknown"};
  size_t pick = size ? data[0] % 4 : 0;
  std::string key = bytes.substr(size ? 1 : 0, size > 1 ? data[1] % 16 : 0);

  TanbrookDataDecryption d;
  d.SetKey(key);
  d.AlgorithmName = names[pick];
  std::string out;
  bool ok = d.Decrypt(bytes, out);
  if (ok && (pick == 3 || out.size() + 64 != bytes.size())) std::abort();

  TanbrookDataEncryption e;
  e.SetKey(key);
  e.AlgorithmName = names[pick];
  std::string container;
  if (e.Encrypt(bytes, container) != (pick != 3)) std::abort();
  if (pick != 3) {
    if (!TanbrookDataCryptBase::IsEncrypted(container)) std::abort();
    std::string back;
    if (!bytes.empty() && (!d.Decrypt(container, back) || back != bytes)) std::abort();
  }
  return 0;
}
