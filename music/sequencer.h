// The sequencer: rows, effects, song position. One tick per output block.
#pragma once

#include <cstdint>

void PlayModule(uint16_t Handle);
// Once a load has happened: pauses the sequencer and disposes of the
// module last given to PlayModule.
void FreeModule();

// One tick: ProcessRow reads the next row, TickEffects applies the slides
// on the ticks between rows. Called by MixBlock only.
void ProcessRow();
void TickEffects();

extern uint16_t SongModule;  // the ModuleHandle given to PlayModule
extern uint8_t Speed;        // ticks per row
extern uint8_t TickCounter;  // ticks left in the current row
extern uint8_t OrderPos;
extern uint16_t PatternPos;  // pattern * 1024 + row * 16 of the next row
extern bool BreakRow;
// Its globals back at zero: a part of ResetMusicGlobals.
void ResetSequencerGlobals();
