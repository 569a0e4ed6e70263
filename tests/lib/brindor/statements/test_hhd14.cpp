// HHD 1.4 challenge to flicker code.
#include <gtest/gtest.h>

#include <string>

#include <engine/lib/statements/be_hhd14.h>
#include <velkano/error.h>

#include "brindor_test_support.h"

using namespace brindortest;

namespace {

// The flicker code of a challenge, or the error code as text.
std::string translate(const std::string &challenge, const char *initial = "") {
  Buffer buf = newBuffer(initial);
  const int rv = BE_HHD14_Translate(challenge.c_str(), buf.get());
  return rv == 0 ? text(buf) : "error " + std::to_string(rv);
}

// Start code 87149552, a numeric element 123456789 and a text element "0,01".
const char *const kChallenge = "038 08 87149552 09 123456789 04 0,01";
const char *const kFlickerCode = "11048714955205123456789F14302C303107";

struct TranslateCase {
  const char *challenge;
  const char *flickerCode;
};

class Hhd14Translate : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(Hhd14Translate, GivesFlickerCode) {
  const TranslateCase &c = GetParam();
  EXPECT_EQ(translate(c.challenge), c.flickerCode) << c.challenge;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hhd14Translate,
    ::testing::Values(
        TranslateCase{kChallenge, kFlickerCode},
        // Between the markers, after "CHLGUC" and four characters, with a "0" put in front.
        TranslateCase{"CHLGUC 0026 38 08 87149552 09 123456789 04 0,01 CHLGTEXT0244 Sie haben...", kFlickerCode},
        // Case, blanks, line breaks and punctuation make no difference.
        TranslateCase{"chlguc 0026\n3808-8714.9552 09123456789 04 0,01 chlgtext", kFlickerCode},
        // A numeric element of 5 digits: length byte 03, the digits padded with F.
        TranslateCase{"000 00 05 12345", "06000312345F6B"},
        // "AB" as a text element, declared as text (bit 6) or as numeric holding letters.
        TranslateCase{"000 00 66 AB", "050012414265"},
        TranslateCase{"000 00 02 ab", "050012414265"},
        // Digits declared as text stay text.
        TranslateCase{"000 00 65 7", "0400113720"},
        // Luhn sum of the bytes 12 and 95: 1 + 4 + 9 + (1 + 0) = 15, check digit 5.
        TranslateCase{"000 04 1295", "0402129559"},
        // The TAN standard's own HHD 1.4 example: the start code's length byte keeps the
        // control-byte flag 0x80.
        TranslateCase{"0248A0120452019980812345678", "0D85012045201998041234567855"},
        // Control bytes follow the start code's length byte and count in the Luhn sum.
        TranslateCase{"000 84 01 1295", "058201129531"},
        TranslateCase{"000 84 81 01 1295", "0682810112953B"},
        // With control bytes (HHD 1.4) a text element is marked 0x40, without (HHD 1.3) 0x10.
        TranslateCase{"000 82 01 12 66 AB", "0781011242414299"},
        // A trailing length field is read as far as the text goes.
        TranslateCase{"000 00 0", "03000003"}));

TEST(Hhd14TranslateBuffer, AppendsToTheBuffer) {
  EXPECT_EQ(translate(kChallenge, "code:"), std::string("code:") + kFlickerCode);
}

struct FailureCase {
  std::string challenge;
  const char *message;
};

class Hhd14Refuses : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Hhd14Refuses, MalformedOrOverlongChallenge) {
  const FailureCase &c = GetParam();
  LogCapture log;
  Buffer buf = newBuffer("keep");
  EXPECT_EQ(BE_HHD14_Translate(c.challenge.c_str(), buf.get()), VELK_ERROR_INVALID) << c.challenge;
  EXPECT_EQ(text(buf), "keep");
  EXPECT_EQ(log.count(VELK_LoggerLevel_Error, c.message), 1) << c.challenge;
}

std::string repeated(const std::string &part, int times) {
  std::string text;
  for (int i = 0; i < times; i++) text += part;
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Hhd14Refuses,
    ::testing::Values(
        FailureCase{"0A0 00", "Bad char in data (no decimal digit)"},
        FailureCase{"000 G0", "Bad char in data (no hexadecimal digit)"},
        FailureCase{"000 02 1A", "Bad char in data (no decimal digit)"},
        FailureCase{"000 00 A5 12345", "Bad char in data (no decimal digit)"},
        FailureCase{"000 84 0G 12", "Bad char in data (no hexadecimal digit)"},
        // Lengths that run past the end of the text.
        FailureCase{"000 08 1234", "runs past the end"},
        FailureCase{"000 00 05 1234", "runs past the end"},
        FailureCase{"000 00 5", "runs past the end"},
        FailureCase{"000 84", "runs past the end"},
        FailureCase{"000 84 8", "runs past the end"},
        // Control bytes keep coming.
        FailureCase{"000 84 " + repeated("81", 10) + "01", "Too many control bytes"},
        // Elements and codes that the length fields cannot express.
        FailureCase{"000 00 31 " + std::string(31, '1'), "Element too long"},
        FailureCase{"000 00 80 " + std::string(16, 'A'), "Element too long"},
        FailureCase{"000 1F " + std::string(31, '1'), "Element too long"},
        FailureCase{"000 00 " + repeated("30" + std::string(30, '1'), 16), "Challenge too long"}));

TEST(Hhd14RefusesArgs, NullArguments) {
  Buffer buf = newBuffer();
  EXPECT_EQ(BE_HHD14_Translate(nullptr, buf.get()), VELK_ERROR_INVALID);
  EXPECT_EQ(BE_HHD14_Translate(kChallenge, nullptr), VELK_ERROR_INVALID);
}

}  // namespace
