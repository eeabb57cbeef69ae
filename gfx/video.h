// Mode 13h, the launch guard, and the two video pages.
#pragma once

#include <cstdint>
#include <string>

#include "pc/types.h"

bool ParamPresent(const std::string& Text);
void StartVideo();
void VideoStart();  // the layer's start-up step
void VideoExitProc();
void FillBytes(uint8_t* Dest, uint16_t Count, uint8_t Value);

extern void (*SelectVideoBank)(uint8_t Bank);
extern void (*ShowVideoPage)(uint8_t Page);
extern pc::FarPtr HeapMark;

// Every global of this layer back at zero, as at program start (see
// ResetServicesGlobals).
void ResetGfxGlobals();

// The hooks the start-up step chooses from, by VideoCard.
void PortBankSelect(uint8_t Bank);       // ET4000-type segment select
void SequencerBankSelect(uint8_t Bank);  // Trident-type sequencer register
void CrtcPageShow(uint8_t Page);         // display start address
void NoBankSwitch(uint8_t Bank);         // plain VGA: one page

// Mode 13h screen geometry.
inline constexpr int16_t kScreenWidth = 320;
inline constexpr int16_t kScreenHeight = 200;
inline constexpr uint16_t kScreenBytes = 64000;

// VideoCard values that have a second page; any other value is a plain VGA.
inline bool HasSecondPage(uint8_t Card) { return Card == 0 || Card == 1; }
