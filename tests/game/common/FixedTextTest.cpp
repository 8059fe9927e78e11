/*
 * Compares FixedText::Append with snprintf, first on awkward floats and then on whole numbers from
 * -300 to 300.
 */
#include "common/FixedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

// The keys of cells and edges must read exactly as printf's "%f" wrote them.
TEST(FixedText, WritesWhatPrintfWrites) {
  // Negative zero keeps its sign, 1e-7 prints as 0.000000, and 16777217 has no exact float and is
  // stored as 16777216.
  const float values[] = {0.f,    -0.f,   1.f,   -1.f,  7.f,          -12.f,         8.f,
                          123.f,  2.5f,   -0.5f, 1e-7f, 999999999.f,  1e9f,          -1e9f,
                          4e9f,   1e20f,  16777217.f,   std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::nanf("")};
  for (float v : values) {
    std::string text;
    FixedText::Append(text, v);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%f", static_cast<double>(v));
    EXPECT_EQ(text, expected) << expected;
  }
  // The leading x shows that Append adds to the text instead of replacing it.
  for (int v = -300; v <= 300; ++v) {
    std::string text = "x";
    FixedText::Append(text, static_cast<float>(v));
    char expected[64];
    std::snprintf(expected, sizeof expected, "x%f", static_cast<double>(v));
    ASSERT_EQ(text, expected);
  }
}
