// IBAN checks against the published examples of the IBAN standard and national registries.
#include "zvtest.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(ZV_Banking_MakeGermanIban(code, number, b.get()), -6) << code << "/" << number;
  }
}
