// PNG writing and reading through libpng, with every error of the library and the file checked.
#include "render/png_file.h"

#include <csetjmp>
#include <cstdio>

#include <png.h>

namespace {

// Encodes RGBA rows to a PNG file and decodes them back through libpng. Each direction opens the
// file, creates the png and info structs, and sets a jump point before any I/O call, because
// quiet_error jumps there instead of returning. Both structs are then destroyed on the success and
// failure paths alike. Writing checks the stream after encoding, while reading leaves closing to
// the destructor.
struct FileCloser {
  FILE* f;
  ~FileCloser() {
    if (f) std::fclose(f);
  }
};

// The caller reports a failed file in its own words; libpng's messages would only repeat it on stderr.
[[noreturn]] void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

bool encode(FILE* f, const uint8_t* rgba, int w, int h) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // setjmp may only stand alone in a condition; inside "||" its second return is undefined.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are tightly packed: with w = 3, row 2 starts at byte 2 * 3 * 4 = 24. Widening before
  // multiplying keeps large offsets out of int arithmetic.
  for (int y = 0; y < h; ++y) png_write_row(png, rgba + static_cast<size_t>(y) * static_cast<size_t>(w) * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace png_file {

bool write_rgba(const std::string& path, const uint8_t* rgba, int w, int h) {
  if (!rgba || w < 1 || h < 1) return false;
  FILE* f = std::fopen(path.c_str(), "wbe");
  if (!f) return false;
  bool ok = encode(f, rgba, w, h);
  // Each call stands left of "&& ok", so it runs even after a failure; otherwise a failed encode
  // would skip fclose and leak the handle.
  ok = std::fflush(f) == 0 && ok;
  ok = !std::ferror(f) && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

bool read_rgba(const std::string& path, std::vector<uint8_t>& rgba, int& w, int& h) {
  FileCloser file{std::fopen(path.c_str(), "rbe")};
  if (!file.f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.f);
  png_read_info(png, info);
  // No transforms are requested, so only this format yields the four bytes per pixel that the row
  // buffer is sized for.
  bool rgba8 = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGBA && png_get_bit_depth(png, info) == 8;
  if (!rgba8) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // The outputs change before the rows are decoded, so they are meaningful only when true is
  // returned.
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  for (int y = 0; y < h; ++y) png_read_row(png, rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace png_file
