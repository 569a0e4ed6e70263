// Document numbers: base-23 seconds since the epoch plus a check character.
#include <engine/lib/business/be_idgen.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/vtime.h>
#include <velkano/holders.h>

#ifndef BE_LOGDOMAIN
#define BE_LOGDOMAIN "be"
#endif

namespace {

// The 23 characters are also the digit values: C is 0, E is 1, 9 is 22. Reordering or changing
// them alters the check of ids already handed out.
constexpr std::string_view kAlphabet = "CEFGHJKLPQRSTWXYZ235679";
constexpr uint64_t kBase = kAlphabet.size();
constexpr size_t kMaxDigits = 255;

// Only alphabet characters count, so separators in a prefix do not change the check.
char checkCharacter(std::string_view text) {
  uint64_t sum = 0;
  // Character codes are summed, not alphabet positions. For "C", 67 % 23 = 21, and (23 - 21) % 23
  // = 2 gives F.
  for (char c : text) {
    if (kAlphabet.find(c) != std::string_view::npos) sum = (sum + static_cast<unsigned char>(c)) % kBase;
  }
  // The outer remainder keeps a sum of 0 at index 0; without it the index would be 23, one past
  // the end.
  return kAlphabet[(kBase - sum) % kBase];
}

// Whole seconds since the epoch; a clock before the epoch counts as 0.
uint64_t secondsSinceEpoch() {
  velk::TimePtr epoch(VELK_Time_fromUtcString("20100101-00:00:00", "YYYYMMDD-hh:mm:ss"));
  velk::TimePtr now(VELK_CurrentTime());
  const double seconds = VELK_Time_Diff(now.get(), epoch.get());
  // Casting a negative double to an unsigned type is undefined, hence the test first.
  return seconds > 0 ? static_cast<uint64_t>(seconds) : 0;
}

std::string base23(uint64_t n) {
  std::string digits;
  // The loop body runs at least once, so 0 becomes "C" and not an empty string. Digits come lowest
  // first: 25 yields F, then E, reversed to "EF".
  do {
    digits += kAlphabet[n % kBase];
    n /= kBase;
  } while (n != 0 && digits.size() < kMaxDigits);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

}  // namespace

int BE_IdGen_MkId(const char *prefix, VELK_BUFFER *buffer) { return BE_IdGen_MkIdAfter(prefix, 0, buffer); }

int BE_IdGen_MkIdAfter(const char *prefix, unsigned int step, VELK_BUFFER *buffer) {
  if (!buffer) return VELK_ERROR_INVALID;
  std::string id = prefix ? prefix : "";
  id += base23(secondsSinceEpoch() + step);
  // The check covers the prefix too, so it is computed after the digits are appended.
  id += checkCharacter(id);
  VELK_Buffer_AppendString(buffer, id.c_str());
  return BE_IdGen_CheckId(id.c_str());
}

int BE_IdGen_CheckId(const char *id) {
  const std::string_view text = id ? id : "";
  // The empty test must come first, because back() needs at least one character.
  if (text.empty() || text.back() != checkCharacter(text.substr(0, text.size() - 1))) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Id [%s] is invalid", std::string(text).c_str());
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}
