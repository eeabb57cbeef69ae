#include "host/cont_video.h"

#include <SDL2/SDL_syswm.h>

namespace host {
namespace {

constexpr int kGraphicsWidth = 320;
constexpr int kGraphicsHeight = 200;

uint32_t Xrgb(uint8_t r, uint8_t g, uint8_t b) { return uint32_t{r} << 16 | uint32_t{g} << 8 | b; }

// Surfaces whose pixels the scaler may write as they are.
bool IsXrgb(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_RGB888 || surface.format->format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

bool VideoOut::Open(const DisplayChoices& choices, std::string& error) {
  choices_ = choices;
  // SDL would otherwise put the window's surface on a GPU texture, which
  // without a GPU means emulating one on the CPU for every frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
  window_ = SDL_CreateWindow("cont", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, choices.WindowWidth(),
                             choices.WindowHeight(),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_ || !SDL_GetWindowSurface(window_)) {
    error = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (choices.fullscreen) SetFullScreen(true);
  // Black until the program shows something.
  Resize(kGraphicsWidth, kGraphicsHeight);
  Redraw();
  return true;
}

VideoOut::~VideoOut() {
  if (canvas_) SDL_FreeSurface(canvas_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void VideoOut::Resize(int width, int height) {
  source_w_ = width;
  source_h_ = height;
  source_.assign(static_cast<size_t>(width) * height, 0);
}

void VideoOut::ShowIndexed(const uint8_t* pixels, const uint8_t* dac) {
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = Xrgb(DacTo8Bit(dac[i * 3]), DacTo8Bit(dac[i * 3 + 1]), DacTo8Bit(dac[i * 3 + 2]));
  if (source_w_ != kGraphicsWidth || source_h_ != kGraphicsHeight) Resize(kGraphicsWidth, kGraphicsHeight);
  for (size_t i = 0; i < source_.size(); ++i) source_[i] = colours[pixels[i]];
  Redraw();
}

void VideoOut::Show(const RgbImage& image) {
  if (image.width != source_w_ || image.height != source_h_) Resize(image.width, image.height);
  const uint8_t* in = image.rgb.data();
  for (uint32_t& pixel : source_) {
    pixel = Xrgb(in[0], in[1], in[2]);
    in += 3;
  }
  Redraw();
}

SDL_Rect VideoOut::Place(int width, int height) const {
  const Placement place = PlacePicture(width, height, source_w_, source_h_, choices_.aspect, choices_.whole);
  return {place.x, place.y, place.w, place.h};
}

void VideoOut::Redraw() {
  if (!window_ || source_w_ == 0) return;
  // A resize replaces the window's surface; this gives the current one.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const SDL_Rect place = Place(surface->w, surface->h);
  if (place.w <= 0 || place.h <= 0) return;
  scaler_.Prepare(source_w_, source_h_, place.w, place.h);

  // The bars either side of the picture.
  const SDL_Rect bars[] = {{0, 0, surface->w, place.y},
                           {0, place.y + place.h, surface->w, surface->h - place.y - place.h},
                           {0, place.y, place.x, place.h},
                           {place.x + place.w, place.y, surface->w - place.x - place.w, place.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, SDL_MapRGB(surface->format, 0, 0, 0));

  if (IsXrgb(*surface)) {
    if (SDL_LockSurface(surface) != 0) return;
    auto* pixels = static_cast<uint8_t*>(surface->pixels) + place.y * surface->pitch + place.x * 4;
    scaler_.Scale(source_.data(), reinterpret_cast<uint32_t*>(pixels), surface->pitch / 4);
    SDL_UnlockSurface(surface);
  } else {
    if (canvas_ && (canvas_->w != place.w || canvas_->h != place.h)) {
      SDL_FreeSurface(canvas_);
      canvas_ = nullptr;
    }
    if (!canvas_) canvas_ = SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_RGB888);
    if (!canvas_) return;
    scaler_.Scale(source_.data(), static_cast<uint32_t*>(canvas_->pixels), canvas_->pitch / 4);
    SDL_Rect to = place;
    SDL_BlitSurface(canvas_, nullptr, surface, &to);
  }
  SDL_UpdateWindowSurface(window_);
}

void VideoOut::ToggleFullScreen() {
  if (window_) SetFullScreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
}

void VideoOut::SetFullScreen(bool on) {
  if (!window_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    // Full screen is asked of the window manager; where there is none (a
    // cabinet running X with nothing but the game) nobody answers, so the
    // window first covers the display itself, without a frame.
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) == 0) {
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  Redraw();
}

int VideoOut::ConnectionFd() const {
  if (!window_) return -1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  return ConnectionNumber(info.info.x11.display);
}

bool VideoOut::ToMouse(int window_x, int window_y, int16_t& x, int16_t& y) const {
  if (!window_) return false;
  // Window coordinates are in points; the place is in pixels.
  int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window_, &points_w, &points_h);
  SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
  if (points_w <= 0 || points_h <= 0) return false;
  const int px = window_x * pixels_w / points_w, py = window_y * pixels_h / points_h;
  const SDL_Rect place = Place(pixels_w, pixels_h);
  if (px < place.x || py < place.y || px >= place.x + place.w || py >= place.y + place.h) return false;
  x = static_cast<int16_t>((px - place.x) * 640 / place.w);
  y = static_cast<int16_t>((py - place.y) * 200 / place.h);
  return true;
}

}  // namespace host
