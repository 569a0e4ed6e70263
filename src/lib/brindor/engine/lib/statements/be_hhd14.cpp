// HHD 1.4 challenge to flicker code, with Luhn and XOR check digits.
#include <engine/lib/statements/be_hhd14.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <engine/be_utils.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/text.h>
#include <velkano/holders.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

namespace {

// A challenge carries at most this many control bytes.
constexpr int kMaxControlBytes = 9;
// The flicker device and the Luhn walk read an element's byte count from the low four
// bits of its length byte.
constexpr int kMaxElementBytes = 15;
// The total length LC is a single byte.
constexpr int kMaxCodeBytes = 0xff;

constexpr int kLsLengthMask = 0x3f;
constexpr int kLsControlFlag = 0x80;
constexpr int kControlByteMore = 0x80;
constexpr int kLdeLengthMask = 0x3f;
constexpr int kLdeTextFlag = 0x40;
constexpr int kTextLengthFlag = 0x10;

bool isDecimal(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int fail(const char *message) {
  VELK_LOG_ERROR(BE_LOGDOMAIN, "%s", message);
  return VELK_ERROR_INVALID;
}

std::string hexByte(int value) {
  char text[8];
  std::snprintf(text, sizeof(text), "%02x", value & 0xff);
  return text;
}

// Upper-case digits, letters and commas of the challenge; everything else is dropped.
std::string cleanChallenge(const char *challenge) {
  std::string cleaned;
  for (const char *p = challenge; *p; p++) {
    char c = *p;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (isDecimal(c) || (c >= 'A' && c <= 'Z') || c == ',') cleaned += c;
  }
  return cleaned;
}

// The data between "CHLGUC" plus four characters and "CHLGTEXT", with a "0" in front;
// the whole text when the markers are missing.
std::string cutOutData(const std::string &cleaned) {
  const char *begin = cleaned.c_str();
  const char *marker = BE_Utils_StrCaseStr(begin, "CHLGUC");
  if (!marker) return cleaned;
  const size_t afterMarker = std::min(cleaned.size(), static_cast<size_t>(marker - begin) + 6 + 4);
  const char *end = BE_Utils_StrCaseStr(begin + afterMarker, "CHLGTEXT");
  if (!end) return cleaned;
  return "0" + cleaned.substr(afterMarker, static_cast<size_t>(end - begin) - afterMarker);
}

class ChallengeReader {
public:
  explicit ChallengeReader(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }

  // A number field of count digits; one that ends early because the text ends is read
  // as far as it goes.
  int readNumber(size_t count, int base, int &value) {
    value = 0;
    for (size_t i = 0; i < count && !atEnd(); i++) {
      const char c = text_[pos_++];
      const int digit = base == 10 ? (isDecimal(c) ? c - '0' : -1) : hexValue(c);
      if (digit < 0)
        return fail(base == 10 ? "Bad char in data (no decimal digit)" : "Bad char in data (no hexadecimal digit)");
      value = value * base + digit;
    }
    return 0;
  }

  // The next count characters; VELK_ERROR_INVALID when the text holds fewer.
  int take(size_t count, std::string_view &out) {
    if (text_.size() - pos_ < count) return fail("Element runs past the end of the challenge");
    out = text_.substr(pos_, count);
    pos_ += count;
    return 0;
  }

private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Length byte and digits of a numeric field, padded with "F" to whole bytes.
int appendNumeric(std::string_view digits, bool withLengthByte, std::string &payload) {
  const int bytes = static_cast<int>((digits.size() + 1) / 2);
  if (bytes > kMaxElementBytes) return fail("Element too long for the flicker code");
  if (withLengthByte) payload += hexByte(bytes);
  payload += digits;
  if (digits.size() % 2) payload += 'F';
  return 0;
}

int appendText(std::string_view chars, std::string &payload) {
  if (chars.size() > static_cast<size_t>(kMaxElementBytes)) return fail("Element too long for the flicker code");
  payload += hexByte(static_cast<int>(chars.size()) | kTextLengthFlag);
  velk::BufferPtr hex(VELK_Buffer_new(nullptr, 64, 0, 0));
  VELK_Text_ToHexBuffer(chars.data(), static_cast<uint32_t>(chars.size()), hex.get(), 0, 0, 0);
  payload += VELK_Buffer_GetStart(hex.get());
  return 0;
}

// Start-code length byte, control bytes and start code. The control-byte flag is not
// carried into the length byte; controlBytes receives their number.
int translateStartCode(ChallengeReader &reader, std::string &payload, int &controlBytes) {
  int ls = 0;
  int rv = reader.readNumber(2, 16, ls);
  if (rv < 0) return rv;
  const int startLength = ls & kLsLengthMask;
  payload += hexByte((startLength + 1) / 2);

  controlBytes = 0;
  bool more = (ls & kLsControlFlag) != 0;
  while (more) {
    if (++controlBytes > kMaxControlBytes) return fail("Too many control bytes");
    std::string_view digits;
    if ((rv = reader.take(2, digits)) < 0) return rv;
    int control = 0;
    if ((rv = ChallengeReader(digits).readNumber(2, 16, control)) < 0) return rv;
    payload += hexByte(control);
    more = (control & kControlByteMore) != 0;
  }

  std::string_view startCode;
  if ((rv = reader.take(static_cast<size_t>(startLength), startCode)) < 0) return rv;
  for (char c : startCode) {
    if (!isDecimal(c)) return fail("Bad char in data (no decimal digit)");
  }
  return appendNumeric(startCode, false, payload);
}

int translateDataElements(ChallengeReader &reader, std::string &payload) {
  while (!reader.atEnd()) {
    int lde = 0;
    int rv = reader.readNumber(2, 10, lde);
    if (rv < 0) return rv;
    std::string_view chars;
    if ((rv = reader.take(static_cast<size_t>(lde & kLdeLengthMask), chars)) < 0) return rv;
    const bool numeric = !(lde & kLdeTextFlag) && chars.find_first_not_of("0123456789") == std::string_view::npos;
    rv = numeric ? appendNumeric(chars, true, payload) : appendText(chars, payload);
    if (rv < 0) return rv;
  }
  return 0;
}

int hexByteAt(std::string_view code, size_t pos) { return hexValue(code[pos]) * 16 + hexValue(code[pos + 1]); }

int tooFewBytes(std::string_view code, size_t pos, size_t need) {
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Too few bytes in buffer (%d<%d) at [%s]", static_cast<int>(code.size() - pos),
                 static_cast<int>(need), std::string(code.substr(pos)).c_str());
  return VELK_ERROR_INVALID;
}

// Walks the code from LC: each length byte's low four bits give the bytes of data that
// follow (the control bytes, which follow the start code's length byte, count as data).
// Sum the high digit of each data byte and the digit sum of twice its low digit.
int luhnDigit(std::string_view code, int controlBytes, int &digit) {
  const int lc = hexByteAt(code, 0);
  size_t pos = 2;
  std::string collected;
  bool startCode = true;
  for (int consumed = 0; consumed < lc - 2;) {
    if (code.size() - pos < 2) return tooFewBytes(code, pos, 2);
    int bytes = hexByteAt(code, pos) & 0x0f;
    pos += 2;
    if (startCode) bytes += controlBytes;
    startCode = false;
    const size_t need = 2 * static_cast<size_t>(bytes);
    if (code.size() - pos < need) return tooFewBytes(code, pos, need);
    collected += code.substr(pos, need);
    pos += need;
    consumed += 1 + bytes;
  }
  if (collected.size() % 2) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid number of bytes in payload (%d)", static_cast<int>(collected.size()));
    return VELK_ERROR_INVALID;
  }
  int sum = 0;
  for (size_t i = 0; i < collected.size(); i += 2) {
    const int twiceLow = 2 * hexValue(collected[i + 1]);
    sum += hexValue(collected[i]) + twiceLow / 10 + twiceLow % 10;
  }
  digit = (10 - sum % 10) % 10;
  return 0;
}

int xorDigit(std::string_view code) {
  int value = 0;
  for (char c : code) value ^= hexValue(c);
  return value;
}

}  // namespace

int BE_HHD14_Translate(const char *challenge, VELK_BUFFER *flickerCode) {
  if (!challenge || !flickerCode) return VELK_ERROR_INVALID;
  const std::string working = cutOutData(cleanChallenge(challenge));
  ChallengeReader reader(working);

  int totalLength = 0;  // read for its place only
  int rv = reader.readNumber(3, 10, totalLength);
  if (rv < 0) return rv;
  std::string payload;
  int controlBytes = 0;
  if ((rv = translateStartCode(reader, payload, controlBytes)) < 0) return rv;
  if ((rv = translateDataElements(reader, payload)) < 0) return rv;

  const int lc = static_cast<int>((payload.size() + 3) / 2);
  if (lc > kMaxCodeBytes) return fail("Challenge too long for the flicker code");
  const std::string code = hexByte(lc) + payload;

  // The buffer is touched only once the whole code is known, so a failure leaves it alone.
  int luhn = 0;
  if ((rv = luhnDigit(code, controlBytes, luhn)) < 0) return rv;
  VELK_Buffer_AppendString(flickerCode, code.c_str());
  VELK_Buffer_AppendArgs(flickerCode, "%X%X", luhn, xorDigit(code));
  return 0;
}
