/*
 * Fills the process-wide host method table with handlers that append their method name to a list,
 * so a test can check which ad calls were made and in what order. HasVideo is answered from a flag
 * the test can change at any time and is not recorded. The handlers keep a pointer to this object,
 * which is why it cannot be copied and why its destructor empties the table.
 */
#pragma once
// Records the host calls the game makes, by method name.
#include <string>
#include <vector>

#include "platform/DesktopHost.h"
#include "platform/HostMethods.h"

struct HostFake {
  std::vector<std::string> calls;
  bool hasVideo = true;

  HostFake() {
    auto& h = platform::HostMethods::Instance();
    h.Clear();
    // The name list ends with a null pointer, not a count.
    for (const char* const* m = platform::DesktopAdMethodNames(); *m; ++m) {
      std::string name = *m;
      h.RegisterVoid(platform::kAdClass, name, [this, name] { calls.push_back(name); });
    }
    h.RegisterVoid(platform::kAdClass, "PlayVideo", [this] { calls.push_back("PlayVideo"); });
    h.RegisterBool(platform::kAdClass, "HasVideo", [this] { return hasVideo; });
  }
  ~HostFake() { platform::HostMethods::Instance().Clear(); }
  HostFake(const HostFake&) = delete;
  HostFake& operator=(const HostFake&) = delete;
};
