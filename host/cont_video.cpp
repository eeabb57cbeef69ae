#include "host/cont_video.h"

#include <algorithm>

namespace host {

bool VideoOut::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL falls back on drivers that draw into memory when there is no
  // display; a window nobody can see is no window.
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    error = "only the " + driver + " video driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  window_ = SDL_CreateWindow("cont", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    error = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // A black picture through the whole path once, so textures and shaders
  // are made now and not while the machine runs (it would fall behind and
  // the sound run dry).
  Show(RgbImage{320, 200, std::vector<uint8_t>(320 * 200 * 3, 0)});
  return true;
}

VideoOut::~VideoOut() {
  if (target_) SDL_DestroyTexture(target_);
  if (source_) SDL_DestroyTexture(source_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// The largest 4:3 rectangle in the middle of the window, in output pixels.
SDL_Rect VideoOut::Place() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Rect place{0, 0, w, h};
  if (w * 3 > h * 4) {
    place.w = h * 4 / 3;
  } else {
    place.h = w * 3 / 4;
  }
  place.x = (w - place.w) / 2;
  place.y = (h - place.h) / 2;
  return place;
}

bool VideoOut::Prepare(int width, int height, const SDL_Rect& place) {
  if (width != source_w_ || height != source_h_) {
    if (source_) SDL_DestroyTexture(source_);
    source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!source_) return false;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    source_w_ = width;
    source_h_ = height;
  }
  const int factor = std::max({1, (place.w + width - 1) / width, (place.h + height - 1) / height});
  if (width * factor != target_w_ || height * factor != target_h_) {
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width * factor,
                                height * factor);
    if (!target_) return false;
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    target_w_ = width * factor;
    target_h_ = height * factor;
  }
  return true;
}

void VideoOut::Show(const RgbImage& image) {
  shown_ = image;
  Redraw();
}

void VideoOut::Redraw() {
  if (!renderer_ || shown_.width == 0) return;
  const SDL_Rect place = Place();
  if (place.w <= 0 || place.h <= 0 || !Prepare(shown_.width, shown_.height, place)) return;
  SDL_UpdateTexture(source_, nullptr, shown_.rgb.data(), shown_.width * 3);
  SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, target_, nullptr, &place);
  SDL_RenderPresent(renderer_);
}

void VideoOut::ToggleFullScreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw();
}

bool VideoOut::ToMouse(int window_x, int window_y, int16_t& x, int16_t& y) const {
  if (!renderer_) return false;
  // Window coordinates are in points; the place is in output pixels.
  int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window_, &points_w, &points_h);
  SDL_GetRendererOutputSize(renderer_, &pixels_w, &pixels_h);
  if (points_w <= 0 || points_h <= 0) return false;
  const int px = window_x * pixels_w / points_w, py = window_y * pixels_h / points_h;
  const SDL_Rect place = Place();
  if (px < place.x || py < place.y || px >= place.x + place.w || py >= place.y + place.h) return false;
  x = static_cast<int16_t>((px - place.x) * 640 / place.w);
  y = static_cast<int16_t>((py - place.y) * 200 / place.h);
  return true;
}

}  // namespace host
