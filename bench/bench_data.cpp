/*
 * Generates deterministic byte patterns, lays out a scratch directory around them and the built
 * tools, and runs child processes with their output captured. PrepareBenchData makes the directory
 * first and then fills it, so a failure at any later step removes the whole tree before the
 * exception goes on. Filling depends on order: the tools are checked before they are copied or
 * run, and the demo folder must exist before its copy is taken. The generators share one random
 * state, so the order of the runs also decides the bytes.
 */
#include "bench/bench_data.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

#include "tools/lib/bank_file.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// MixedContent hands out whole runs without clamping the last, so kMixedSize must stay a multiple
// of this: 1 MiB gives exactly 16.
constexpr std::size_t kRun = 64 * 1024;

// A small fixed generator: the content must not change between runs or
// machines, so no library engine whose output may differ.
struct Random {
  // Must start non-zero: shifts and xors of zero give zero for ever.
  uint64_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  }
};

// A 320-pixel-wide 8-bit picture: shaded bands and discs, with the sparse
// dither of a scanned or rendered image.
void Picture(uint8_t* out, std::size_t size, Random& random) {
  constexpr int kWidth = 320;
  for (std::size_t i = 0; i < size; ++i) {
    const int x = static_cast<int>(i % kWidth);
    const int y = static_cast<int>(i / kWidth);
    // Bands stay within 16 to 63; x = 100, y = 60 gives 16 + (10 + 2) = 28. Discs, of radius 30,
    // start at 98, so the two never share a value.
    int value = 16 + (y / 6 + x / 40) % 48;
    for (int disc = 0; disc < 3; ++disc) {
      const int cx = 60 + disc * 100;
      const int cy = 40 + disc * 50;
      const int dx = x - cx;
      const int dy = y % 200 - cy;
      if (dx * dx + dy * dy < 900) value = 96 + disc * 32 + (dx + dy + 60) / 8;
    }
    if ((random.Next() & 7) == 0) value += 1;
    out[i] = static_cast<uint8_t>(value);
  }
}

void Text(uint8_t* out, std::size_t size, Random& random) {
  static constexpr std::array<const char*, 32> kWords = {
      "the",   "player", "credits", "continue", "screen", "press", "fire",  "to",
      "and",   "of",     "a",       "game",     "level",  "score", "high",  "over",
      "time",  "left",   "enter",   "space",    "escape", "music", "sound", "card",
      "board", "blaster", "picture", "bank",    "entry",  "file",  "is",    "not"};
  std::size_t i = 0;
  int words_in_line = 0;
  bool sentence_start = true;
  while (i < size) {
    std::string word = kWords[random.Next() % kWords.size()];
    if (sentence_start) word[0] = static_cast<char>(word[0] - 'a' + 'A');
    sentence_start = random.Next() % 9 == 0;
    // The flag now describes the next word, so the full stop closes this one. At a line's twelfth
    // word the newline replaces only the trailing space and keeps the stop.
    word += sentence_start ? ". " : " ";
    if (++words_in_line == 12) {
      word.back() = '\n';
      words_in_line = 0;
    }
    for (const char c : word) {
      if (i == size) break;
      out[i++] = static_cast<uint8_t>(c);
    }
  }
}

void Noise(uint8_t* out, std::size_t size, Random& random) {
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(random.Next());
}

// Fills in the paths and makes the folders under data.root.
void FillBenchData(BenchData& data, const fs::path& binary_dir) {
  data.demo_dir = data.root / "demo";
  data.demo_bank_dir = data.root / "bank";
  data.mixed_dir = data.root / "mixed";
  data.replay = binary_dir / "host" / "cont-replay";
  if (!fs::exists(data.replay)) throw std::runtime_error("no " + data.replay.string());
  if (const char* wasm = std::getenv("CONT_REPLAY_WASM"); wasm && *wasm) {
    data.replay_wasm = wasm;
    if (!fs::exists(data.replay_wasm)) throw std::runtime_error("no " + data.replay_wasm.string());
  }
  data.banktool = binary_dir / "tools" / "banktool";
  if (!fs::exists(data.banktool)) throw std::runtime_error("no " + data.banktool.string());
  fs::create_directory(data.root / "lone");
  data.lone_banktool = data.root / "lone" / "banktool";
  fs::copy_file(data.banktool, data.lone_banktool);

  const fs::path make_demo = binary_dir / "tools" / "make-demo";
  std::string out;
  if (RunChild(data.root, {make_demo.string(), data.demo_dir.string()}, out) != 0)
    throw std::runtime_error(make_demo.string() + " failed");
  // Without the recursive option this takes the files directly in the folder, not the contents of
  // subfolders.
  fs::copy(data.demo_dir, data.demo_bank_dir);

  fs::create_directory(data.mixed_dir);
  tools::PackBank(data.mixed_dir / "zunko.-0", {{kMixedName, MixedContent()}});
}

}  // namespace

std::vector<uint8_t> MixedContent() {
  std::vector<uint8_t> data(kMixedSize);
  Random random{0x9E3779B97F4A7C15ull};
  for (std::size_t at = 0, n = 0; at < data.size(); at += kRun, ++n) {
    uint8_t* run = data.data() + at;
    switch (n % 3) {
      case 0: Picture(run, kRun, random); break;
      case 1: Text(run, kRun, random); break;
      default: Noise(run, kRun, random); break;
    }
  }
  return data;
}

int RunChild(const fs::path& directory, const std::vector<std::string>& argv, std::string& out) {
  // execv wants mutable pointers, so they point into this copy, which must not change afterwards.
  // Building them before the fork keeps allocation out of the child.
  std::vector<std::string> args = argv;
  std::vector<char*> c_argv;
  for (std::string& a : args) c_argv.push_back(a.data());
  c_argv.push_back(nullptr);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd < 0 || dup2(pipe_fds[1], 1) < 0 || dup2(null_fd, 2) < 0 || dup2(null_fd, 0) < 0 ||
        chdir(directory.c_str()) != 0)
      _exit(127);
    // The directory has already changed, so a relative argv[0] would be looked up from there.
    // Failure to start shows up as exit status 127.
    execv(c_argv[0], c_argv.data());
    _exit(127);
  }
  // While the parent holds a write end, the read loop below would never see end of file.
  close(pipe_fds[1]);
  out.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipe_fds[0]);
  int status = 0;
  // Waiting comes after draining the pipe: a child blocked on a full pipe would never exit.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

BenchData PrepareBenchData() {
  const fs::path binary_dir = CONT_BINARY_DIR;
  // mkdtemp replaces the six X characters in place, so the string then holds the real path.
  std::string root = (fs::temp_directory_path() / "cont-bench.XXXXXX").string();
  if (!mkdtemp(root.data())) throw std::runtime_error("cannot make a scratch directory");

  BenchData data;
  data.root = root;
  try {
    FillBenchData(data, binary_dir);
  } catch (...) {
    RemoveBenchData(data);
    throw;
  }
  return data;
}

void RemoveBenchData(const BenchData& data) {
  // Errors are dropped so that cleanup cannot replace the exception being rethrown. An empty root,
  // as main holds when preparation throws, removes nothing.
  std::error_code ignored;
  fs::remove_all(data.root, ignored);
}

}  // namespace bench
