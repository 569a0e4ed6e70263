/*
 * Makes buffers holding given bytes and copies their content back into strings, so that tests can
 * compare whole contents.
 */
#pragma once
// velk::BufferPtr helpers for the utility-library tests.
#include <velkano/buffer.h>

#include <memory>
#include <string>
#include <velkano/holders.h>

namespace velktest {

inline velk::BufferPtr newBuffer(const std::string &content = "") {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 64, 0, 1));
  VELK_Buffer_AppendBytes(buf.get(), content.data(), static_cast<uint32_t>(content.size()));
  return buf;
}

// Takes the length from the buffer, so zero bytes inside the content do not cut the result short.
inline std::string contentOf(const VELK_BUFFER *buf) {
  return std::string(VELK_Buffer_GetStart(buf), VELK_Buffer_GetUsedBytes(buf));
}

}  // namespace velktest
