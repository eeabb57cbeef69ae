// What the front end asks of the page around it: the calls out of the
// wasm core into the page's script (page.js hands them to the module as
// its `page` object). Each returns at once, except Sleep, which gives the
// browser its turn and resumes the core when the time has passed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/frame_render.h"
#include "pc/types.h"

namespace web {

// The picture onto the canvas, which takes the picture's own size.
void ShowPicture(const host::RgbImage& image);
// The canvas as it shows now, kept by the page as the picture at machine
// time `at` (what cont-replay --shot writes for that time).
void TakeShot(pc::Time at);
// The card's 8-bit unsigned samples at `rate` Hz, for the sound worklet.
void PlaySamples(const uint8_t* samples, size_t count, uint32_t rate);
// The page's clock, in nanoseconds from an arbitrary start.
pc::Time PageClock();
// Lets the browser run for `wait` (at least one turn of its event loop).
void Sleep(pc::Time wait);
// The first gamepad's stick (0..100 each way, 50 centre) and buttons 1-4
// as bits 0-3; false when no pad is connected.
bool ReadPad(uint8_t& x, uint8_t& y, uint8_t& buttons);

}  // namespace web
