// Music output through the Sound Blaster DSP and DMA channel 1: a ring of
// three blocks of 1/50 s, the DSP restarted for each block from its
// interrupt, which then has the mixer fill the block after the one playing.
#pragma once

#include <cstdint>

#include "pc/types.h"

void SbSetPorts();
void MusicStart();  // the player's start-up step
void StartOutput();
void StopOutput();
void MusicExitProc();

extern uint16_t OutputRate;  // Hz; 0 while output is not running

// The DSP's ports, derived from SbPort.
extern uint16_t SbResetPort;
extern uint16_t SbReadPort;
extern uint16_t SbWritePort;
extern uint16_t SbAvailPort;

// Where the ring lies for the DMA controller.
extern uint8_t DmaPage;
extern uint16_t DmaAddress;
// Its globals back at zero: a part of ResetMusicGlobals.
void ResetSoundBlasterGlobals();

void SbReset();
void SbWrite(uint8_t Value);
void SbSetTimeConstant(uint16_t Rate);
void SbStartTransfer(uint8_t Page, uint16_t Address, uint16_t RingSize, uint16_t Block);
void SbInterrupt();
