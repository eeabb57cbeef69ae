// The window: the displayed frame at 4:3, letterboxed, with sharp pixels.
// The picture is first enlarged by a whole number with nearest-neighbour
// into a render target at least as large as its place in the window, then
// scaled down to that place linearly, so edges stay crisp without uneven
// pixel widths.
#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "host/frame_render.h"

namespace host {

class VideoOut {
 public:
  // False (with SDL's reason in `error`) when there is no display.
  bool Open(std::string& error);
  ~VideoOut();
  // Shows `image` and keeps it for redrawing after resizes.
  void Show(const RgbImage& image);
  void Redraw();
  void ToggleFullScreen();
  // A window position in the driver's units (0..639 x 0..199); false when
  // it lies outside the picture.
  bool ToMouse(int window_x, int window_y, int16_t& x, int16_t& y) const;

  static constexpr int kWindowWidth = 960;
  static constexpr int kWindowHeight = 720;

 private:
  SDL_Rect Place() const;
  bool Prepare(int width, int height, const SDL_Rect& place);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* source_ = nullptr;  // the frame at its own size
  SDL_Texture* target_ = nullptr;  // the frame enlarged by a whole number
  int source_w_ = 0, source_h_ = 0;
  int target_w_ = 0, target_h_ = 0;
  RgbImage shown_;
};

}  // namespace host
