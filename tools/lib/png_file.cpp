/*
 * Turns PNG files into pixel buffers and back through libpng, by way of arrays of row pointers
 * into one contiguous buffer. Both directions go through the same steps: open the file into a
 * PngSession, create libpng's structures, set the jump target, then make the calls that may fail.
 * OnPngError brings a failure back to that target, where it is thrown as ImageError with libpng's
 * message.
 */
#include "tools/lib/png_file.h"

#include <png.h>

#include <cstdio>
#include <string>

namespace tools {
namespace {

// libpng reports errors through a callback that must not return; it
// leaves the message here and jumps back to the setjmp of the caller.
struct PngErrorText {
  char text[200] = "";
};

// The error pointer is the one given to the create call. snprintf cuts a message to 199 characters
// and its terminator, so the copy cannot overrun text.
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
  std::snprintf(error->text, sizeof error->text, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// 16,777,216 pixels: 4096x4096 just passes, and takes 64 MiB as RGBA.
constexpr std::size_t kMaxPngPixels = std::size_t{1} << 24;

// Owns the file and libpng's structures for one read or write, so every
// way out of the function, the error jump included, releases them.
struct PngSession {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  bool writing = false;
  ~PngSession() {
    if (writing) {
      png_destroy_write_struct(&png, &info);
    } else {
      png_destroy_read_struct(&png, &info, nullptr);
    }
    if (file) std::fclose(file);
  }
};

}  // namespace

PngPicture ReadPng(const std::filesystem::path& path) {
  PngErrorText error;
  PngSession s;
  PngPicture out;
  std::vector<png_bytep> rows;
  s.file = std::fopen(path.c_str(), "rb");
  if (!s.file) throw ImageError(path.string() + ": cannot open");
  uint8_t signature[8] = {};
  if (std::fread(signature, 1, 8, s.file) != 8 || png_sig_cmp(signature, 0, 8) != 0)
    throw ImageError(path.string() + ": not a PNG file");
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!s.png) throw ImageError(path.string() + ": out of memory");
  s.info = png_create_info_struct(s.png);
  if (!s.info) throw ImageError(path.string() + ": out of memory");
  // An error in the libpng calls below makes setjmp return again, this time nonzero. Throwing here
  // and not in the callback keeps the exception out of libpng's C frames.
  if (setjmp(png_jmpbuf(s.png))) throw ImageError(path.string() + ": damaged PNG (" + error.text + ")");
  png_init_io(s.png, s.file);
  // The signature check has already consumed eight bytes; without this libpng would look for the
  // signature again.
  png_set_sig_bytes(s.png, 8);
  png_read_info(s.png, s.info);
  const png_uint_32 width = png_get_image_width(s.png, s.info);
  const png_uint_32 height = png_get_image_height(s.png, s.info);
  const int depth = png_get_bit_depth(s.png, s.info);
  const int type = png_get_color_type(s.png, s.info);
  // The bank's formats keep sizes in 16 bits; refuse before allocating.
  if (width > 0xFFFF || height > 0xFFFF || std::size_t{width} * height > kMaxPngPixels)
    throw ImageError(path.string() + ": " + std::to_string(width) + "x" + std::to_string(height) +
                     " is larger than any picture the bank can hold");
  if (depth == 16) throw ImageError(path.string() + ": 16 bits a channel; save it with 8 bits a channel");
  out.width = width;
  out.height = height;
  out.indexed = type == PNG_COLOR_TYPE_PALETTE;
  if (out.indexed) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(s.png, s.info, &colours, &count);
    for (int i = 0; i < count; ++i) out.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    // tRNS may be shorter than the palette, so the entries start opaque: four colours with alphas
    // 0 and 128 give 0, 128, 255, 255.
    out.opacity.assign(out.palette.size(), 0xFF);
    png_bytep alpha = nullptr;
    int alphas = 0;
    if (png_get_tRNS(s.png, s.info, &alpha, &alphas, nullptr) & PNG_INFO_tRNS)
      for (int i = 0; i < alphas && i < count; ++i) out.opacity[i] = alpha[i];
    // Spreads 1, 2 and 4-bit indices to one byte each, the layout the one-channel buffer below
    // expects.
    png_set_packing(s.png);
  } else {
    png_set_expand(s.png);  // grey below 8 bits, and tRNS as alpha
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    // Adds 255 only where there is no alpha channel yet, so grey and colour images alike end with
    // four channels.
    png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(s.png);
  // Puts the conversions requested above into effect, so it must follow them and come before the
  // rows are read.
  png_read_update_info(s.png, s.info);
  const std::size_t channels = out.indexed ? 1 : 4;
  std::vector<uint8_t>& bytes = out.indexed ? out.pixels : out.rgba;
  bytes.resize(std::size_t{width} * height * channels);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = bytes.data() + std::size_t{y} * width * channels;
  png_read_image(s.png, rows.data());
  // Reads on to the closing chunk, so a file cut off after its last row is refused too.
  png_read_end(s.png, nullptr);
  return out;
}

void WriteIndexedPng(const std::filesystem::path& path, const Bitmap& image,
                     const std::array<uint8_t, 768>& palette, bool transparent_zero) {
  PngErrorText error;
  PngSession s;
  s.writing = true;
  std::vector<png_bytep> rows(image.height);
  for (uint16_t y = 0; y < image.height; ++y)
    rows[y] = const_cast<uint8_t*>(image.pixels.data()) + std::size_t{y} * image.width;
  s.file = std::fopen(path.c_str(), "wb");
  if (!s.file) throw ImageError(path.string() + ": cannot create");
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!s.png) throw ImageError(path.string() + ": out of memory");
  s.info = png_create_info_struct(s.png);
  if (!s.info) throw ImageError(path.string() + ": out of memory");
  if (setjmp(png_jmpbuf(s.png))) throw ImageError(path.string() + ": cannot write (" + error.text + ")");
  png_init_io(s.png, s.file);
  png_set_IHDR(s.png, s.info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  png_set_PLTE(s.png, s.info, colours, 256);
  png_byte clear = 0;
  // A tRNS chunk of one entry covers index 0 alone; the other colours stay opaque.
  if (transparent_zero) png_set_tRNS(s.png, s.info, &clear, 1, nullptr);
  png_write_info(s.png, s.info);
  png_write_image(s.png, rows.data());
  png_write_end(s.png, nullptr);
  // Buffered bytes may reach the system only now, and the destructor ignores what fclose returns,
  // so a full disk has to be noticed here.
  if (std::fflush(s.file) != 0 || std::ferror(s.file)) throw ImageError(path.string() + ": cannot write");
}

}  // namespace tools
