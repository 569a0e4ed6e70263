// Case-insensitive search and the comparison form of German text.
#include <gtest/gtest.h>

#include <string>

#include <engine/be_utils.h>

#include "brindor_test_support.h"

using namespace brindortest;

namespace {

struct SearchCase {
  const char *haystack;
  const char *needle;
  // Counted in bytes from the start of the haystack, not in letters.
  int offset;  // -1: not found
};

class UtilsStrCaseStr : public ::testing::TestWithParam<SearchCase> {};

TEST_P(UtilsStrCaseStr, FindsFirstOccurrenceFoldingAsciiOnly) {
  const SearchCase &c = GetParam();
  const char *found = BE_Utils_StrCaseStr(c.haystack, c.needle);
  // The result must point into the haystack that was passed in, hence the address comparison. Not
  // found is handled apart, since adding -1 would form a pointer before the string.
  if (c.offset < 0)
    EXPECT_EQ(found, nullptr);
  else
    EXPECT_EQ(found, c.haystack + c.offset);
}

// In "aaab" the search for "aab" fails at the third letter and must go on at offset 1, not behind
// the letters already compared. An empty needle finds nothing, unlike with strstr, which would
// return the haystack.
INSTANTIATE_TEST_SUITE_P(
    Cases, UtilsStrCaseStr,
    ::testing::Values(SearchCase{"Hello World", "WORLD", 6}, SearchCase{"Hello World", "hello", 0},
                      SearchCase{"aaab", "aab", 1}, SearchCase{"abc", "abcd", -1},
                      SearchCase{"Hello", "", -1}, SearchCase{"", "a", -1}, SearchCase{"", "", -1},
                      // Bytes of UTF-8 letters only match themselves: "Ä" does not find "ä".
                      SearchCase{"x\xC3\x84y", "\xC3\xA4", -1}, SearchCase{"x\xC3\x84y", "\xC3\x84Y", 1}));

TEST(UtilsStrCaseStrArgs, NullArgumentsFindNothing) {
  EXPECT_EQ(BE_Utils_StrCaseStr(nullptr, "a"), nullptr);
  EXPECT_EQ(BE_Utils_StrCaseStr("a", nullptr), nullptr);
}

struct NormalizeCase {
  const char *text;
  // Limits the input bytes read, not the letters or the output; -1 reads up to the terminating
  // null.
  int maxBytes;
  const char *expected;
  bool incomplete;  // the "Incomplete UTF-8 sequence" error is logged
};

class UtilsNormalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(UtilsNormalize, AppendsComparisonForm) {
  const NormalizeCase &c = GetParam();
  LogCapture log;
  // The leading "<" must survive, which shows that the result is appended.
  Buffer buf = newBuffer("<");
  BE_Utils_NormalizeUtf8Umlauts(c.text, c.maxBytes, buf.get());
  EXPECT_EQ(text(buf), std::string("<") + c.expected);
  EXPECT_EQ(log.count(VELK_LoggerLevel_Error, "Incomplete UTF-8 sequence"), c.incomplete ? 1 : 0);
}

// Some literals are split after a hex escape because a following "e", "b" or "5" would be read as
// another hex digit. A limit may cut a letter in two: "a\xC3\x96" with 2 bytes ends after 0xC3, so
// "A" is kept and the error logged, while "\xC3\x96l" with 2 bytes holds the whole letter and
// gives "OE".
INSTANTIATE_TEST_SUITE_P(
    Cases, UtilsNormalize,
    ::testing::Values(NormalizeCase{"M\xC3\xBCller & S\xC3\xB6hne", -1, "MUELLER & SOEHNE", false},
                      NormalizeCase{"Stra\xC3\x9F" "e 5", -1, "STRASSE 5", false},
                      NormalizeCase{"\xC3\x84rger \xC3\x9C" "ber \xC3\x96l \xC3\xA4\xC3\xBC", -1,
                                    "AERGER UEBER OEL AEUE", false},
                      NormalizeCase{"1.000,50 $%*+-/&", -1, "1.000,50 $%*+-/&", false},
                      NormalizeCase{"a_b#c\td", -1, "A B C D", false},
                      // Other two-byte letters after 0xC3 give one blank, other sequences one per byte.
                      NormalizeCase{"caf\xC3\xA9", -1, "CAF ", false},
                      NormalizeCase{"\xE2\x82\xAC" "5", -1, "   5", false},
                      NormalizeCase{"\xC3\x96l", 2, "OE", false}, NormalizeCase{"abc", 0, "", false},
                      NormalizeCase{"abcdef", 3, "ABC", false},
                      NormalizeCase{"ab\xC3", -1, "AB", true}, NormalizeCase{"a\xC3\x96", 2, "A", true}));

}  // namespace
