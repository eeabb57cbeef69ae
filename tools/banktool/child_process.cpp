/*
 * Runs several programs at once and gathers their exit codes under one shared time limit.
 * RunChildren spawns them in order through Start, pairs each pid with a pidfd, and polls the
 * pidfds until every child has ended or time is up. Once a child is recorded in `started`, Reap
 * collects it exactly once, and `done` keeps its pid and descriptor from being used again.
 */
#include "tools/banktool/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// This glibc's header declares pidfd_open without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

#include <cerrno>
#include <cstring>

#include "tools/lib/bank_file.h"

extern char** environ;

namespace banktool {
namespace {

// The spawn attributes for one child, released on every way out.
struct SpawnActions {
  posix_spawn_file_actions_t actions;
  SpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

// `status` stays empty unless the child exits by itself, so a killed child and one that died of a
// signal look the same to the caller.
struct Started {
  pid_t pid = -1;
  int pidfd = -1;
  std::optional<int> status;
  bool done = false;
};

pid_t Start(const ChildSpec& spec) {
  SpawnActions s;
  posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&s.actions, 1, spec.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&s.actions, 2, spec.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they were added: with the chdir last, relative `out` and `err`
  // paths are opened from the caller's folder, not the child's.
  posix_spawn_file_actions_addchdir_np(&s.actions, spec.directory.c_str());
  std::vector<std::string> words{spec.program.string()};
  words.insert(words.end(), spec.args.begin(), spec.args.end());
  std::vector<char*> argv;
  // The pointers lead into `words`, which must therefore be complete before this loop and outlive
  // the spawn.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (const int error = posix_spawn(&pid, spec.program.c_str(), &s.actions, nullptr, argv.data(), environ))
    throw tools::BankError("cannot start " + spec.program.string() + ": " + std::strerror(error));
  return pid;
}

// Reaps `child`, which has ended or been killed.
void Reap(Started& child, bool killed) {
  int status = 0;
  // A signal can interrupt the wait; without the retry the child would stay a zombie and `status`
  // would be read unset.
  while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!killed && WIFEXITED(status)) child.status = WEXITSTATUS(status);
  child.done = true;
  close(child.pidfd);
}

}  // namespace

std::vector<std::optional<int>> RunChildren(const std::vector<ChildSpec>& children, std::chrono::milliseconds limit) {
  std::vector<Started> started;
  const auto kill_all = [&] {
    for (Started& child : started)
      if (!child.done) {
        kill(child.pid, SIGKILL);
        Reap(child, true);
      }
  };
  try {
    for (const ChildSpec& spec : children) {
      Started child;
      child.pid = Start(spec);
      // A pidfd turns "has it ended?" into something poll can wait on
      // with a deadline, with no signal handler and no busy loop.
      child.pidfd = pidfd_open(child.pid, 0);
      // This child is not in `started` yet, so kill_all would miss it and it has to be ended here.
      if (child.pidfd < 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
        throw tools::BankError(std::string("cannot watch a child process: ") + std::strerror(errno));
      }
      started.push_back(child);
    }
  } catch (...) {
    kill_all();
    throw;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::vector<pollfd> waiting;
    for (const Started& child : started)
      if (!child.done) waiting.push_back({child.pidfd, POLLIN, 0});
    if (waiting.empty()) break;
    // Worked out afresh each round, so the limit covers the whole batch: with 5000 ms, a child
    // ending at 1200 leaves the next poll at most 3800.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (poll(waiting.data(), waiting.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (Started& child : started)
      for (const pollfd& p : waiting)
        if (p.fd == child.pidfd && (p.revents & POLLIN)) Reap(child, false);
  }
  kill_all();
  std::vector<std::optional<int>> statuses;
  for (const Started& child : started) statuses.push_back(child.status);
  return statuses;
}

}  // namespace banktool
