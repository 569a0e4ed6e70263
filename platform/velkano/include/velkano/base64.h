#pragma once
// Base64 (standard alphabet with padding).
#include <cstdint>

typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the encoding of data; maxLineLength > 0 breaks lines with "\n" after that many
// characters (no break after the last line).
int VELK_Base64_Encode(const uint8_t *data, uint32_t len, VELK_BUFFER *buf, uint32_t maxLineLength);
// Appends the decoded bytes of text (size bytes). Line breaks (CR, LF) are skipped; any
// other character outside the alphabet, bad padding or a bad length → VELK_ERROR_INVALID (nothing
// appended).
int VELK_Base64_Decode(const uint8_t *text, uint32_t size, VELK_BUFFER *buf);
