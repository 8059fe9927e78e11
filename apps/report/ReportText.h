#pragma once
// Text forms the runner's reports and its --json lines share.
#include <string>

namespace ReportText {
// A JSON string literal (quotes, backslashes and control bytes escaped).
std::string Json(const std::string& s);
// `v` with `digits` decimals; a value that is not finite reads 0.
std::string Fixed(double v, int digits);
}  // namespace ReportText
