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
