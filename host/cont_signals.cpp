#include "host/cont_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <initializer_list>

namespace host {
namespace {

volatile std::sig_atomic_t signal_arrived = 0;
int wake_pipe[2] = {-1, -1};

// The first signal is acted on within a fraction of this; a signal that
// finds the first still waiting after it means the host is stuck in a
// window system or sound server call. Kept in nanoseconds of the monotonic
// clock: whole seconds would let a second signal 1.2 s after the first
// count as "within a second" whenever both fall into neighbouring seconds.
constexpr int64_t kStuckNs = 1'000'000'000;
int64_t first_signal_ns = 0;

// clock_gettime is async-signal-safe; the clock never steps backwards.
int64_t MonotonicNs() {
  struct timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Only async-signal-safe steps: a flag and one byte down the pipe (full
// or not, it is readable). A signal that finds the host stuck ends the
// process at once, as it would without our handler; signals that merely
// come close together end it through the program. The files are safe
// either way: a close never saves, and a save is a rename.
void NoteSignal(int signal) {
  const int saved_errno = errno;
  const int64_t now_ns = MonotonicNs();
  if (signal_arrived) {
    if (now_ns - first_signal_ns > kStuckNs) {
      std::signal(signal, SIG_DFL);
      std::raise(signal);
    }
    errno = saved_errno;
    return;
  }
  first_signal_ns = now_ns;
  signal_arrived = 1;
  if (wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

struct Handlers {
  Handlers() {
    if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = NoteSignal;
    // One handler at a time: a second signal arriving inside the first's
    // handler would find the flag set and the time not yet written.
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&action.sa_mask, signal);
    // A system call the signal interrupts goes on; the flag is looked at
    // often enough, and the pipe wakes the sleep.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  }
};

const Handlers installed;

}  // namespace

bool SignalArrived() { return signal_arrived != 0; }
int SignalWakeFd() { return wake_pipe[0]; }

}  // namespace host
