#pragma once
// A stopwatch of processor time, for timing loading steps in the log.
#include <string>

class ElapsedTime {
 public:
  ElapsedTime();
  void Start();
  // Milliseconds since the start.
  float GetElapsed() const;
  // The milliseconds as "%.3f".
  std::string GetElapsedString() const;

 private:
  double start_ = 0.0;  // processor seconds
};
