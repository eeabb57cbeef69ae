// The end signals' second word: one that comes more than a second after
// the first, which cont has not acted on since, ends the process at once,
// as it would have without cont's handler; one that comes sooner leaves
// the ending to the program. A child of this test stands in for a cont
// that is stuck: it never looks at the flag the first signal set.
#include "host/cont_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A child that, like a stuck cont, never acts on the first signal.
pid_t StuckChild() {
  const pid_t child = fork();
  if (child == 0) {
    for (;;) pause();
  }
  return child;
}

// How the child ended within `wait`, or -1 if it still runs (then it is
// killed).
int EndingSignal(pid_t child, std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(child, &status, WNOHANG) == child) return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    std::this_thread::sleep_for(5ms);
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return -1;
}

struct SecondSignal {
  int first, second;
  std::chrono::milliseconds after;
  int ends_with;  // the signal that ends the child at once, -1 for none
};

TEST(ContSignalsTest, SecondSignalAfterASecondEndsAStuckProcess) {
  ASSERT_FALSE(host::SignalArrived());  // the handlers are in place in this process too
  const SecondSignal cases[] = {
      // Between one and two seconds later: a whole-second clock would
      // miss most of these.
      {SIGTERM, SIGTERM, 1200ms, SIGTERM},
      {SIGINT, SIGHUP, 1100ms, SIGHUP},
      {SIGHUP, SIGINT, 1500ms, SIGINT},
      // Sooner: merely two signals close together.
      {SIGTERM, SIGTERM, 500ms, -1},
      {SIGTERM, SIGINT, 900ms, -1},
  };
  for (const SecondSignal& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second << " after " << c.after.count() << " ms");
    const pid_t child = StuckChild();
    ASSERT_GT(child, 0);
    kill(child, c.first);
    std::this_thread::sleep_for(c.after);
    kill(child, c.second);
    EXPECT_EQ(EndingSignal(child, 500ms), c.ends_with);
  }
}

}  // namespace
