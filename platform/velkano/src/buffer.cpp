/*
 * Keeps a growable run of bytes together with a position. Appending goes to the end wherever the
 * position is, and moves the position there; inserting happens at the position and leaves it in
 * place, so two inserts in a row end up in reverse order. Appends and inserts check the size limit
 * before they touch the content, so a refused one changes nothing.
 */
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/init.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

struct VELK_BUFFER {
  std::string data;  // used bytes; std::string keeps the NUL after them
  // Must not exceed data.size(): std::string::insert throws for a position beyond the end.
  // Whatever shortens data has to adjust it.
  uint32_t pos = 0;
};

namespace {

// One below the largest uint32_t, so that the length plus a terminating NUL still fits the type.
constexpr size_t kMaxBufferSize = std::numeric_limits<uint32_t>::max() - 1;

// Written as a subtraction because a sum with a huge extra could wrap.
bool fits(const VELK_BUFFER *buf, size_t extra) { return extra <= kMaxBufferSize - buf->data.size(); }

int appendRaw(VELK_BUFFER *buf, const char *bytes, size_t len) {
  VELK_ASSERT(buf);
  if (!bytes && len) return VELK_ERROR_INVALID;
  if (!fits(buf, len)) return VELK_ERROR_INVALID;
  // A null pointer is allowed with length 0, but std::string must not be given one.
  buf->data.append(bytes ? bytes : "", len);
  buf->pos = static_cast<uint32_t>(buf->data.size());
  return 0;
}

int insertRaw(VELK_BUFFER *buf, const char *bytes, size_t len) {
  VELK_ASSERT(buf);
  if (!bytes && len) return VELK_ERROR_INVALID;
  if (!fits(buf, len)) return VELK_ERROR_INVALID;
  buf->data.insert(buf->pos, bytes ? bytes : "", len);
  return 0;
}

}  // namespace

// Copies the bytes, with used capped at size unless size is 0: used 10 gives 4 bytes for size 4
// and 10 for size 0. Memory handed over must come from malloc, as it is released with free. The
// position starts at 0 even with content.
VELK_BUFFER *VELK_Buffer_new(char *bytes, uint32_t size, uint32_t used, int takeOwnership) {
  auto *buf = new VELK_BUFFER;
  if (bytes) {
    buf->data.assign(bytes, used <= size || size == 0 ? used : size);
    // The caller handed the memory over; the content now lives in the buffer.
    if (takeOwnership) free(bytes);
  } else if (size) {
    buf->data.reserve(size);
  }
  return buf;
}

void VELK_Buffer_free(VELK_BUFFER *buf) { delete buf; }

// The pointer is good only until the buffer is next changed or freed.
const char *VELK_Buffer_GetStart(const VELK_BUFFER *buf) {
  VELK_ASSERT(buf);
  return buf->data.c_str();
}

uint32_t VELK_Buffer_GetUsedBytes(const VELK_BUFFER *buf) {
  VELK_ASSERT(buf);
  return static_cast<uint32_t>(buf->data.size());
}

uint32_t VELK_Buffer_GetPos(const VELK_BUFFER *buf) {
  VELK_ASSERT(buf);
  return buf->pos;
}

int VELK_Buffer_SetPos(VELK_BUFFER *buf, uint32_t pos) {
  VELK_ASSERT(buf);
  if (pos > buf->data.size()) return VELK_ERROR_INVALID;
  buf->pos = pos;
  return 0;
}

int VELK_Buffer_AppendString(VELK_BUFFER *buf, const char *text) {
  if (!text) return VELK_ERROR_INVALID;
  return appendRaw(buf, text, std::char_traits<char>::length(text));
}

int VELK_Buffer_AppendBytes(VELK_BUFFER *buf, const char *bytes, uint32_t len) {
  return appendRaw(buf, bytes, len);
}

int VELK_Buffer_AppendByte(VELK_BUFFER *buf, char c) { return appendRaw(buf, &c, 1); }

int VELK_Buffer_AppendArgs(VELK_BUFFER *buf, const char *format, ...) {
  VELK_ASSERT(buf);
  if (!format) return VELK_ERROR_INVALID;
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures. It works on a copy because a va_list that was read through
  // cannot be used again for the second pass.
  const int needed = vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed < 0) {
    va_end(args);
    return VELK_ERROR_INVALID;
  }
  std::string text(static_cast<size_t>(needed), '\0');
  // size() + 1 covers the NUL, which lands on the terminator the string already has.
  vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return appendRaw(buf, text.data(), text.size());
}

int VELK_Buffer_FillWithBytes(VELK_BUFFER *buf, unsigned char byte, uint32_t count) {
  VELK_ASSERT(buf);
  if (!fits(buf, count)) return VELK_ERROR_INVALID;
  buf->data.append(count, static_cast<char>(byte));
  buf->pos = static_cast<uint32_t>(buf->data.size());
  return 0;
}

int VELK_Buffer_InsertString(VELK_BUFFER *buf, const char *text) {
  if (!text) return VELK_ERROR_INVALID;
  return insertRaw(buf, text, std::char_traits<char>::length(text));
}

// The byte goes in by value: a copy from the caller's variable made GCC 12 warn (-Wrestrict)
// that the copy might overlap the text.
int VELK_Buffer_InsertByte(VELK_BUFFER *buf, char c) {
  VELK_ASSERT(buf);
  if (!fits(buf, 1)) return VELK_ERROR_INVALID;
  buf->data.insert(buf->pos, 1, c);
  return 0;
}

void VELK_Buffer_Reset(VELK_BUFFER *buf) {
  VELK_ASSERT(buf);
  buf->data.clear();
  buf->pos = 0;
}

int VELK_Buffer_Crop(VELK_BUFFER *buf, uint32_t pos, uint32_t len) {
  VELK_ASSERT(buf);
  if (pos > buf->data.size() || len > buf->data.size() - pos) return VELK_ERROR_INVALID;
  buf->data = buf->data.substr(pos, len);
  // The position follows its byte and is clamped to the kept range: for pos 10 and len 5, 12
  // becomes 2, 4 becomes 0 and 30 becomes 5.
  buf->pos = buf->pos < pos ? 0 : std::min(buf->pos - pos, len);
  return 0;
}
