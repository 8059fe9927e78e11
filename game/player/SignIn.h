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

  bool HasTodaySign();
  bool HasTodaySign(UserDataKv& kv);
  // Records today's sign-in and saves the store; a second one the same UTC
  // day changes nothing.
  void Sign();
  void Sign(UserDataKv& kv);
};
