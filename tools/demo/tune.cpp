#include "tools/demo/tune.h"

#include <array>

#include "tools/demo/instruments.h"

namespace demo {
namespace {

using tools::ModuleCell;
using tools::ModulePattern;
using tools::NoteCell;

enum Channel { kBassChannel = 0, kLeadChannel = 1, kPadChannel = 2, kDrumChannel = 3 };
constexpr int kRowsPerBar = 16;

// Semitones from C of the chord roots, bar by bar.
struct Chord {
  int root;
  bool minor;
};
constexpr std::array<Chord, 4> kProgression = {{{-3, true}, {-7, false}, {0, false}, {-5, false}}};

// Lead notes: note 0 is C4 on the lead, so A4 is 9 and A5 is 21.
struct LeadNote {
  int row;  // within the pattern
  int note;
  uint8_t command = tools::kCmdVolumeSlide;
  uint8_t param = 0x01;  // a slow decay while the note sounds
};

void Put(ModulePattern& pattern, int row, Channel channel, ModuleCell cell) {
  pattern.rows[static_cast<std::size_t>(row)][channel] = cell;
}

ModuleCell Effect(uint8_t command, uint8_t param) { return ModuleCell{0, 0, command, param}; }

// Eighth notes on the root with octave leaps, each a short pluck.
void DrivingBass(ModulePattern& p) {
  constexpr std::array<int, 8> kLeaps = {0, 0, 12, 0, 0, 0, 12, 7};
  for (int bar = 0; bar < 4; ++bar)
    for (int i = 0; i < 8; ++i)
      Put(p, bar * kRowsPerBar + 2 * i, kBassChannel,
          NoteCell(kProgression[static_cast<std::size_t>(bar)].root + kLeaps[static_cast<std::size_t>(i)], kBass,
                   tools::kCmdVolumeSlide, 0x03));
}

// Longer notes for the quieter pattern.
void HalfTimeBass(ModulePattern& p) {
  for (int bar = 0; bar < 4; ++bar) {
    const int root = kProgression[static_cast<std::size_t>(bar)].root;
    const int at = bar * kRowsPerBar;
    Put(p, at, kBassChannel, NoteCell(root, kBass, tools::kCmdVolumeSlide, 0x01));
    Put(p, at + 6, kBassChannel, NoteCell(root + 12, kBass, tools::kCmdVolumeSlide, 0x02));
    Put(p, at + 8, kBassChannel, NoteCell(root, kBass, tools::kCmdVolumeSlide, 0x01));
    Put(p, at + 12, kBassChannel, NoteCell(root + 7, kBass, tools::kCmdVolumeSlide, 0x02));
  }
}

// Each chord swells in, holds, and fades towards the next one.
void Pads(ModulePattern& p) {
  for (int bar = 0; bar < 4; ++bar) {
    const Chord chord = kProgression[static_cast<std::size_t>(bar)];
    // Voiced around C3..C4 on the pad (note 0 = C3).
    const int root = chord.root + 12;
    const int at = bar * kRowsPerBar;
    Put(p, at, kPadChannel, NoteCell(root, chord.minor ? kPadMinor : kPadMajor, tools::kCmdVolumeSlide, 0x10));
    Put(p, at + 8, kPadChannel, Effect(tools::kCmdVolumeSlide, 0x00));
    Put(p, at + 12, kPadChannel, Effect(tools::kCmdVolumeSlide, 0x01));
  }
}

enum class Groove { kFull, kSparse };

void Drums(ModulePattern& p, Groove groove) {
  for (int bar = 0; bar < 4; ++bar) {
    const int at = bar * kRowsPerBar;
    Put(p, at, kDrumChannel, NoteCell(0, kKick));
    Put(p, at + 4, kDrumChannel, NoteCell(0, kSnare));
    Put(p, at + 8, kDrumChannel, NoteCell(0, kKick));
    Put(p, at + 12, kDrumChannel, NoteCell(0, kSnare));
    for (const int hat : {2, 6, 10, 14}) Put(p, at + hat, kDrumChannel, NoteCell(0, kHat));
    if (groove == Groove::kFull) {
      Put(p, at + 11, kDrumChannel, NoteCell(0, kKick, tools::kCmdSetVolume, 40));
      Put(p, at + 15, kDrumChannel, NoteCell(0, kHat, tools::kCmdSetVolume, 14));
    }
  }
}

// A snare roll over the last half bar, louder with every hit.
void Fill(ModulePattern& p) {
  for (int i = 0; i < 8; ++i)
    Put(p, 56 + i, kDrumChannel, NoteCell(0, kSnare, tools::kCmdSetVolume, static_cast<uint8_t>(22 + 6 * i)));
}

void Lead(ModulePattern& p, std::initializer_list<LeadNote> notes) {
  for (const LeadNote& n : notes) {
    // A tone portamento glides to the note without restarting the sample.
    const uint8_t instrument = n.command == tools::kCmdTonePortamento ? 0 : kLead;
    Put(p, n.row, kLeadChannel, NoteCell(n.note, instrument, n.command, n.param));
  }
}

// Four-bar phrases, one pattern each.
ModulePattern Theme() {
  ModulePattern p;
  DrivingBass(p);
  Pads(p);
  Drums(p, Groove::kSparse);
  // The first row of the song sets its speed; the tune repeats from here.
  Put(p, 0, kDrumChannel, NoteCell(0, kKick, tools::kCmdSetSpeed, 6));
  Lead(p, {{0, 9}, {4, 12}, {6, 16}, {8, 14}, {10, 12}, {12, 16},
           {16, 17}, {22, 16}, {24, 12}, {28, 9},
           {32, 19}, {36, 16}, {38, 19}, {40, 21}, {44, 19},
           {48, 14}, {54, 16}, {56, 11}});
  return p;
}

ModulePattern Answer() {
  ModulePattern p;
  DrivingBass(p);
  Pads(p);
  Drums(p, Groove::kFull);
  Lead(p, {{0, 21}, {4, 19}, {6, 16}, {8, 21}, {12, 23}, {14, 21},
           {16, 21}, {20, 17, tools::kCmdTonePortamento, 0x06}, {24, 16}, {26, 17}, {28, 21},
           {32, 19}, {36, 16}, {40, 12}, {42, 16}, {44, 19},
           {48, 23}, {56, 21}, {58, 19}, {60, 14}});
  return p;
}

ModulePattern Breakdown() {
  ModulePattern p;
  HalfTimeBass(p);
  Pads(p);
  Drums(p, Groove::kSparse);
  // Broken chords, short and plucked.
  constexpr std::array<std::array<int, 8>, 4> kArpeggios = {{{9, 12, 16, 21, 16, 12, 9, 12},
                                                             {5, 9, 12, 17, 12, 9, 5, 9},
                                                             {12, 16, 19, 16, 12, 7, 4, 7},
                                                             {7, 11, 14, 19, 14, 11, 7, 11}}};
  for (int bar = 0; bar < 4; ++bar)
    for (int i = 0; i < 8; ++i)
      Put(p, bar * kRowsPerBar + 2 * i, kLeadChannel,
          NoteCell(kArpeggios[static_cast<std::size_t>(bar)][static_cast<std::size_t>(i)], kLead,
                   tools::kCmdVolumeSlide, 0x04));
  return p;
}

ModulePattern Return() {
  ModulePattern p;
  DrivingBass(p);
  Pads(p);
  Drums(p, Groove::kFull);
  Fill(p);
  Lead(p, {{0, 9}, {4, 12}, {6, 16}, {8, 14}, {10, 12}, {12, 16},
           {16, 17}, {22, 16}, {24, 12}, {28, 9},
           {32, 19}, {36, 16}, {38, 19}, {40, 21}, {44, 19},
           {48, 14}, {52, 16}, {56, 19}, {60, 21, tools::kCmdTonePortamento, 0x04}});
  // The bass drops away under the roll, back into the first bar.
  Put(p, 62, kBassChannel, NoteCell(-3, kBass, tools::kCmdSlideDown, 0x10));
  Put(p, 63, kBassChannel, Effect(tools::kCmdSlideDown, 0x10));
  return p;
}

}  // namespace

tools::Module ComposeTune() {
  tools::Module module;
  module.title = "continue";
  module.instruments = MakeInstruments();
  module.patterns = {Theme(), Answer(), Breakdown(), Return()};
  module.order = {0, 1, 2, 3};
  return module;
}

}  // namespace demo
