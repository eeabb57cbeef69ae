// The window: the displayed frame at 4:3, letterboxed, with sharp pixels
// (see cont_scale.h). Drawn on the CPU into the window's own surface and
// handed to the display as it is: a few changed frames a second need no
// GPU, and without one a GPU emulation would cost far more than this.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/cont_scale.h"
#include "host/frame_render.h"

namespace host {

class VideoOut {
 public:
  // False (with SDL's reason in `error`) when there is no display.
  bool Open(std::string& error);
  ~VideoOut();
  // A mode 13h frame: 320x200 palette indices through the DAC's 6-bit
  // colours.
  void ShowIndexed(const uint8_t* pixels, const uint8_t* dac);
  void Show(const RgbImage& image);
  // Draws the kept frame again, at the window's current size.
  void Redraw();
  void ToggleFullScreen();
  // The display connection's descriptor, readable when events wait; -1
  // where SDL's video driver does not give one (not X11).
  int ConnectionFd() const;
  // A window position in the driver's units (0..639 x 0..199); false when
  // it lies outside the picture.
  bool ToMouse(int window_x, int window_y, int16_t& x, int16_t& y) const;

  static constexpr int kWindowWidth = 960;
  static constexpr int kWindowHeight = 720;

 private:
  void Resize(int width, int height);
  SDL_Rect Place(int width, int height) const;

  SDL_Window* window_ = nullptr;
  // Used only when the window's pixels are not 32-bit XRGB: drawn here,
  // then converted by SDL into the window.
  SDL_Surface* canvas_ = nullptr;
  // The frame kept for redrawing, as XRGB8888.
  std::vector<uint32_t> source_;
  int source_w_ = 0, source_h_ = 0;
  SharpScaler scaler_;
};

}  // namespace host
