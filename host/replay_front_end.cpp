#include "host/replay_front_end.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "host/apply_event.h"
#include "host/png_writer.h"
#include "host/text_screen.h"
#include "host/wav_writer.h"

namespace host {

namespace {

void Complain(const std::string& what, const std::filesystem::path& path) {
  std::fprintf(stderr, "cont-replay: cannot write %s %s\n", what.c_str(), path.c_str());
}

}  // namespace

ReplayFrontEnd::ReplayFrontEnd(pc::Machine& machine, const ReplayOptions& options, Script script,
                               const PsfFont& font)
    : machine_(machine),
      options_(options),
      script_(std::move(script)),
      font_(font),
      shots_(options.shots),
      displayed_(RenderFrame(pc::DisplayFrame{}, font)) {
  std::stable_sort(shots_.begin(), shots_.end(),
                   [](const Shot& a, const Shot& b) { return a.time < b.time; });
}

void ReplayFrontEnd::OnFrame(const pc::DisplayFrame& frame, pc::Time now) {
  // A shot shows the last frame at or before its time.
  for (; next_shot_ < shots_.size() && shots_[next_shot_].time < now; ++next_shot_)
    ok_ = WriteShot(shots_[next_shot_], displayed_) && ok_;
  // Nothing left that wants pictures: a plain run stays as fast as the
  // machine.
  if (!options_.frames_dir && next_shot_ >= shots_.size()) return;
  // Equal generations are equal pictures; only a new one is drawn and
  // compared.
  const bool first = !have_frame_;
  if (!first && frame.generation == generation_) return;
  have_frame_ = true;
  generation_ = frame.generation;
  RgbImage image = RenderFrame(frame, font_);
  if (!first && image == displayed_) return;
  displayed_ = std::move(image);
  ok_ = WriteFrame(displayed_, now) && ok_;
}

void ReplayFrontEnd::OnSamples(const uint8_t* samples, size_t count, uint32_t rate, pc::Time) {
  if (rate_ == 0) rate_ = rate;
  samples_.insert(samples_.end(), samples, samples + count);
}

void ReplayFrontEnd::OnSync(pc::Time now) {
  for (; next_event_ < script_.events.size() && script_.events[next_event_].time <= now; ++next_event_)
    ApplyEvent(machine_, script_.events[next_event_]);
  if (now >= options_.time_limit) throw TimeLimitReached{};
}

bool ReplayFrontEnd::WriteFrame(const RgbImage& image, pc::Time now) {
  if (!options_.frames_dir) return true;
  char name[32];
  std::snprintf(name, sizeof name, "%08lld.png", static_cast<long long>(now / pc::kMillisecond));
  const auto path = *options_.frames_dir / name;
  if (WritePng(path, image)) return true;
  Complain("frame", path);
  return false;
}

bool ReplayFrontEnd::WriteShot(const Shot& shot, const RgbImage& image) {
  if (WritePng(shot.file, image)) return true;
  Complain("picture", shot.file);
  return false;
}

bool ReplayFrontEnd::WriteText() {
  std::string text;
  for (const std::string& line : TextScreenRows(pc::TextScreen(machine_))) text += line + '\n';
  std::ofstream out(*options_.text, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (out) return true;
  Complain("text", *options_.text);
  return false;
}

bool ReplayFrontEnd::Finish() {
  const pc::Time end = machine_.Now();
  // The display keeps showing what the program left on it, also when no
  // retrace came after its last change.
  const RgbImage last = RenderFrame(pc::CurrentFrame(machine_), font_);
  for (; next_shot_ < shots_.size() && shots_[next_shot_].time < end; ++next_shot_)
    ok_ = WriteShot(shots_[next_shot_], displayed_) && ok_;
  if (last != displayed_) {
    displayed_ = last;
    ok_ = WriteFrame(displayed_, end) && ok_;
  }
  for (; next_shot_ < shots_.size(); ++next_shot_)
    ok_ = WriteShot(shots_[next_shot_], displayed_) && ok_;
  // A run in which the card played nothing still gets a valid, empty file.
  constexpr uint32_t kSilentRate = 22050;
  if (options_.wav && !WriteWav(*options_.wav, rate_ != 0 ? rate_ : kSilentRate, samples_)) {
    Complain("sound", *options_.wav);
    ok_ = false;
  }
  if (options_.text) ok_ = WriteText() && ok_;
  return ok_;
}

}  // namespace host
