#pragma once
// A buffer owned by the test and its content as a string.
#include <memory>
#include <string>

#include <velkano/buffer.h>

using TestBuffer = std::unique_ptr<VELK_BUFFER, decltype(&VELK_Buffer_free)>;

inline TestBuffer newTestBuffer(const char *initial = "") {
  TestBuffer buf(VELK_Buffer_new(nullptr, 32, 0, 0), &VELK_Buffer_free);
  VELK_Buffer_AppendString(buf.get(), initial);
  return buf;
}

inline std::string bufferText(const TestBuffer &buf) {
  return std::string(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}
