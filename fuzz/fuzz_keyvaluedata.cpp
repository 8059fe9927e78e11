// The key-value store's XML: any text loads safely, and whatever it loaded
// saves and loads back to the same store (doubles aside: they are written
// with six decimals).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/KeyValueData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  KeyValueData first;
  if (!first.FromXml(text)) return 0;
  first.DoubleMap.clear();
  KeyValueData second;
  if (!second.FromXml(first.ToXml())) std::abort();
  if (!(second == first)) std::abort();
  return 0;
}
