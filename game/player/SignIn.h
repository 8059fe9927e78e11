#pragma once
// The daily sign-in: at most one per UTC day, kept in the string store as the
// last nine dates ("SignInLastDates", oldest first, joined by " , ") and the
// number of sign-ins ever made ("SignInCount").
#include <string>

#include "common/Singleton.h"

class UserDataKv;

class SignIn {
 public:
  // Today's UTC date, "2015.01.09".
  static std::string GetTodayDateString();
  static std::string DateString(int64_t epochSeconds);

  // Today is signed; also while the clock stands before the latest sign-in
  // (set back), so turning it back never opens a day again.
  bool HasTodaySign();
  bool HasTodaySign(UserDataKv& kv);
  // Records today's sign-in and saves the store; a second one the same UTC
  // day, or one dated before the latest sign-in, changes nothing.
  void Sign();
  void Sign(UserDataKv& kv);
  // The same without saving; true when it changed the store (the caller
  // saves, together with what the sign-in gives).
  bool Record(UserDataKv& kv);

  // "2015.01.09" comes before "2015.01.10"; texts that are not dates never do.
  static bool IsDateBefore(const std::string& a, const std::string& b);
};
