// IBAN checks against the published examples of the IBAN standard and national registries.
#include "zvtest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <velkano/error.h>

using namespace zvtest;

struct IbanCase {
  const char *iban;
  int expected;  // 0 valid, 1 invalid
};

// Shown in test names and failures instead of the bytes of the case.
inline void PrintTo(const IbanCase &c, std::ostream *os) {
  *os << (*c.iban ? c.iban : "<empty>");
}

class Iban : public ::testing::TestWithParam<IbanCase> {};

TEST_P(Iban, Check) {
  EXPECT_EQ(ZV_Banking_CheckIban(GetParam().iban), GetParam().expected) << GetParam().iban;
}

INSTANTIATE_TEST_SUITE_P(
    Published, Iban,
    ::testing::Values(
        // Valid examples as published.
        IbanCase{"DE89370400440532013000", 0}, IbanCase{"DE89 3704 0044 0532 0130 00", 0},
        IbanCase{"GB82 WEST 1234 5698 7654 32", 0}, IbanCase{"GB29NWBK60161331926819", 0},
        IbanCase{"FR14 2004 1010 0505 0001 3M02 606", 0}, IbanCase{"NL91ABNA0417164300", 0},
        IbanCase{"CH9300762011623852957", 0}, IbanCase{"BE68539007547034", 0},
        IbanCase{"AT611904300234573201", 0}, IbanCase{"IT60X0542811101000000123456", 0},
        IbanCase{"ES9121000418450200051332", 0}, IbanCase{"NO9386011117947", 0},
        IbanCase{"MT84MALT011000012345MTLCAST001S", 0}, IbanCase{"de89370400440532013000", 0},
        // Invalid: check digits, a changed or swapped digit, length, characters, form.
        IbanCase{"DE89370400440532013001", 1}, IbanCase{"DE98370400440532013000", 1},
        IbanCase{"GB82WEST12345698765423", 1}, IbanCase{"DE8937040044053201300", 1},
        IbanCase{"DE893704004405320130000", 1}, IbanCase{"DE89-3704-0044-0532-0130-00", 1},
        IbanCase{"1289370400440532013000", 1}, IbanCase{"DEXX370400440532013000", 1},
        IbanCase{"NO938601111794", 1}, IbanCase{"", 1}, IbanCase{"DE89", 1},
        IbanCase{"XX00 0000 0000 0000 0000 0000 0000 0000 00", 1}));

// The registry's sample IBAN of each of 25 countries.
const char *const kRegistrySamples[] = {
    "AT611904300234573201",        "BE68539007547034",         "CH9300762011623852957",
    "CZ6508000000192000145399",    "DE89370400440532013000",   "DK5000400440116243",
    "ES9121000418450200051332",    "FI2112345600000785",       "FR1420041010050500013M02606",
    "GB29NWBK60161331926819",      "GR1601101250000000012300695", "HR1210010051863000160",
    "HU42117730161111101800000000", "IE29AIBK93115212345678",  "IT60X0542811101000000123456",
    "LI21088100002324013AA",       "LU280019400644750000",     "MT84MALT011000012345MTLCAST001S",
    "NL91ABNA0417164300",          "NO9386011117947",          "PL61109010140000071219812874",
    "PT50000201231234567890154",   "SE4550000000058398257466", "SI56191000000123438",
    "SK3112000000198742637541",
};

// Each sample is valid, also in lower case and printed in groups of four; changing any one
// digit to another digit, or any letter after the country to another letter, makes it
// invalid, and so does a character more or less.
TEST(IbanCheck, RegistrySamplesAndTheirOneCharacterChanges) {
  for (const std::string iban : kRegistrySamples) {
    EXPECT_EQ(0, ZV_Banking_CheckIban(iban.c_str())) << iban;
    std::string lower, grouped;
    for (size_t i = 0; i < iban.size(); i++) {
      lower += char(std::tolower(static_cast<unsigned char>(iban[i])));
      grouped += (i > 0 && i % 4 == 0 ? " " : "") + iban.substr(i, 1);
    }
    EXPECT_EQ(0, ZV_Banking_CheckIban(lower.c_str())) << lower;
    EXPECT_EQ(0, ZV_Banking_CheckIban(grouped.c_str())) << grouped;
    for (size_t i = 2; i < iban.size(); i++) {
      std::string changed = iban;
      const bool digit = std::isdigit(static_cast<unsigned char>(iban[i]));
      changed[i] = digit ? char('0' + (iban[i] - '0' + 1) % 10) : char('A' + (iban[i] - 'A' + 1) % 26);
      EXPECT_EQ(1, ZV_Banking_CheckIban(changed.c_str())) << changed;
    }
    EXPECT_EQ(1, ZV_Banking_CheckIban((iban + "0").c_str())) << iban << "0";
    EXPECT_EQ(1, ZV_Banking_CheckIban(iban.substr(0, iban.size() - 1).c_str())) << iban << " shortened";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Iban,
    ::testing::Values(
        // A letter for a digit keeps the remainder here; the German format refuses it.
        IbanCase{"DE893S0400440532013000", 1},
        // Check digits 00, 01 and 99 equal 97, 98 and 02 under mod 97, but no IBAN has them.
        IbanCase{"DE02999999010000000039", 0}, IbanCase{"DE99999999010000000039", 1},
        IbanCase{"DE98999999010000000057", 0}, IbanCase{"DE01999999010000000057", 1},
        IbanCase{"DE97999999010000000075", 0}, IbanCase{"DE00999999010000000075", 1},
        // Blanks anywhere, never other separators or characters.
        IbanCase{" DE89 3704 0044 0532 0130 00 ", 0}, IbanCase{"DE89\t370400440532013000", 1},
        IbanCase{"DE89.3704.0044.0532.0130.00", 1}, IbanCase{"DE89370400440532013\xc3\xa4", 1},
        IbanCase{"DE89_370400440532013000", 1}, IbanCase{"   ", 1},
        // A country without a registry entry here: the general rules (mod 97) only.
        IbanCase{"BA391290079401028494", 0}, IbanCase{"BA391290709401028494", 1},
        // Published mangled samples.
        IbanCase{"AT611804300234573201", 1}, IbanCase{"BE68530907547034", 1},
        IbanCase{"CZ6508000000129000145399", 1}, IbanCase{"DK5000400440116342", 1},
        IbanCase{"HR1210010052863000160", 1},
        // Longer than any IBAN.
        IbanCase{"DE89370400440532013000370400440532013000", 1}));

TEST(IbanCheck, MakesGermanIbansOfThePublishedExamples) {
  const struct {
    const char *bankCode, *accountNumber, *iban;
  } cases[] = {
      {"37040044", "532013000", "DE89370400440532013000"}, {"50010517", "123456789", "DE41500105170123456789"},
      {"70090100", "1234567890", "DE08700901001234567890"}, {"10010010", "987654321", "DE29100100100987654321"},
      {"13051172", "43001500", "DE44130511720043001500"},   {"80053782", "487310018", "DE90800537820487310018"},
      {"37040044", "0532013000", "DE89370400440532013000"},
  };
  for (const auto &c : cases) {
    velk::BufferPtr buf = newBuffer();
    ASSERT_EQ(0, ZV_Banking_MakeGermanIban(c.bankCode, c.accountNumber, buf.get())) << c.iban;
    EXPECT_STREQ(c.iban, VELK_Buffer_GetStart(buf.get()));
    EXPECT_EQ(0, ZV_Banking_CheckIban(VELK_Buffer_GetStart(buf.get()))) << c.iban;
  }
}

TEST(IbanCheck, NullCannotBeChecked) {
  EXPECT_LT(ZV_Banking_CheckIban(nullptr), 0);
}

TEST(IbanCheck, MakesGermanIbanWithCheckDigits) {
  velk::BufferPtr buf = newBuffer();
  ASSERT_EQ(ZV_Banking_MakeGermanIban("37040044", "532013000", buf.get()), 0);
  EXPECT_STREQ(VELK_Buffer_GetStart(buf.get()), "DE89370400440532013000");
  EXPECT_EQ(ZV_Banking_CheckIban(VELK_Buffer_GetStart(buf.get())), 0);
  for (auto [code, number] : {std::pair{"3704004", "1"}, {"37040044", "12345678901"}, {"3704004x", "1"},
                              {"37040044", ""}, {"37040044", "12a"}}) {
    velk::BufferPtr b = newBuffer();
    EXPECT_EQ(ZV_Banking_MakeGermanIban(code, number, b.get()), VELK_ERROR_INVALID) << code << "/" << number;
  }
}
