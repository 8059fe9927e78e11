/*
 * Records at most one sign-in per calendar day in the key-value store, as a short list of recent
 * dates and a running count. The check and the recording share the same test, which also refuses a
 * day earlier than a recorded one, so setting the clock back earns no second sign-in. Recording
 * changes only the store in memory; Sign saves it afterwards.
 */
#include "player/SignIn.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/GameClock.h"
#include "player/SaveTextHelper.h"
#include "player/UserDataKv.h"

namespace {

constexpr const char* kDates = "SignInLastDates";
constexpr const char* kCount = "SignInCount";
constexpr const char* kSeparator = " , ";
constexpr size_t kKeptDates = 9;

std::vector<std::string> SplitDates(const std::string& text) {
  std::vector<std::string> dates;
  const std::string sep = kSeparator;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(sep, start);
    if (pos == std::string::npos) {
      if (start < text.size()) dates.push_back(text.substr(start));
      break;
    }
    dates.push_back(text.substr(start, pos - start));
    start = pos + sep.size();
  }
  return dates;
}

bool Contains(const std::vector<std::string>& dates, const std::string& date) {
  return std::find(dates.begin(), dates.end(), date) != dates.end();
}

bool ParseDate(const std::string& text, long long& year, int& month, int& day) {
  char tail = 0;
  // The extra %c catches trailing text: "2024.01.05x" converts four fields instead of three and is
  // rejected.
  return std::sscanf(text.c_str(), "%lld.%d.%d%c", &year, &month, &day, &tail) == 3;
}

// Today lies before one of the recorded dates: the clock was set back.
bool BeforeLatest(const std::vector<std::string>& dates, const std::string& today) {
  for (const std::string& d : dates)
    if (SignIn::IsDateBefore(today, d)) return true;
  return false;
}

}  // namespace

std::string SignIn::DateString(int64_t epochSeconds) {
  std::tm t = GameClock::UtcTime(epochSeconds);
  char buf[48];
  // tm counts years from 1900 and months from 0, so 124, 0 and 5 give "2024.01.05".
  std::snprintf(buf, sizeof buf, "%d.%.2d.%.2d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return buf;
}

std::string SignIn::GetTodayDateString() { return DateString(GameClock::Now()); }

bool SignIn::HasTodaySign() { return HasTodaySign(*Singleton<UserDataKv>::GetInstance()); }

bool SignIn::IsDateBefore(const std::string& a, const std::string& b) {
  long long ya = 0, yb = 0;
  int ma = 0, mb = 0, da = 0, db = 0;
  // A date that cannot be parsed is before nothing and after nothing, so a broken entry in the
  // list does not block signing.
  if (!ParseDate(a, ya, ma, da) || !ParseDate(b, yb, mb, db)) return false;
  if (ya != yb) return ya < yb;
  if (ma != mb) return ma < mb;
  return da < db;
}

bool SignIn::HasTodaySign(UserDataKv& kv) {
  const std::vector<std::string> dates = SplitDates(kv.GetVal(kDates));
  const std::string today = GetTodayDateString();
  // With "2024.01.05" recorded, a clock showing 2024.01.04 also counts as signed.
  return Contains(dates, today) || BeforeLatest(dates, today);
}

void SignIn::Sign() { Sign(*Singleton<UserDataKv>::GetInstance()); }

void SignIn::Sign(UserDataKv& kv) {
  // Saved only when something was recorded; a caller of Record has to save the store itself.
  if (Record(kv)) kv.Save();
}

bool SignIn::Record(UserDataKv& kv) {
  const std::string today = GetTodayDateString();
  std::vector<std::string> dates = SplitDates(kv.GetVal(kDates));
  if (Contains(dates, today) || BeforeLatest(dates, today)) return false;
  dates.push_back(today);
  // Drops from the front, where the oldest entries are: a tenth date pushes out the first.
  if (dates.size() > kKeptDates) dates.erase(dates.begin(), dates.end() - kKeptDates);
  std::string joined;
  for (size_t i = 0; i < dates.size(); ++i) joined += (i ? kSeparator : "") + dates[i];
  // Widened before adding, so a count already at INT_MAX does not overflow; the clamp below then
  // holds it there.
  const int64_t count = static_cast<int64_t>(SaveTextHelper::ToInt(kv.GetVal(kCount).c_str())) + 1;
  kv.Insert(kDates, joined);
  kv.Insert(kCount, std::to_string(SaveTextHelper::ClampToInt(count)));
  return true;
}
