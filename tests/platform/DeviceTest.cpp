/*
 * Checks which URLs the shared Device agrees to open and which vibration times it passes on to its
 * handler.
 */
#include "platform/Device.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Device;

TEST(Device, OnlyWebAndMailUrlsOpen) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.org/game", true}, {"http://example.org", true}, {"mailto:team@example.org", true},
      {"file:///etc/passwd", false},      {"javascript:alert(1)", false}, {"https://", false},
      {"https://a b", false},             {"", false},                    {"https://a\nb", false},
  };
  for (const auto& c : cases) {
    // Empties LastUrl, so a refused URL must leave it empty instead of showing the one from the
    // case before.
    Device::Instance().Reset();
    EXPECT_EQ(Device::Instance().OpenUrl(c.url), c.ok) << c.url;
    EXPECT_EQ(Device::Instance().LastUrl(), c.ok ? c.url : "") << c.url;
  }
}

TEST(Device, VibrationNeedsAPositiveFiniteTimeAndReachesTheHandler) {
  auto& d = Device::Instance();
  d.Reset();
  float seen = 0;
  d.SetVibrateHandler([&](float s) { seen = s; });
  d.Vibrate(0.f);
  d.Vibrate(-1.f);
  // NaN compares false with everything, so a plain test for zero or less would let it through.
  d.Vibrate(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(d.VibrationCount(), 0);
  d.Vibrate(0.25f);
  EXPECT_EQ(d.VibrationCount(), 1);
  EXPECT_FLOAT_EQ(seen, 0.25f);
  d.Reset();
}
