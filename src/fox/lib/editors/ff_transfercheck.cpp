/*
 * Checks and cleans the texts of a transfer order: the character set, the form of IBAN and BIC,
 * and the lines of the purpose. The functions keep no state and work on UTF-8 bytes. firstRefused
 * is the single judge of the character set, used both for the plain verdict and for naming the
 * offending character, while toSepaCharset rewrites characters beforehand so that a text can pass.
 * joinPurpose and firstSurplusLine count purpose lines in the same way and must change together.
 */
#include <editors/ff_transfercheck.h>

#include <strings.h>
#include <algorithm>
#include <string_view>

#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>

namespace fftransfer {

namespace {

// The characters beside letters and digits; the first three belong to the extended set only.
constexpr std::string_view kExtraCharacters = "'&*$%:?,-(+.)/ ";
constexpr size_t kExtendedOnly = 3;
// Ä Ö Ü ä ö ü ß: the lead byte and the seven second bytes of their two-byte forms.
constexpr unsigned char kUmlautLead = 0xC3;
constexpr unsigned char kUmlautSecond[] = {0x84, 0x96, 0x9C, 0xA4, 0xB6, 0xBC, 0x9F};

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
// Plain ranges rather than isalpha, so the result does not depend on the locale and bytes from
// 0x80 up never count as letters.
bool isAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAsciiAlnum(unsigned char c) { return isAsciiLetter(c) || isAsciiDigit(c); }

bool isAllowedAscii(unsigned char c, bool restricted) {
  if (isAsciiAlnum(c)) return true;
  const std::string_view extras = restricted ? kExtraCharacters.substr(kExtendedOnly) : kExtraCharacters;
  return c != 0 && extras.find(static_cast<char>(c)) != std::string_view::npos;
}

// An allowed umlaut at i: its two bytes, not followed by a further continuation byte.
bool isAllowedUmlaut(std::string_view text, size_t i) {
  // A lead byte at the very end has no second byte and is refused instead of being read past the
  // end.
  if ((unsigned char)text[i] != kUmlautLead || i + 1 >= text.size()) return false;
  const auto second = (unsigned char)text[i + 1];
  if (std::find(std::begin(kUmlautSecond), std::end(kUmlautSecond), second) == std::end(kUmlautSecond)) return false;
  return i + 2 >= text.size() || !isContinuation((unsigned char)text[i + 2]);
}

// The length of the UTF-8 sequence a byte starts; 0 when it starts none.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Continuation bytes, 0xC0 and 0xC1 (overlong forms) and everything from 0xF5 up cannot begin a
  // UTF-8 character.
  return 0;
}

// The whole character at i, or empty when the bytes there are no well-formed character.
std::string_view characterAt(std::string_view text, size_t i) {
  const size_t len = sequenceLength((unsigned char)text[i]);
  if (len == 0 || i + len > text.size()) return {};
  for (size_t k = i + 1; k < i + len; k++)
    if (!isContinuation((unsigned char)text[k])) return {};
  // A surplus continuation byte makes the sequence malformed, just as a missing one does.
  if (i + len < text.size() && isContinuation((unsigned char)text[i + len])) return {};
  return text.substr(i, len);
}

// Needs a position inside the text. Both cases return the same error; only the debug message tells
// a foreign character from broken encoding.
int refuseAt(std::string_view text, size_t i) {
  const std::string_view character = characterAt(text, i);
  if (character.empty()) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "String not properly UTF-8 encoded");
  } else {
    // Copied because a string_view is not null-terminated, which %s requires.
    const std::string shown(character);
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Invalid character in string: '%s'", shown.c_str());
  }
  return VELK_ERROR_BAD_DATA;
}

// Works byte by byte, which suits the ASCII tests passed in: both bytes of an umlaut fail them, so
// "ä1" becomes "1".
std::string keepIf(const std::string &text, bool (*keep)(unsigned char)) {
  std::string out;
  for (char c : text)
    if (keep((unsigned char)c)) out += c;
  return out;
}

}  // namespace

namespace {

// The byte position of the first character outside the set, npos when there is none.
size_t firstRefused(std::string_view text, int restricted) {
  // Each step skips a whole character, so the result is a character's start unless the encoding is
  // broken. In "aäb€" the extended set passes 0, 1 and 3 and returns 4; the restricted set stops
  // at 1.
  for (size_t i = 0; i < text.size();) {
    if (isAllowedAscii((unsigned char)text[i], restricted != 0)) {
      i++;
    } else if (!restricted && isAllowedUmlaut(text, i)) {
      i += 2;
    } else {
      return i;
    }
  }
  return std::string_view::npos;
}

// What a character outside the restricted set is written as in an order; the pairs are
// UTF-8 character and replacement.
struct Replacement {
  std::string_view from;
  std::string_view to;
};
// No character's encoding is the beginning of another's, so the order of the pairs does not
// matter. Characters without a pair, such as "*" or "€", stay in the text and are still refused by
// a later restricted check.
constexpr Replacement kReplacements[] = {
    {"Ä", "Ae"}, {"Ö", "Oe"}, {"Ü", "Ue"}, {"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"ß", "ss"}, {"ẞ", "SS"}, {"À", "A"},
    {"Á", "A"},  {"Â", "A"},  {"Ã", "A"},  {"Å", "A"},  {"Æ", "AE"}, {"Ç", "C"},  {"È", "E"},  {"É", "E"},  {"Ê", "E"},
    {"Ë", "E"},  {"Ì", "I"},  {"Í", "I"},  {"Î", "I"},  {"Ï", "I"},  {"Ñ", "N"},  {"Ò", "O"},  {"Ó", "O"},  {"Ô", "O"},
    {"Õ", "O"},  {"Ø", "O"},  {"Ù", "U"},  {"Ú", "U"},  {"Û", "U"},  {"Ý", "Y"},  {"à", "a"},  {"á", "a"},  {"â", "a"},
    {"ã", "a"},  {"å", "a"},  {"æ", "ae"}, {"ç", "c"},  {"è", "e"},  {"é", "e"},  {"ê", "e"},  {"ë", "e"},  {"ì", "i"},
    {"í", "i"},  {"î", "i"},  {"ï", "i"},  {"ñ", "n"},  {"ò", "o"},  {"ó", "o"},  {"ô", "o"},  {"õ", "o"},  {"ø", "o"},
    {"ù", "u"},  {"ú", "u"},  {"û", "u"},  {"ý", "y"},  {"ÿ", "y"},  {"&", "+"},  {"'", " "},
};

}  // namespace

int _checkStringForSepaCharset(const char *s, int restricted) {
  // The pointer must not be null; an empty string passes with 0.
  const std::string_view text(s);
  const size_t i = firstRefused(text, restricted);
  return i == std::string_view::npos ? 0 : refuseAt(text, i);
}

std::string refusedCharacter(const std::string &text, int restricted) {
  const size_t i = firstRefused(text, restricted);
  if (i == std::string_view::npos) return std::string();
  const std::string_view character = characterAt(text, i);
  // "?" belongs to both sets and is never refused itself, so as a result it can only mean broken
  // encoding.
  return character.empty() ? std::string("?") : std::string(character);
}

std::string toSepaCharset(const std::string &text) {
  const std::string_view in(text);
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const Replacement *found = nullptr;
    // substr shortens itself near the end of the text, where a longer pair then simply does not
    // match. Output is not examined again: "Müller & Söhne" becomes "Mueller + Soehne".
    for (const Replacement &r : kReplacements)
      if (in.substr(i, r.from.size()) == r.from) {
        found = &r;
        break;
      }
    if (found) {
      out += found->to;
      i += found->from.size();
    } else {
      // A longer character without a pair is copied byte by byte and arrives intact, since none of
      // its continuation bytes can start a pair.
      out += in[i];
      i++;
    }
  }
  return out;
}

int characterCount(const std::string &text) {
  // Every character has exactly one byte that is not a continuation byte: "Müller" has 7 bytes and
  // counts as 6.
  return (int)std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation((unsigned char)c); });
}

std::string lettersAndDigits(const std::string &text) { return keepIf(text, isAsciiAlnum); }

std::string compactIbanOrBic(const std::string &text) {
  // Separators go first, so only ASCII letters remain to be raised: "de12 3456-78" becomes
  // "DE12345678".
  std::string out = lettersAndDigits(text);
  for (char &c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string digitsOnly(const std::string &text) { return keepIf(text, isAsciiDigit); }

// Expects the compact form, since a space would count towards the length. Lower case is accepted,
// and only the form is judged, not whether the code exists.
bool isBicForm(const std::string &bic) {
  if (bic.size() != 8 && bic.size() != 11) return false;
  for (size_t i = 0; i < bic.size(); i++) {
    const auto c = (unsigned char)bic[i];
    if (i < 6 ? !isAsciiLetter(c) : !isAsciiAlnum(c)) return false;
  }
  return true;
}

bool bicMatchesIbanCountry(const std::string &bic, const std::string &iban) {
  if (bic.size() < 6 || iban.size() < 2) return false;
  // The country is the fifth and sixth character of a BIC and the first two of an IBAN: "ABCDDEXX"
  // matches "DE12...". The length test above keeps both reads inside the strings.
  return strncasecmp(bic.c_str() + 4, iban.c_str(), 2) == 0;
}

std::vector<std::string> splitPurpose(const char *purpose) {
  std::vector<std::string> lines;
  if (purpose == nullptr) return lines;
  std::string_view rest(purpose);
  // Empty lines inside are kept but a final newline adds none: "a\n\nb\n" gives "a", "", "b".
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    lines.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

std::string joinPurpose(const std::vector<std::string> &lines, int maxLines) {
  std::string joined;
  int taken = 0;
  for (const std::string &line : lines) {
    if (line.empty()) continue;
    // Empty lines are skipped before this test and use up no place: a, empty, b, c with a maximum
    // of 2 gives "a\nb". Raising a negative maximum to 0 matters, because taken would never equal
    // it and nothing would be cut.
    if (taken == std::max(maxLines, 0)) break;
    if (taken++ > 0) joined += '\n';
    joined += line;
  }
  return joined;
}

int firstSurplusLine(const std::vector<std::string> &lines, int maxLines) {
  int taken = 0;
  for (size_t i = 0; i < lines.size(); i++) {
    if (lines[i].empty()) continue;
    // The index counts empty lines too, so it points into the caller's list: for a, empty, b, c
    // and a maximum of 2 it is 3, the first line joinPurpose would drop.
    if (taken == std::max(maxLines, 0)) return (int)i;
    taken++;
  }
  return -1;
}

}  // namespace fftransfer
