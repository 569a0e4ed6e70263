#include <graphics/br_graphics_png.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The file, closed however the writing ends; libpng's structures likewise.
struct File {
  FILE *f;
  ~File() {
    if (f) std::fclose(f);
  }
};
struct Writer {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Writer() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// libpng reports faults by a long jump back to the setjmp in writeRows.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// Writes the rows; false on any fault. Apart from brWriteSurfacePng, so that nothing with a
// destructor lives in the frame setjmp returns to.
bool writeRows(Writer &w, FILE *f, const unsigned char *data, int width, int height, int stride, png_bytep row) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, f);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The fastest compression; one filter for all rows instead of trying each on every row.
  png_set_compression_level(w.png, 1);
  png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(w.png, w.info);
  for (int y = 0; y < height; y++) {
    // Pixels of RGB24 are 32-bit words 0x00RRGGBB in the machine's byte order.
    const auto *pixels = reinterpret_cast<const std::uint32_t *>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; x++) {
      const std::uint32_t p = pixels[x];
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
    png_write_row(w.png, row);
  }
  png_write_end(w.png, w.info);
  return true;
}

}  // namespace

cairo_status_t brWriteSurfacePng(cairo_surface_t *surface, const char *path) {
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) return CAIRO_STATUS_INVALID_FORMAT;
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  if (data == nullptr || width <= 0 || height <= 0) return CAIRO_STATUS_INVALID_SIZE;
  File file{std::fopen(path, "wb")};
  if (file.f == nullptr) return CAIRO_STATUS_WRITE_ERROR;
  Writer w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  if (w.png == nullptr) return CAIRO_STATUS_NO_MEMORY;
  w.info = png_create_info_struct(w.png);
  if (w.info == nullptr) return CAIRO_STATUS_NO_MEMORY;
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (!writeRows(w, file.f, data, width, height, cairo_image_surface_get_stride(surface), row.data()))
    return CAIRO_STATUS_WRITE_ERROR;
  if (std::fclose(file.f) != 0) {
    file.f = nullptr;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  file.f = nullptr;
  return CAIRO_STATUS_SUCCESS;
}
