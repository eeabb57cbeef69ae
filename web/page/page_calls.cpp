/*
 * Carries pictures, samples, pad state and time between the wasm core and the page's script.
 * Buffers cross as addresses into the wasm heap, and times are converted between the core's units
 * and the browser's milliseconds.
 */
#include "web/page/page_calls.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, PageShowPicture, (const uint8_t* rgb, int width, int height), {
  Module.page.showPicture(HEAPU8.subarray(rgb, rgb + width * height * 3), width, height);
});
EM_JS(void, PageTakeShot, (double at_ms), { Module.page.takeShot(at_ms); });
// slice copies the samples, so the caller may clear its buffer afterwards; the picture's subarray
// is only a view.
EM_JS(void, PagePlaySamples, (const uint8_t* samples, int count, int rate), {
  Module.page.playSamples(HEAPU8.slice(samples, samples + count), rate);
});
EM_JS(int, PageReadPad, (), { return Module.page.readPad(); });
// clang-format on

namespace web {

void ShowPicture(const host::RgbImage& image) { PageShowPicture(image.rgb.data(), image.width, image.height); }

void TakeShot(pc::Time at) { PageTakeShot(static_cast<double>(at) / pc::kMillisecond); }

void PlaySamples(const uint8_t* samples, size_t count, uint32_t rate) {
  if (count > 0) PagePlaySamples(samples, static_cast<int>(count), static_cast<int>(rate));
}

pc::Time PageClock() { return static_cast<pc::Time>(emscripten_get_now() * pc::kMillisecond); }

void Sleep(pc::Time wait) {
  // Rounds up, so 2.1 ms becomes 3; zero or less still sleeps for 0, which yields once.
  emscripten_sleep(static_cast<unsigned>(wait > 0 ? (wait + pc::kMillisecond - 1) / pc::kMillisecond : 0));
}

bool ReadPad(uint8_t& x, uint8_t& y, uint8_t& buttons) {
  const int state = PageReadPad();
  if (state < 0) return false;
  // One byte a value from the bottom up: 0x013264 gives x 100, y 50 and button 1.
  x = static_cast<uint8_t>(state & 0xFF);
  y = static_cast<uint8_t>(state >> 8 & 0xFF);
  buttons = static_cast<uint8_t>(state >> 16 & 0x0F);
  return true;
}

}  // namespace web
