#pragma once
// Flicker codes for optical TAN generators (HHD 1.3 and 1.4), made from a bank's challenge.
#include <string>
#include <string_view>

namespace zv {

// Translates a challenge into the flicker code a TAN generator reads: the challenge's
// machine-readable data (HHD_UC, "<LC><LS>[control bytes]<start code><LDE><data>..."), or
// a text with that data between "CHLGUC" plus four characters and "CHLGTEXT" (a "0" is put
// in front). Blanks and punctuation are dropped, letters read in upper case. The code keeps
// the start code's control-byte flag; text elements are marked 0x40 when control bytes
// follow the start code (HHD 1.4), else 0x10 (HHD 1.3); hexadecimal digits are upper case,
// the Luhn and XOR check digits end it. → true with *flickerCode, or false with the reason
// in *error (*flickerCode is left alone).
bool hhdFlickerCode(std::string_view challenge, std::string *flickerCode, std::string *error);

// The same for the machine-readable challenge (HHD_UC) as it stands: every character counts,
// so data elements may hold blanks, points or dashes; the total length has three digits
// (HHD 1.4) or two (HHD 1.3), whichever matches the data that follow.
bool hhdFlickerCodeOfData(std::string_view data, std::string *flickerCode, std::string *error);

// The text of a challenge for the user: what follows "CHLGTEXT" and its four-digit length,
// or the whole text when it holds no "CHLGUC" data.
std::string hhdChallengeText(const std::string &challenge);

}  // namespace zv
