// App information, vibration and the analytics facade.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/Analytics.h"
#include "platform/DesktopHost.h"
#include "platform/Device.h"
#include "platform/HostMethods.h"
#include "services/AppInfo.h"
#include "services/StatisticalUmeng.h"
#include "services/Vibration.h"

// The version is read from the host method table during Init, not when it is asked for. The same
// object is therefore initialised twice: with an empty table it must give an empty name, and after
// registration the host's value. The table is shared, so it is cleared before and after.
TEST(AppInfoTest, VersionComesFromTheHostAndIsEmptyWithoutIt) {
  platform::HostMethods::Instance().Clear();
  AppInfo info;
  info.Init();
  EXPECT_EQ(info.GetVersionName(), "");
  platform::DesktopHostSettings settings;
  settings.versionName = QM_VERSION;
  platform::RegisterDesktopHostMethods(settings);
  info.Init();
  EXPECT_EQ(info.GetVersionName(), QM_VERSION);
  EXPECT_EQ(info.GetPlatformName(), "Android");
  platform::HostMethods::Instance().Clear();
}

TEST(VibrationTest, OnlyWhenEnabled) {
  platform::Device::Instance().Reset();
  Vibration v;
  EXPECT_TRUE(v.IsEnabled());
  // The two durations differ, so a count of one together with 0.2 s proves that the disabled
  // request never reached the device.
  v.Vibrate(0.2f);
  v.SetEnabled(false);
  v.Vibrate(0.3f);
  EXPECT_EQ(platform::Device::Instance().VibrationCount(), 1);
  EXPECT_FLOAT_EQ(platform::Device::Instance().LastVibrationSeconds(), 0.2f);
  platform::Device::Instance().Reset();
}

// The key is static and shared by the whole process, so the default has to be put back at the end
// or later tests would start with the changed one.
TEST(StatisticalUmengTest, AppKeyIsASettingWithAValidDefault) {
  EXPECT_TRUE(platform::Analytics::IsValidAppKey(StatisticalUmeng::DefaultAppKey()));
  EXPECT_EQ(StatisticalUmeng::GetAppKey(), StatisticalUmeng::DefaultAppKey());
  StatisticalUmeng::SetAppKey("00000000000000000000000a");
  EXPECT_EQ(StatisticalUmeng::GetAppKey(), "00000000000000000000000a");
  StatisticalUmeng::SetAppKey(StatisticalUmeng::DefaultAppKey());
}
