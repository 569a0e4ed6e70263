// The text rules of a transfer order, without a window: the SEPA character sets (and what
// the log says about a refused text), lengths in characters, the account field filters,
// the BIC form and how a purpose is spread over the form's lines.
#include <string>
#include <vector>

#include <strovia/value.h>
#include <velkano/error.h>

#include <editors/ff_transfercheck.h>

#include "brindor_test_support.h"

namespace {

using brindortest::LogCapture;

// A name the program fills in is converted to the restricted set where a plain form exists;
// what is left outside it is named by the refusal.
TEST(TransferCheck, NamesAreConvertedToTheRestrictedSetAndTheRefusedCharacterIsNamed) {
  const struct {
    const char *text;
    const char *converted;
    const char *refused;  // of the converted text; "" when it fits
  } cases[] = {
      {"Bäckerei Müller", "Baeckerei Mueller", ""},
      {"Größe & Söhne", "Groesse + Soehne", ""},
      {"ÄÖÜ äöü ß ẞ", "AeOeUe aeoeue ss SS", ""},
      {"Café Crème", "Cafe Creme", ""},
      {"Tom's", "Tom s", ""},
      {"Plain Name Ltd", "Plain Name Ltd", ""},
      {"Smith@Home", "Smith@Home", "@"},
      {"Łódź Bank", "Łodź Bank", "Ł"},
      {"", "", ""},
  };
  for (const auto &c : cases) {
    const std::string converted = fftransfer::toSepaCharset(c.text);
    EXPECT_EQ(c.converted, converted) << c.text;
    EXPECT_EQ(c.refused, fftransfer::refusedCharacter(converted, 1)) << c.text;
  }
  // Bytes that are no UTF-8 character are named as "?".
  EXPECT_EQ("?", fftransfer::refusedCharacter("ab\xA4", 1));
  EXPECT_EQ("ä", fftransfer::refusedCharacter("Gärtnerei", 1));
  EXPECT_EQ("", fftransfer::refusedCharacter("Gärtnerei", 0));
}

TEST(TransferCheck, SepaCharacterSetsAndWhatTheLogSaysAboutARefusedText) {
  struct Case {
    const char *text;
    int restricted;
    int rv;
    const char *logged;  // part of the debug line logged, nullptr when nothing is refused
  } cases[] = {
      {"Rent December 2026", 1, 0, nullptr},
      {"$%:?,-(+.)/ 09azAZ", 1, 0, nullptr},
      {"", 1, 0, nullptr},
      {"Tom's", 1, VELK_ERROR_BAD_DATA, "Invalid character in string: '''"},
      {"Tom's & Co *", 0, 0, nullptr},
      {"Müller", 1, VELK_ERROR_BAD_DATA, "Invalid character in string: 'ü'"},
      {"ÄÖÜäöüß", 0, 0, nullptr},
      {"Café", 0, VELK_ERROR_BAD_DATA, "Invalid character in string: 'é'"},
      {"name@example", 1, VELK_ERROR_BAD_DATA, "Invalid character in string: '@'"},
      {"name@example", 0, VELK_ERROR_BAD_DATA, "Invalid character in string: '@'"},
      {"10 \xE2\x82\xAC", 0, VELK_ERROR_BAD_DATA, "Invalid character in string: '\xE2\x82\xAC'"},
      {"ab\xA4"
       "cd",
       0, VELK_ERROR_BAD_DATA, "String not properly UTF-8 encoded"},
      {"ab\xA4"
       "cd",
       1, VELK_ERROR_BAD_DATA, "String not properly UTF-8 encoded"},
      {"cut \xC3", 0, VELK_ERROR_BAD_DATA, "String not properly UTF-8 encoded"},
      {"cut \xE2\x82", 0, VELK_ERROR_BAD_DATA, "String not properly UTF-8 encoded"},
      {"\xC3\xA4\xA4", 0, VELK_ERROR_BAD_DATA, "String not properly UTF-8 encoded"},
      {"\xFF", 0, VELK_ERROR_BAD_DATA, "String not properly UTF-8 encoded"},
  };
  for (const Case &c : cases) {
    LogCapture log;
    EXPECT_EQ(c.rv, fftransfer::_checkStringForSepaCharset(c.text, c.restricted)) << c.text;
    // A refused text is the user's input, checked as it is typed: no failure of the program.
    if (c.logged) EXPECT_TRUE(log.contains(VELK_LoggerLevel_Debug, c.logged)) << c.text;
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, "")) << c.text;
  }
}

TEST(TransferCheck, LengthsCountCharactersAndFiltersKeepWhatAnAccountFieldHolds) {
  EXPECT_EQ(6, fftransfer::characterCount("Müller"));
  EXPECT_EQ(7, fftransfer::characterCount("ÄÖÜäöüß"));
  EXPECT_EQ(0, fftransfer::characterCount(""));
  EXPECT_EQ("DE123456", fftransfer::lettersAndDigits("DE12 3456"));
  EXPECT_EQ("de89370400440532013000", fftransfer::lettersAndDigits(" de89-3704 0044 0532 0130 00 "));
  EXPECT_EQ("12030000", fftransfer::digitsOnly("1203 00-00 Bank"));
  EXPECT_EQ("", fftransfer::digitsOnly("TESTDEFF"));
}

TEST(TransferCheck, BicFormAndCountry) {
  struct Case {
    const char *bic;
    bool form;
  } cases[] = {
      {"TESTDEFFXXX", true}, {"TESTDEFF", true},      {"testdeff", true},  {"TESTDEFF12A", true},
      {"TESTDEF", false},    {"TESTDEFFXX", false},   {"TEST1EFF", false}, {"1ESTDEFF", false},
      {"TESTDE-F", false},   {"TESTDEFFXXXX", false}, {"", false},
  };
  for (const Case &c : cases) EXPECT_EQ(c.form, fftransfer::isBicForm(c.bic)) << c.bic;
  EXPECT_TRUE(fftransfer::bicMatchesIbanCountry("TESTDEFFXXX", "DE45120300001234567890"));
  EXPECT_TRUE(fftransfer::bicMatchesIbanCountry("testdeff", "DE45120300001234567890"));
  EXPECT_FALSE(fftransfer::bicMatchesIbanCountry("TESTFRPP", "DE45120300001234567890"));
  EXPECT_FALSE(fftransfer::bicMatchesIbanCountry("TESTFRPP", ""));
}

TEST(TransferCheck, APurposeIsSpreadOverTheLinesWithoutLosingText) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char *purpose;
    Lines lines;
  } cases[] = {
      {"a\nb\nc\nd\ne\nf", {"a", "b", "c", "d", "e", "f"}},
      {"a\nb\nc\nd\n\nf", {"a", "b", "c", "d", "", "f"}},
      {"a\nb\nc\n\ne", {"a", "b", "c", "", "e"}},
      {"A\n\nB", {"A", "", "B"}},
      {"one\n", {"one"}},
      {"", {}},
      {nullptr, {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.lines, fftransfer::splitPurpose(c.purpose)) << (c.purpose ? c.purpose : "-");

  const Lines typed = {"x", "", "y", "z"};
  EXPECT_EQ("x\ny", fftransfer::joinPurpose(typed, 2));
  EXPECT_EQ(3, fftransfer::firstSurplusLine(typed, 2));
  EXPECT_EQ("x\ny\nz", fftransfer::joinPurpose(typed, 4));
  EXPECT_EQ(-1, fftransfer::firstSurplusLine(typed, 3));
  EXPECT_EQ(-1, fftransfer::firstSurplusLine({"A", "", "B", ""}, 2));
  EXPECT_EQ(0, fftransfer::firstSurplusLine({"A", "", "", ""}, 0));
}

}  // namespace
