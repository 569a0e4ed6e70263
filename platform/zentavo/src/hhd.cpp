// HHD 1.3/1.4 challenges to flicker codes, with Luhn and XOR check digits.
#include <zentavo/hhd.h>

#include <algorithm>
#include <cstdio>

namespace zv {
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
// How a text element's length byte is marked in the flicker code.
constexpr int kTextFlagHhd14 = 0x40;
constexpr int kTextFlagHhd13 = 0x10;

const char kHexDigits[] = "0123456789ABCDEF";

bool isDecimal(char c) {
  return c >= '0' && c <= '9';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

std::string hexByte(int value) {
  return {kHexDigits[(value >> 4) & 0xf], kHexDigits[value & 0xf]};
}

// Upper-case digits, letters and commas of the challenge; everything else is dropped.
std::string cleanChallenge(std::string_view challenge) {
  std::string cleaned;
  for (char c : challenge) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    if (isDecimal(c) || (c >= 'A' && c <= 'Z') || c == ',')
      cleaned += c;
  }
  return cleaned;
}

// The data between "CHLGUC" plus four characters and "CHLGTEXT", with a "0" in front;
// the whole text when the markers are missing.
std::string cutOutData(const std::string &cleaned) {
  const size_t marker = cleaned.find("CHLGUC");
  if (marker == std::string::npos)
    return cleaned;
  const size_t afterMarker = std::min(cleaned.size(), marker + 6 + 4);
  const size_t end = cleaned.find("CHLGTEXT", afterMarker);
  if (end == std::string::npos)
    return cleaned;
  return "0" + cleaned.substr(afterMarker, end - afterMarker);
}

class Translator {
public:
  explicit Translator(std::string_view text) : text_(text) {}

  bool translate(std::string *code);
  const std::string &error() const { return error_; }

private:
  std::string_view text_;
  size_t pos_ = 0;
  std::string payload_;
  int controlBytes_ = 0;
  std::string error_;

  bool fail(std::string why) {
    error_ = std::move(why);
    return false;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  // A number field of count digits; one that ends early because the text ends is read
  // as far as it goes.
  bool readNumber(size_t count, int base, int &value);
  // The next count characters; false when the text holds fewer.
  bool take(size_t count, std::string_view &out);
  // Length byte (when asked for) and digits of a numeric field, padded with "F".
  bool appendNumeric(std::string_view digits, bool withLengthByte);
  bool appendText(std::string_view chars);
  bool translateStartCode();
  bool translateDataElements();
  bool luhnDigit(const std::string &code, int &digit);
};

bool Translator::readNumber(size_t count, int base, int &value) {
  value = 0;
  for (size_t i = 0; i < count && !atEnd(); i++) {
    const char c = text_[pos_++];
    const int digit = base == 10 ? (isDecimal(c) ? c - '0' : -1) : hexValue(c);
    if (digit < 0)
      return fail(base == 10 ? "Bad char in data (no decimal digit)" : "Bad char in data (no hexadecimal digit)");
    value = value * base + digit;
  }
  return true;
}

bool Translator::take(size_t count, std::string_view &out) {
  if (text_.size() - pos_ < count)
    return fail("Element runs past the end of the challenge");
  out = text_.substr(pos_, count);
  pos_ += count;
  return true;
}

bool Translator::appendNumeric(std::string_view digits, bool withLengthByte) {
  const int bytes = static_cast<int>((digits.size() + 1) / 2);
  if (bytes > kMaxElementBytes)
    return fail("Element too long for the flicker code");
  if (withLengthByte)
    payload_ += hexByte(bytes);
  payload_ += digits;
  if (digits.size() % 2)
    payload_ += 'F';
  return true;
}

bool Translator::appendText(std::string_view chars) {
  if (chars.size() > static_cast<size_t>(kMaxElementBytes))
    return fail("Element too long for the flicker code");
  const int flag = controlBytes_ > 0 ? kTextFlagHhd14 : kTextFlagHhd13;
  payload_ += hexByte(static_cast<int>(chars.size()) | flag);
  for (char c : chars)
    payload_ += hexByte(static_cast<unsigned char>(c));
  return true;
}

// Start-code length byte (with the control-byte flag), control bytes and start code.
bool Translator::translateStartCode() {
  int ls = 0;
  if (!readNumber(2, 16, ls))
    return false;
  const int startLength = ls & kLsLengthMask;
  payload_ += hexByte(((startLength + 1) / 2) | (ls & kLsControlFlag));

  bool more = (ls & kLsControlFlag) != 0;
  while (more) {
    if (++controlBytes_ > kMaxControlBytes)
      return fail("Too many control bytes");
    std::string_view digits;
    if (!take(2, digits))
      return false;
    const int high = hexValue(digits[0]), low = hexValue(digits[1]);
    if (high < 0 || low < 0)
      return fail("Bad char in data (no hexadecimal digit)");
    const int control = high * 16 + low;
    payload_ += hexByte(control);
    more = (control & kControlByteMore) != 0;
  }

  std::string_view startCode;
  if (!take(static_cast<size_t>(startLength), startCode))
    return false;
  if (!std::all_of(startCode.begin(), startCode.end(), isDecimal))
    return fail("Bad char in data (no decimal digit)");
  return appendNumeric(startCode, false);
}

bool Translator::translateDataElements() {
  while (!atEnd()) {
    int lde = 0;
    if (!readNumber(2, 10, lde))
      return false;
    std::string_view chars;
    if (!take(static_cast<size_t>(lde & kLdeLengthMask), chars))
      return false;
    const bool numeric = !(lde & kLdeTextFlag) && std::all_of(chars.begin(), chars.end(), isDecimal);
    if (!(numeric ? appendNumeric(chars, true) : appendText(chars)))
      return false;
  }
  return true;
}

int hexByteAt(const std::string &code, size_t pos) {
  return hexValue(code[pos]) * 16 + hexValue(code[pos + 1]);
}

// Walks the code from LC: each length byte's low four bits give the bytes of data that
// follow (the control bytes, which follow the start code's length byte, count as data).
// Sums the high digit of each data byte and the digit sum of twice its low digit.
bool Translator::luhnDigit(const std::string &code, int &digit) {
  auto tooFew = [&](size_t pos, size_t need) {
    return fail("Too few bytes in buffer (" + std::to_string(code.size() - pos) + "<" + std::to_string(need) +
                ") at [" + code.substr(pos) + "]");
  };
  const int lc = hexByteAt(code, 0);
  size_t pos = 2;
  std::string collected;
  bool startCode = true;
  for (int consumed = 0; consumed < lc - 2;) {
    if (code.size() - pos < 2)
      return tooFew(pos, 2);
    int bytes = hexByteAt(code, pos) & 0x0f;
    pos += 2;
    if (startCode)
      bytes += controlBytes_;
    startCode = false;
    const size_t need = 2 * static_cast<size_t>(bytes);
    if (code.size() - pos < need)
      return tooFew(pos, need);
    collected += code.substr(pos, need);
    pos += need;
    consumed += 1 + bytes;
  }
  if (collected.size() % 2)
    return fail("Invalid number of bytes in payload (" + std::to_string(collected.size()) + ")");
  int sum = 0;
  for (size_t i = 0; i < collected.size(); i += 2) {
    const int twiceLow = 2 * hexValue(collected[i + 1]);
    sum += hexValue(collected[i]) + twiceLow / 10 + twiceLow % 10;
  }
  digit = (10 - sum % 10) % 10;
  return true;
}

bool Translator::translate(std::string *flickerCode) {
  int totalLength = 0;  // read for its place only
  if (!readNumber(3, 10, totalLength) || !translateStartCode() || !translateDataElements())
    return false;
  const int lc = static_cast<int>((payload_.size() + 3) / 2);
  if (lc > kMaxCodeBytes)
    return fail("Challenge too long for the flicker code");
  std::string code = hexByte(lc) + payload_;
  int luhn = 0;
  if (!luhnDigit(code, luhn))
    return false;
  int parity = 0;
  for (char c : code)
    parity ^= hexValue(c);
  code += kHexDigits[luhn];
  code += kHexDigits[parity];
  *flickerCode = std::move(code);
  return true;
}

}  // namespace

bool hhdFlickerCode(std::string_view challenge, std::string *flickerCode, std::string *error) {
  const std::string working = cutOutData(cleanChallenge(challenge));
  Translator translator(working);
  if (translator.translate(flickerCode))
    return true;
  *error = translator.error();
  return false;
}

bool hhdFlickerCodeOfData(std::string_view data, std::string *flickerCode, std::string *error) {
  auto lengthFits = [&](size_t digits) {
    if (data.size() < digits || !std::all_of(data.begin(), data.begin() + long(digits), isDecimal))
      return false;
    return std::stoul(std::string(data.substr(0, digits))) == data.size() - digits;
  };
  // The translation reads a three-digit total length.
  const std::string working = !lengthFits(3) && lengthFits(2) ? "0" + std::string(data) : std::string(data);
  Translator translator(working);
  if (translator.translate(flickerCode))
    return true;
  *error = translator.error();
  return false;
}

std::string hhdChallengeText(const std::string &challenge) {
  const size_t data = challenge.find("CHLGUC");
  const size_t marker = data == std::string::npos ? data : challenge.find("CHLGTEXT", data);
  if (marker == std::string::npos)
    return challenge;
  size_t at = marker + 8;
  for (size_t i = 0; i < 4 && at < challenge.size() && isDecimal(challenge[at]); i++)
    at++;
  const size_t start = challenge.find_first_not_of(' ', at);
  return start == std::string::npos ? "" : challenge.substr(start);
}

}  // namespace zv
