#pragma once
// Translation of an HHD 1.3/1.4 optical challenge into the flicker code a flicker display shows.

typedef struct VELK_BUFFER VELK_BUFFER;

// Appends the flicker code of challenge to flickerCode (zv::hhdFlickerCode): the total length,
// the start code and the data elements re-encoded with their own length bytes, then a Luhn and
// an XOR check digit. 0 on success; VELK_ERROR_INVALID, logged, for a challenge that is
// malformed, runs past its end or does not fit the code's length fields (the buffer is then
// left as it was).
int BE_HHD14_Translate(const char *challenge, VELK_BUFFER *flickerCode);
