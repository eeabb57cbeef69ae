/*
 * Reduces benchmark runs to one measurement per benchmark name, then derives rates, ratios and
 * differences between them and writes these as a text table or as JSON objects. RunTable collects
 * the runs through Add, and Figures reads what has been stored by then, so it belongs after the
 * last Add. Benchmarks are found by the literal names they are registered under, so a renamed
 * benchmark silently loses its figures. Goals are judged while a figure is built, and the two
 * writers only print the verdict.
 */
#include "bench/figures.h"

#include <cmath>
#include <cstdio>

namespace bench {

namespace {

constexpr double kMega = 1e6;
// The length of one mixed block (328 bytes at 16393 Hz) and of one
// displayed frame at the 70.086 Hz retrace of mode 13h.
constexpr double kBlockSeconds = 0.020;
constexpr double kFrameSeconds = 1 / 70.086;

// Each goal must be in the unit of the figure it is compared with, since AtLeast and AtMost
// compare bare numbers: ratios for the bank, real-time and wasm goals, nanoseconds and
// milliseconds for the other two.
constexpr double kBankOfDirectGoal = 0.8;
constexpr double kMixBlockGoalNs = 2000;
constexpr double kRealTimeGoal = 1000;
constexpr double kWasmOfNativeGoal = 0.5;
constexpr double kCheckRunsGoalMs = 100;

// Reaching the goal exactly counts as met. A NaN value compares false and so counts as missed. The
// goal text comes from the same number, so 0.8 reads ">= 0.8".
Figure AtLeast(std::string name, double value, std::string unit, double goal) {
  char text[32];
  std::snprintf(text, sizeof text, ">= %g", goal);
  return {std::move(name), value, std::move(unit), text, value >= goal};
}

// The mirror of AtLeast: a value equal to the goal is met, and so is a negative difference.
Figure AtMost(std::string name, double value, std::string unit, double goal) {
  char text[32];
  std::snprintf(text, sizeof text, "<= %g", goal);
  return {std::move(name), value, std::move(unit), text, value <= goal};
}

// With met left unset, both writers leave the goal out.
Figure Plain(std::string name, double value, std::string unit) {
  return {std::move(name), value, std::move(unit), "", std::nullopt};
}

// An absent counter reads as 0, so callers that divide by a difference of counters test it for
// being above 0 first.
double Counter(const std::map<std::string, double>& counters, const std::string& name) {
  const auto it = counters.find(name);
  return it == counters.end() ? 0 : it->second;
}

void JsonString(std::ostream& out, const std::string& s) {
  out << '"';
  for (const char c : s) {
    if (c == '"' || c == '\\') out << '\\';
    out << c;
  }
  out << '"';
}

}  // namespace

void RunTable::Add(const benchmark::BenchmarkReporter::Run& run) {
  // A failed run stores nothing; if no other run of that benchmark succeeds, Find returns null and
  // the figures that depend on it are left out.
  if (run.error_occurred) return;
  const bool median = run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate;
  // Other aggregates, such as the mean or the standard deviation, would otherwise overwrite the
  // measurement.
  if (median && run.aggregate_name != "median") return;
  // The function name lacks the suffixes the library appends for options, such as "/real_time", so
  // the plain registered names match in Find.
  Measured& m = runs_[run.run_name.function_name];
  // Once the median is in, single repetitions are ignored. Until then each one replaces the last,
  // so without a median the latest repetition stands.
  if (m.median && !median) return;
  m.median = median;
  // The adjusted time is per iteration in the run's own unit, and the multiplier is that unit's
  // count per second: 21 ms / 1000 gives 0.021 s.
  m.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  // Counters of the repetition being replaced must not linger beside the new ones.
  m.counters.clear();
  for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
}

// Null means the benchmark left no result, for instance because it was filtered out. The pointer
// refers to the table's own entry.
const RunTable::Measured* RunTable::Find(const std::string& name) const {
  const auto it = runs_.find(name);
  return it == runs_.end() ? nullptr : &it->second;
}

std::vector<Figure> RunTable::Figures() const {
  std::vector<Figure> figures;
  const std::string bank_prefix = "explode/bank/";
  for (const auto& [name, bank] : runs_) {
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    if (name.rfind(bank_prefix, 0) != 0) continue;
    const std::string entry = name.substr(bank_prefix.size());
    const Measured* direct = Find("explode/direct/" + entry);
    const Measured* copy = Find("explode/memcpy/" + entry);
    const double bank_rate = Counter(bank.counters, "bytes_per_second");
    figures.push_back(Plain("explode " + entry + ": BankOpen + BankRead", bank_rate / kMega, "MB/s"));
    // The bank's own rate is reported regardless; the comparisons need both partners measured for
    // the same entry.
    if (!direct || !copy) continue;
    const double direct_rate = Counter(direct->counters, "bytes_per_second");
    const double copy_rate = Counter(copy->counters, "bytes_per_second");
    figures.push_back(Plain("explode " + entry + ": explode into memory", direct_rate / kMega, "MB/s"));
    figures.push_back(Plain("explode " + entry + ": memcpy", copy_rate / kMega, "MB/s"));
    figures.push_back(Plain("explode " + entry + ": explode / memcpy", direct_rate / copy_rate, "x"));
    figures.push_back(Plain("explode " + entry + ": bank / memcpy", bank_rate / copy_rate, "x"));
    // A bank rate of 400 MB/s against 500 MB/s for the plain explode gives 0.8, which just meets
    // the goal.
    figures.push_back(AtLeast("explode " + entry + ": bank / explode", bank_rate / direct_rate, "x",
                              kBankOfDirectGoal));
    // What staging through a file adds to each open, whatever the size.
    figures.push_back(Plain("explode " + entry + ": bank time over explode", (bank.seconds - direct->seconds) * 1e6,
                            "us"));
  }
  if (const Measured* mix = Find("mixer/MixBlock")) {
    const double ns = mix->seconds * 1e9;
    figures.push_back(AtMost("mixer: MixBlock, 328-byte block", ns, "ns", kMixBlockGoalNs));
    // A block mixed in 2000 ns, the goal above, takes 0.01 % of its 20 ms.
    figures.push_back(Plain("mixer: share of the block's 20 ms", mix->seconds / kBlockSeconds * 100, "%"));
    figures.push_back(Plain("mixer: channels sounding, average", Counter(mix->counters, "channels"), ""));
  }
  if (const Measured* run = Find("program/cont-replay")) {
    const double machine = Counter(run->counters, "machine_s");
    figures.push_back(Plain("program: cont-replay -- -RUN, wall time", run->seconds * 1e3, "ms"));
    figures.push_back(Plain("program: machine time", machine, "s"));
    // Machine seconds per wall second: 21.032 s of machine time run in 20 ms gives about 1052.
    figures.push_back(AtLeast("program: machine time / wall time", machine / run->seconds, "x", kRealTimeGoal));
    const Measured* start = Find("program/cont-replay-start");
    const Measured* wasm = Find("program/cont-replay-wasm");
    const Measured* wasm_start = Find("program/cont-replay-wasm-start");
    // The wasm benchmarks are registered only when a wasm runner is configured, so these figures
    // are optional.
    if (start && wasm && wasm_start) {
      // Speeds as native time over wasm time: the whole process, node's
      // own start included, and the countdown alone, each run's start
      // taken off. Natively the start is steady to a fraction of a
      // millisecond; node's is not, so wasm's countdown is timed inside it.
      const double native_run = run->seconds - start->seconds;
      figures.push_back(Plain("program: cont-replay start, no -RUN", start->seconds * 1e3, "ms"));
      figures.push_back(Plain("program: cont-replay-wasm -- -RUN, wall time", wasm->seconds * 1e3, "ms"));
      figures.push_back(Plain("program: cont-replay-wasm start, no -RUN", wasm_start->seconds * 1e3, "ms"));
      // Native time is on top, so a value below 1 means wasm is slower: 40 ms against 200 ms gives
      // 0.2.
      figures.push_back(Plain("program: wasm / native speed, whole process", run->seconds / wasm->seconds, "x"));
      // The wasm core's own figure: the time inside node from the wasm's
      // instantiation to the exit, without node's start and the compilation.
      const double wasm_core = Counter(wasm->counters, "core_s") - Counter(wasm_start->counters, "core_s");
      // Zero means the counters are missing, and a start that measured longer than the whole run
      // gives a negative; neither can be a divisor.
      if (wasm_core > 0) {
        figures.push_back(Plain("program: cont-replay countdown alone", native_run * 1e3, "ms"));
        figures.push_back(Plain("program: cont-replay-wasm countdown alone, inside node", wasm_core * 1e3, "ms"));
        figures.push_back(
            AtLeast("program: wasm / native speed, countdown alone", native_run / wasm_core, "x", kWasmOfNativeGoal));
      }
      // By CPU time, every thread of the process: node's compiler and
      // collector threads too.
      const double native_cpu = Counter(run->counters, "cpu_s") - Counter(start->counters, "cpu_s");
      const double wasm_cpu = Counter(wasm->counters, "cpu_s") - Counter(wasm_start->counters, "cpu_s");
      // Both differences must be positive for the ratio to mean anything.
      if (native_cpu > 0 && wasm_cpu > 0) {
        figures.push_back(Plain("program: cont-replay countdown alone, CPU time", native_cpu * 1e3, "ms"));
        figures.push_back(Plain("program: cont-replay-wasm countdown alone, CPU time", wasm_cpu * 1e3, "ms"));
        figures.push_back(Plain("program: wasm / native speed, countdown alone, CPU time", native_cpu / wasm_cpu, "x"));
      }
    }
  }
  const Measured* played = Find("check/played");
  if (const Measured* rules = Find("check/rules-only"); played && rules) {
    figures.push_back(Plain("check: banktool check, demo folder, wall time", played->seconds * 1e3, "ms"));
    figures.push_back(Plain("check: its rules alone (no cont-replay)", rules->seconds * 1e3, "ms"));
    // Both times are whole checks, so the subtraction leaves only the cost of the replays.
    figures.push_back(AtMost("check: what its two runs add", (played->seconds - rules->seconds) * 1e3, "ms",
                             kCheckRunsGoalMs));
  }
  if (const Measured* frame = Find("frame/RenderFrame")) {
    figures.push_back(Plain("frame: RenderFrame, 320x200", frame->seconds * 1e6, "us"));
    // One frame lasts about 14.27 ms, so a render of 143 us is about 1 %.
    figures.push_back(Plain("frame: share of one 70 Hz frame", frame->seconds / kFrameSeconds * 100, "%"));
  }
  return figures;
}

void PrintFigures(std::ostream& out, const std::vector<Figure>& figures) {
  std::size_t width = 0;
  // The widest name sets the column, which also keeps the padding count below from going under
  // zero.
  for (const Figure& f : figures) width = std::max(width, f.name.size());
  out << "\nFigures (median of the repetitions):\n";
  for (const Figure& f : figures) {
    char value[64];
    std::snprintf(value, sizeof value, "%12.4g %-5s", f.value, f.unit.c_str());
    out << "  " << f.name << std::string(width - f.name.size(), ' ') << value;
    // The first test asks whether there is a goal at all, the dereference whether it was reached.
    if (f.met) out << "  goal " << f.goal << (*f.met ? "  met" : "  MISSED");
    out << '\n';
  }
}

void WriteFiguresJson(std::ostream& out, const std::vector<Figure>& figures) {
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    out << "    {\"name\": ";
    JsonString(out, f.name);
    // JSON has no infinity or NaN, so a ratio with a zero divisor is written as 0; met was decided
    // earlier, from the unreplaced value.
    out << ", \"value\": " << (std::isfinite(f.value) ? f.value : 0) << ", \"unit\": ";
    JsonString(out, f.unit);
    if (f.met) {
      out << ", \"goal\": ";
      JsonString(out, f.goal);
      out << ", \"met\": " << (*f.met ? "true" : "false");
    }
    // The last object gets no comma, as JSON requires, and an empty list writes nothing.
    out << '}' << (i + 1 < figures.size() ? ",\n" : "\n");
  }
}

}  // namespace bench
