/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls of onSignal_ on FLTK's event loop. The signal
 * handler only writes one byte to a non-blocking pipe, and FLTK's watch on the pipe's read end
 * calls onSignal_ once for each byte read. The constructor installs the handlers and keeps the
 * ones they replace; the destructor puts those back before closing the pipe.
 */
#include "platform/app/TerminationSignals.h"

#include <FL/Fl.H>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};
// Read by the handler, so it is a sig_atomic_t; -1 while no instance is alive.
volatile sig_atomic_t writeFd = -1;
struct sigaction previous[kSignals.size()];

void NoteSignal(int) {
  // write() may set errno, and the interrupted code must still see its own value.
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe already holds a wake-up: losing this byte loses nothing.
  [[maybe_unused]] const ssize_t written = write(writeFd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

TTerminationSignals::TTerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
  source_ = fds[0];
  writeFd = fds[1];
  Fl::add_fd(
      fds[0], FL_READ,
      [](int fd, void* self) {
        char bytes[64];
        ssize_t count = 0;
        // Reads until the pipe is empty; the non-blocking read then returns -1 and ends the loop.
        while ((count = read(fd, bytes, sizeof bytes)) > 0) {
          // One call per byte: two signals that arrive before this runs give two calls.
          for (ssize_t i = 0; i < count; ++i) static_cast<TTerminationSignals*>(self)->onSignal_();
        }
      },
      this);
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls restart instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous[i]);
}

TTerminationSignals::~TTerminationSignals() {
  // The old handlers go back first, so no signal writes to the pipe while it is being closed.
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
  const int readFd = static_cast<int>(source_);
  Fl::remove_fd(readFd);
  close(readFd);
  close(writeFd);
  writeFd = -1;
}
