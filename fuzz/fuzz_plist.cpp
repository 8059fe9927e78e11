// Particle descriptions are content files: a damaged plist must give an empty
// or partial map, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::setLogSink([](const engine::LogLine&) {}), true);
  (void)quiet;
  engine::ValueMap map = engine::plistDataToValueMap(std::string(reinterpret_cast<const char*>(data), size));
  (void)map.size();
  return 0;
}
