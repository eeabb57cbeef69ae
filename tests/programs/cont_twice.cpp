// The whole program twice in one process, as the tests and fuzz targets
// run many programs in theirs: a first run, every layer's reset, the game
// folder's files put back as they were, and a second run on a fresh
// machine. A global that a reset leaves behind shows as a second run that
// differs from the first.
//
//   cont-twice
//
// Runs in the current directory, a game folder, with -RUN; Enter goes down
// at 5 s of machine time and up 50 ms later, so each run continues and
// saves. Prints one line per run: its exit code, its machine time at the
// end and a digest of every picture and every sample it put out. Exits 0
// when the two lines are the same, 1 when they differ, 2 when the folder's
// files cannot be kept.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "bank/bank.h"
#include "gfx/gfx.h"
#include "host/card_placement.h"
#include "input/input.h"
#include "music/music.h"
#include "pc/front_end.h"
#include "pc/machine.h"
#include "services/services.h"

namespace {

constexpr pc::Time kEnterDown = 5 * pc::kSecond;
constexpr pc::Time kEnterUp = kEnterDown + 50 * pc::kMillisecond;

// FNV-1a over everything the run shows and plays, with the time of each.
class Digest : public pc::FrontEnd {
 public:
  explicit Digest(pc::Machine& machine) : machine_(machine) {}

  void OnFrame(const pc::DisplayFrame& frame, pc::Time now) override {
    // Equal generations are an identical picture.
    if (have_frame_ && frame.generation == generation_) return;
    have_frame_ = true;
    generation_ = frame.generation;
    Mix(&now, sizeof now);
    Mix(&frame.kind, sizeof frame.kind);
    if (frame.kind == pc::DisplayFrame::Kind::kGraphics) {
      Mix(frame.pixels, 64000);
      Mix(frame.dac, 768);
    } else if (frame.kind == pc::DisplayFrame::Kind::kText) {
      Mix(frame.text, 4000);
      Mix(&frame.cursor_column, 1);
      Mix(&frame.cursor_row, 1);
    }
  }
  void OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time now) override {
    Mix(&now, sizeof now);
    Mix(&rate, sizeof rate);
    Mix(samples, count);
  }
  void OnSync(pc::Time now) override {
    if (step_ == 0 && now >= kEnterDown) {
      pc::PushKeyByte(machine_, 0x1C);
      ++step_;
    } else if (step_ == 1 && now >= kEnterUp) {
      pc::PushKeyByte(machine_, 0x9C);
      ++step_;
    }
  }

  uint64_t value() const { return hash_; }

 private:
  void Mix(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001B3ull;
  }

  pc::Machine& machine_;
  uint64_t hash_ = 0xCBF29CE484222325ull;
  uint64_t generation_ = 0;
  bool have_frame_ = false;
  int step_ = 0;
};

std::string RunOnce() {
  pc::MachineConfig config;
  config.directory = std::filesystem::current_path();
  config.args = {"-RUN"};
  host::PlaceCardFromConfig(config.directory, config);
  pc::Machine machine(config);
  Digest digest(machine);
  machine.SetFrontEnd(&digest);
  const int code = machine.Run(ContinueScreen);
  machine.SetFrontEnd(nullptr);
  char line[96];
  std::snprintf(line, sizeof line, "exit code %d at %lld ms, digest %016llx", code,
                static_cast<long long>(machine.Now() / pc::kMillisecond),
                static_cast<unsigned long long>(digest.value()));
  return line;
}

using Files = std::map<std::filesystem::path, std::vector<char>>;

bool ReadFolder(Files& files) {
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path()].assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return false;
  }
  return true;
}

bool WriteFolder(const Files& files) {
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path())) {
    if (entry.is_regular_file() && !files.count(entry.path())) std::filesystem::remove(entry.path());
  }
  for (const auto& [path, bytes] : files) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return true;
}

}  // namespace

int main() {
  Files files;
  if (!ReadFolder(files)) {
    std::fprintf(stderr, "cont-twice: cannot read the game folder\n");
    return 2;
  }
  const std::string first = RunOnce();
  std::printf("%s\n", first.c_str());
  ResetServicesGlobals();
  ResetBankGlobals();
  ResetGfxGlobals();
  ResetInputGlobals();
  ResetMusicGlobals();
  ResetAppGlobals();
  if (!WriteFolder(files)) {
    std::fprintf(stderr, "cont-twice: cannot put the game folder back\n");
    return 2;
  }
  const std::string second = RunOnce();
  std::printf("%s\n", second.c_str());
  return first == second ? 0 : 1;
}
