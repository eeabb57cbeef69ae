// The picture, as the continue screen uses it: mode 13h and its two pages,
// the background picture, the font and the icon sets, the mouse, the
// closing fade.
#pragma once

#include <cstdint>
#include <string>

#include "formats/image_record.h"
#include "pc/types.h"

// The layer's start-up steps, in the start order.
void VideoStart();
void MouseStart();
void IconStart();

// Mode 13h with both pages clear; without -RUN on the command line the
// program ends with 255.
void StartVideo();
// The heap as VideoStart found it, before its start-up buffers.
extern pc::FarPtr HeapMark;
// The hooks VideoStart chooses by VideoCard: the bank the video window
// writes, the page the screen shows.
extern void (*SelectVideoBank)(uint8_t Bank);
extern void (*ShowVideoPage)(uint8_t Page);

// Page 0 cleared and the picture decoded into it, its palette uploaded.
void LoadPcx(const std::string& Name);

void LoadFrameSet(const std::string& Name);
void DrawText(int16_t X, int16_t Y, const std::string& Text);

void LoadIconSet(const std::string& Name);
inline constexpr int kIconSlots = format::kIconSlots;
extern pc::FarPtr IconTable[kIconSlots];  // {0,0}: empty slot
// Draws an ImageRecord onto a 320-wide screen window (16-bit offsets).
void DrawImage(pc::FarPtr Image, uint8_t* Screen, int16_t X, int16_t Y);

// Darkens the picture to black over 64 retraces and the music with it.
void FadeOut();

// Every global of this layer back at zero, as at program start (see
// ResetServicesGlobals).
void ResetGfxGlobals();
