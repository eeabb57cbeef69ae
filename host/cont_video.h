// The window: the displayed frame at 4:3 or with square pixels, letterboxed,
// with sharp pixels (see cont_scale.h) or whole pixel blocks (see
// picture_place.h), as the player chose. Drawn on the CPU into the window's own surface and
// handed to the display as it is: a few changed frames a second need no
// GPU, and without one a GPU emulation would cost far more than this.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/cont_options.h"
#include "host/cont_scale.h"
#include "host/frame_render.h"

namespace host {

class VideoOut {
 public:
  // False (with SDL's reason in `error`) when there is no display.
  bool Open(const DisplayChoices& choices, std::string& error);
  ~VideoOut();
  // A mode 13h frame: 320x200 palette indices through the DAC's 6-bit
  // colours.
  void ShowIndexed(const uint8_t* pixels, const uint8_t* dac);
  void Show(const RgbImage& image);
  // Draws the kept frame again, at the window's current size.
  void Redraw();
  void ToggleFullScreen();
  void SetFullScreen(bool on);
  // The display connection's descriptor, readable when events wait; -1
  // where SDL's video driver does not give one (not X11).
  int ConnectionFd() const;
  // A window position in the driver's units (0..639 x 0..199); false when
  // it lies outside the picture.
  bool ToMouse(int window_x, int window_y, int16_t& x, int16_t& y) const;

 private:
  void Resize(int width, int height);
  SDL_Rect Place(int width, int height) const;

  DisplayChoices choices_;
  SDL_Window* window_ = nullptr;
  SDL_Rect windowed_{};  // where the window was before full screen
  // Used only when the window's pixels are not 32-bit XRGB: drawn here,
  // then converted by SDL into the window.
  SDL_Surface* canvas_ = nullptr;
  // The frame kept for redrawing, as XRGB8888.
  std::vector<uint32_t> source_;
  int source_w_ = 0, source_h_ = 0;
  SharpScaler scaler_;
};

}  // namespace host
