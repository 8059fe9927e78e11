/*
 * Keeps the application's version name, empty until Init has fetched it from the host through
 * JavaMethodCall, and a fixed platform name.
 */
#include "services/AppInfo.h"

#include "services/JavaMethodCall.h"

struct AppInfo::Impl {
  std::string versionName;
  std::string platformName = "Android";
};

AppInfo::AppInfo() : impl_(std::make_unique<Impl>()) {}
// Impl is complete here, as deleting it through unique_ptr requires.
AppInfo::~AppInfo() = default;

void AppInfo::Init() {
  impl_->versionName = JavaMethodCall::CallStaticStringMethod("com/tanbrook/helper/AppInfoHelper", "GetVersionName");
}

const std::string& AppInfo::GetVersionName() const { return impl_->versionName; }
const std::string& AppInfo::GetPlatformName() const { return impl_->platformName; }
