#include "tools/demo/instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace demo {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// The stored 4-bit value nearest to y (-1..1), rounded about zero so that
// silence stays silent, as the 8-bit sample the writer packs.
int8_t FourBit(double y) {
  const int nibble = std::clamp(static_cast<int>(std::floor(y * 7.5 + 0.5)), -8, 7);
  return static_cast<int8_t>(nibble * 16);
}

// Samples of f(i) for i < count, scaled so the loudest reaches full range.
std::vector<int8_t> Render(int count, const std::function<double(int)>& f) {
  std::vector<double> wave(static_cast<std::size_t>(count));
  double peak = 0;
  for (int i = 0; i < count; ++i) {
    wave[static_cast<std::size_t>(i)] = f(i);
    peak = std::max(peak, std::abs(wave[static_cast<std::size_t>(i)]));
  }
  std::vector<int8_t> out;
  for (const double y : wave) out.push_back(FourBit(peak > 0 ? y / peak : 0));
  return out;
}

// A few harmonics of a sawtooth: buzzy, but without the harsh top.
double SoftSaw(double phase) {
  double y = 0;
  for (int k = 1; k <= 6; ++k) y += std::sin(kTau * k * phase) / k;
  return y;
}

// A pulse of the given duty cycle built from its first harmonics.
double SoftPulse(double phase, double duty) {
  double y = 0;
  for (int k = 1; k <= 7; ++k) y += std::sin(std::numbers::pi * k * duty) / k * std::cos(kTau * k * (phase - duty / 2));
  return y;
}

double Organ(double phase) { return std::sin(kTau * phase) + 0.3 * std::sin(2 * kTau * phase) + 0.12 * std::sin(3 * kTau * phase); }

// Pseudo-random noise of our own, the same on every machine.
class Noise {
 public:
  double Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<double>((state_ >> 16) & 0x7FFF) / 16383.5 - 1;
  }

 private:
  uint32_t state_ = 1;
};

tools::ModuleInstrument Looped(const char* name, std::vector<int8_t> samples, uint8_t volume) {
  tools::ModuleInstrument instrument;
  instrument.name = name;
  instrument.loop_length = static_cast<uint16_t>(samples.size());
  instrument.samples = std::move(samples);
  instrument.volume = volume;
  return instrument;
}

tools::ModuleInstrument OneShot(const char* name, std::vector<int8_t> samples, uint8_t volume) {
  tools::ModuleInstrument instrument;
  instrument.name = name;
  instrument.samples = std::move(samples);
  instrument.volume = volume;
  return instrument;
}

tools::ModuleInstrument Bass() {
  constexpr int kCycle = 128;
  return Looped("bass", Render(kCycle, [](int i) { return SoftSaw(static_cast<double>(i) / kCycle); }), 56);
}

// The vibrato is part of the sample: its loop holds a whole number of both
// the tone's cycles and the vibrato's, so it repeats without a seam.
tools::ModuleInstrument Lead() {
  constexpr int kCycle = 32, kLength = 4096, kWobbles = 2;
  constexpr double kDepth = 0.007;
  return Looped("lead", Render(kLength, [](int i) {
                  const double t = static_cast<double>(i);
                  const double phase = t / kCycle - kDepth * kLength / (kCycle * kTau * kWobbles) *
                                                        std::cos(kTau * kWobbles * t / kLength);
                  return SoftPulse(phase, 0.3);
                }), 44);
}

// Three voices in just intonation, so a short loop holds whole cycles of
// each: 10:12:15 for minor, 4:5:6 for major.
tools::ModuleInstrument Pad(const char* name, double third, int root_cycles) {
  constexpr int kRootCycle = 64;
  const int length = kRootCycle * root_cycles;
  return Looped(name, Render(length, [third](int i) {
                  const double root = static_cast<double>(i) / kRootCycle;
                  return Organ(root) + 0.8 * Organ(root * third) + 0.7 * Organ(root * 1.5);
                }), 4);
}

tools::ModuleInstrument Kick() {
  constexpr int kLength = 1800;
  double phase = 0;
  return OneShot("kick", Render(kLength, [&phase](int i) {
                   const double t = i / kNoteZeroRate;
                   const double hz = 45 + 120 * std::exp(-t / 0.03);
                   phase += hz / kNoteZeroRate;
                   return std::sin(kTau * phase) * std::exp(-t / 0.09);
                 }), 64);
}

tools::ModuleInstrument Snare() {
  constexpr int kLength = 2000;
  Noise noise;
  return OneShot("snare", Render(kLength, [&noise](int i) {
                   const double t = i / kNoteZeroRate;
                   return 0.8 * noise.Next() * std::exp(-t / 0.07) + 0.6 * std::sin(kTau * 185 * t) * std::exp(-t / 0.03);
                 }), 50);
}

tools::ModuleInstrument Hat() {
  constexpr int kLength = 700;
  Noise noise;
  double last = 0;
  return OneShot("hat", Render(kLength, [&noise, &last](int i) {
                   // The difference of successive noise values keeps only its hiss.
                   const double n = noise.Next();
                   const double y = (n - last) * std::exp(-i / kNoteZeroRate / 0.018);
                   last = n;
                   return y;
                 }), 28);
}

}  // namespace

std::vector<tools::ModuleInstrument> MakeInstruments() {
  return {Bass(), Lead(), Pad("minor pad", 1.2, 10), Pad("major pad", 1.25, 20), Kick(), Snare(), Hat()};
}

}  // namespace demo
