#pragma once
// Output and exit status of a shell command, for the tests that run our
// programs as a user would. The command's error stream goes with its
// output unless errors is false (then it is dropped).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

inline std::string RunCommand(const std::string& command, int* status, bool errors = true) {
  std::string out;
  FILE* p = popen((command + (errors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!p) {
    *status = -1;
    return out;
  }
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), static_cast<int>(buf.size()), p)) out += buf.data();
  const int rc = pclose(p);
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}
