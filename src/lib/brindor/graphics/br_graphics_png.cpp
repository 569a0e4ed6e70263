/*
 * Streams an RGB24 cairo surface into a PNG file in one pass: signature, header chunk, compressed
 * rows, end chunk. Rows are repacked one at a time and fed to a single deflate stream, whose
 * output buffer is written out as a chunk whenever it fills, so memory use depends on the width
 * and not on the height. Single writes go unchecked; stdio remembers a failure in the stream's
 * error flag, which is read once before closing.
 */
#include <graphics/br_graphics_png.h>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <velkano/holders.h>

namespace {

// Compressed bytes per IDAT chunk.
constexpr size_t kChunkBytes = 64 << 10;

// Shifting makes the result independent of the machine's byte order: 640 becomes 0, 0, 2, 128.
void putBigEndian(unsigned char *p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

// One chunk: length, type, data, CRC of type and data.
void writeChunk(FILE *f, const char *type, const unsigned char *data, size_t size) {
  unsigned char head[8];
  putBigEndian(head, static_cast<uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  // The end chunk passes a null pointer, for which zlib's crc32 returns its start value; calling
  // it then would throw away the CRC of the type.
  if (size > 0)
    crc = crc32(crc, data, static_cast<uInt>(size));
  unsigned char tail[4];
  putBigEndian(tail, static_cast<uint32_t>(crc));
  std::fwrite(head, 1, sizeof(head), f);
  if (size > 0)
    std::fwrite(data, 1, size, f);
  std::fwrite(tail, 1, sizeof(tail), f);
}

// zlib's deflate stream (on the caller's stack), ended with its holder.
void endDeflate(z_stream *z) { deflateEnd(z); }
using DeflateEnd = velk::Owned<z_stream, endDeflate>;

// Compresses the rows into IDAT chunks; false when zlib fails.
bool writeImageData(FILE *f, const unsigned char *data, int width, int height, int stride) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  // Declared only once deflateInit2 has succeeded, so each return below ends a stream that was
  // really started.
  DeflateEnd ended(&z);
  // The vector starts zeroed and the pixel loop writes from index 1, so the filter byte stays 0
  // for every row.
  std::vector<unsigned char> row(1 + static_cast<size_t>(width) * 3), out(kChunkBytes);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  for (int y = 0; y < height; y++) {
    // Each row: the filter type (0, none), then the pixels, whose RGB24 words are 0x00RRGGBB
    // in the machine's byte order.
    const auto *pixels = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride);
    unsigned char *rgb = row.data() + 1;
    for (int x = 0; x < width; x++) {
      const uint32_t p = pixels[x];
      rgb[3 * x] = static_cast<unsigned char>(p >> 16);
      rgb[3 * x + 1] = static_cast<unsigned char>(p >> 8);
      rgb[3 * x + 2] = static_cast<unsigned char>(p);
    }
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    // Only Z_FINISH makes deflate emit the end of the stream, so the caller must pass a height of
    // at least 1.
    const int flush = y == height - 1 ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
      const int rv = deflate(&z, flush);
      // Z_BUF_ERROR only means that no progress was possible, as when the previous call used up
      // the row and filled the buffer exactly.
      if (rv != Z_OK && rv != Z_STREAM_END && rv != Z_BUF_ERROR)
        return false;
      const bool full = z.avail_out == 0;
      if (full || rv == Z_STREAM_END) {
        writeChunk(f, "IDAT", out.data(), out.size() - z.avail_out);
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
      }
      // A full buffer may leave output pending inside zlib, so the loop goes round again even when
      // the row is used up.
      if (rv == Z_STREAM_END || (!full && z.avail_in == 0))
        break;
    }
  }
  return true;
}

}  // namespace

cairo_status_t brWriteSurfacePng(cairo_surface_t *surface, const char *path) {
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_RGB24) return CAIRO_STATUS_INVALID_FORMAT;
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const unsigned char *data = cairo_image_surface_get_data(surface);
  if (data == nullptr || width <= 0 || height <= 0) return CAIRO_STATUS_INVALID_SIZE;
  velk::FilePtr file(std::fopen(path, "wb"));
  if (!file) return CAIRO_STATUS_WRITE_ERROR;
  static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  std::fwrite(signature, 1, sizeof(signature), file.get());
  // Width, height, 8 bits per channel, RGB, deflate, adaptive filtering, no interlace.
  unsigned char header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};
  putBigEndian(header, static_cast<uint32_t>(width));
  putBigEndian(header + 4, static_cast<uint32_t>(height));
  writeChunk(file.get(), "IHDR", header, sizeof(header));
  if (!writeImageData(file.get(), data, width, height, cairo_image_surface_get_stride(surface)))
    return CAIRO_STATUS_NO_MEMORY;
  writeChunk(file.get(), "IEND", nullptr, 0);
  // The flag has to be read while the stream is open. fclose writes out what is still buffered and
  // can fail by itself, and release keeps the holder from closing the file twice.
  const bool failed = std::ferror(file.get()) != 0;
  if (std::fclose(file.release()) != 0 || failed) return CAIRO_STATUS_WRITE_ERROR;
  return CAIRO_STATUS_SUCCESS;
}
