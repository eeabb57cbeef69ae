// The tune, as the continue screen plays it: a packed module loaded into
// segment blocks, played by the sequencer and mixed into a ring of three
// blocks of 1/50 s that the Sound Blaster plays through DMA channel 1.
#pragma once

#include <cstdint>
#include <string>

// The layer's start-up steps, in the start order.
void SbSetPorts();
void MusicStart();

// A loaded module is a header block (Handle), a block of converted
// patterns and one block of 8-bit samples per instrument. Nothing is loaded
// unless ZUNKO.CFG names a Sound Blaster.
void LoadModule(const std::string& Name, uint16_t& Handle, bool Halve);
void PlayModule(uint16_t Handle);
// Once a load has happened: pauses the sequencer and disposes of the
// module last given to PlayModule.
void FreeModule();

void StartOutput();
void StopOutput();

// The music's master volume, 255 = full; the fade lowers it.
extern uint8_t MasterVolume;

// Every global of this layer back at zero, as at program start (see
// ResetServicesGlobals).
void ResetMusicGlobals();
