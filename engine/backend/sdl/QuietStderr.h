#pragma once
// While alive, what the process writes to its error stream goes nowhere.
// The sound and video libraries under SDL print their start-up complaints
// there themselves (ALSA without a card, a missing Wayland socket); the
// reason that matters comes back through SDL_GetError instead. With
// QM_LOG_VERBOSE set nothing is hidden.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

class QuietStderr {
 public:
  QuietStderr() {
    if (std::getenv("QM_LOG_VERBOSE") != nullptr) return;
    std::fflush(stderr);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
      ::close(saved_);
      saved_ = -1;
    }
    ::close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace engine
