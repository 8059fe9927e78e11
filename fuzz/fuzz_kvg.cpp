// Property-group texts never fail; every group returned is complete.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/KeyValueGroupParser.h"
#include "data/NodeUserDataHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto groups = KeyValueGroupParser::Parse(text);
  for (const auto& g : groups)
    if (g.Values.empty()) std::abort();  // a group closes only after a pair
  KeyValueGroup first = NodeUserDataHelper::GetKvg(text);
  if (groups.empty() != first.Empty()) std::abort();
  return 0;
}
