// Music output through the Sound Blaster DSP and DMA channel 1.
#pragma once

#include <cstdint>

void SbSetPorts();
void MusicStart();  // the player's start-up step
void StartOutput();
void StopOutput();
void MusicExitProc();

extern uint16_t OutputRate;
