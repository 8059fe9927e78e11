#pragma once
// What the host tells about the application: its version name for display.
#include <memory>
#include <string>

#include "common/Singleton.h"

class AppInfo {
 public:
  AppInfo();
  ~AppInfo();
  // Asks the host for the version name ("" when the host has none).
  void Init();
  const std::string& GetVersionName() const;
  const std::string& GetPlatformName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
