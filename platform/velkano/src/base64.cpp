/*
 * Converts bytes to base64 text and back with OpenSSL's EVP block functions and appends the result
 * to a VELK_BUFFER. Encoding handles the whole input in one call and inserts line breaks
 * afterwards. Decoding first strips line breaks and checks the form, then decodes and cuts off the
 * bytes that only stand for padding. Empty input succeeds and appends nothing.
 */
#include <velkano/base64.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

#include "text_internal.h"

namespace {

bool isBase64Char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// The text without line breaks, when it is well-formed base64 (whole quanta, padding
// only at the end); otherwise false.
bool canonicalText(const uint8_t *text, uint32_t size, std::string &out) {
  out.reserve(size);
  for (uint32_t i = 0; i < size; ++i) {
    // Only CR and LF are skipped; a space or tab stays in and fails the character check below.
    if (text[i] == '\r' || text[i] == '\n') continue;
    out += static_cast<char>(text[i]);
  }
  if (out.size() % 4 != 0) return false;
  // At most two '=' count as padding. "A===" has a valid length, but its remaining "A=" still
  // holds a '=' and is refused.
  const size_t padding = out.size() >= 2 && out.compare(out.size() - 2, 2, "==") == 0 ? 2
                         : !out.empty() && out.back() == '='                           ? 1
                                                                                       : 0;
  for (size_t i = 0; i < out.size() - padding; ++i)
    if (!isBase64Char(static_cast<unsigned char>(out[i]))) return false;
  return true;
}

}  // namespace

int VELK_Base64_Encode(const uint8_t *data, uint32_t len, VELK_BUFFER *buf, uint32_t maxLineLength) {
  if ((!data && len) || !buf) return VELK_ERROR_INVALID;
  if (len == 0) return 0;
  // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
  // writes: 5 bytes need 4 * 2 + 1 = 9. The cast keeps len + 2 from wrapping in 32 bits.
  std::vector<unsigned char> encoded(4 * ((static_cast<size_t>(len) + 2) / 3) + 1);
  const int written = EVP_EncodeBlock(encoded.data(), data, static_cast<int>(len));
  if (written < 0) return VELK_ERROR_GENERIC;
  std::string out;
  for (int i = 0; i < written; ++i) {
    // The break goes before a character, so the text neither starts nor ends with one.
    if (maxLineLength && i && i % maxLineLength == 0) out += '\n';
    out += static_cast<char>(encoded[i]);
  }
  return velk_text::appendText(buf, out);
}

int VELK_Base64_Decode(const uint8_t *text, uint32_t size, VELK_BUFFER *buf) {
  if ((!text && size) || !buf) return VELK_ERROR_INVALID;
  std::string clean;
  if (!canonicalText(text, size, clean)) return VELK_ERROR_INVALID;
  if (clean.empty()) return 0;
  std::vector<unsigned char> decoded(clean.size() / 4 * 3 + 1);
  const int written = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char *>(clean.data()),
                                      static_cast<int>(clean.size()));
  if (written < 0) return VELK_ERROR_INVALID;
  // The block decoder counts padding as zero bytes; drop them.
  const size_t padding = clean.size() - clean.find_last_not_of('=') - 1;
  // "QQ==" decodes to 3 bytes with 2 of padding, so a single byte is appended.
  return VELK_Buffer_AppendBytes(buf, reinterpret_cast<const char *>(decoded.data()),
                                 static_cast<uint32_t>(written - static_cast<int>(padding)));
}
