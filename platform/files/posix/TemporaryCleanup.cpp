#include "platform/files/posix/TemporaryCleanup.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace temporary_cleanup {

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// What the handler reads: fixed storage, a path published only once it is complete. A handful of
// places is plenty: a program writes one file at a time, or a few on different threads.
struct Place {
  char path[PATH_MAX];
  std::atomic<bool> used;
};
std::array<Place, 8> places;
static_assert(std::atomic<bool>::is_always_lock_free, "the handler reads the flags");

std::mutex mutex;  // guards the rest, which only ordinary code touches
int registered = 0;
std::array<struct sigaction, kSignals.size()> previous;
std::array<bool, kSignals.size()> installed{};

// Only async-signal-safe calls. SA_RESETHAND has put back the default action and SA_NODEFER lets
// the raised signal act at once, so the process ends as the signal's default would end it.
void RemoveTemporariesAndEnd(int signal) {
  for (const Place& place : places) {
    if (place.used.load()) unlink(place.path);
  }
  raise(signal);
}

// The lists change with the signals blocked on this thread, so that its own handler never meets
// them half changed.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) sigaddset(&set, signal);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t old_;
};

void InstallWhereDefault() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    installed[i] = sigaction(kSignals[i], nullptr, &previous[i]) == 0 && previous[i].sa_handler == SIG_DFL &&
                   sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

// A handler that the program set meanwhile stays.
void RestoreWhereStillOurs() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction current {};
    if (installed[i] && sigaction(kSignals[i], nullptr, &current) == 0 &&
        current.sa_handler == RemoveTemporariesAndEnd) {
      sigaction(kSignals[i], &previous[i], nullptr);
    }
    installed[i] = false;
  }
}

}  // namespace

bool Register(const std::string& path) {
  if (path.size() >= PATH_MAX) return false;
  const SignalsBlocked blocked;
  const std::lock_guard lock(mutex);
  for (Place& place : places) {
    if (place.used.load()) continue;
    std::memcpy(place.path, path.c_str(), path.size() + 1);
    place.used.store(true);
    if (registered++ == 0) InstallWhereDefault();
    return true;
  }
  return false;
}

void Forget(const std::string& path) {
  const SignalsBlocked blocked;
  const std::lock_guard lock(mutex);
  for (Place& place : places) {
    if (!place.used.load() || path != place.path) continue;
    place.used.store(false);
    if (--registered == 0) RestoreWhereStillOurs();
    return;
  }
}

}  // namespace temporary_cleanup
