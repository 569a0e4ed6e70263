// The bank directory: look-up by bank code and by BIC, the result list, and the account
// check through the bank's check-digit method.
#include "zvtest.h"

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

using namespace zvtest;

namespace {

// A banking handle whose user directory for "de" is the test fixture.
class BankDirectory : public ::testing::Test {
protected:
  // A fresh handle has no bank data, so the directory file is copied in before each test. The copy
  // lands at bankinfo/de.conf below the handle's folder, the path the first test expects from
  // ZV_Banking_GetBankDirectoryFile.
  void SetUp() override {
    const std::string folder = banking_.folder() + "/bankinfo";
    // mkdir creates one level only and fails if the folder already exists. A fatal failure in
    // SetUp makes GoogleTest skip the test body, so no test runs against a half-built directory.
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    testsupport::writeFile(folder + "/de.conf",
                           testsupport::readFile(testsupport::dataPath("zentavo/bankinfo-de.conf")));
  }
  ZV_BANKING *banking() const { return banking_.get(); }
  std::string banking_folder() const { return banking_.folder(); }

  // The bank codes of the banks a template search with bic finds, or its error code.
  std::vector<std::string> byBic(const char *country, const char *bic, int *rv) const {
    // Only the BIC is set, so the bank code takes no part in the match.
    zv::BankInfoPtr tmpl(ZV_BankInfo_new());
    ZV_BankInfo_SetBic(tmpl.get(), bic);
    // A new list for each call matters because the search appends: a shared list would carry the
    // codes of one case into the next.
    zv::BankInfoListPtr list(ZV_BankInfo_List_new());
    *rv = ZV_Banking_GetBankInfoByTemplate(banking(), country, tmpl.get(), list.get());
    std::vector<std::string> codes;
    // The codes are taken in list order, so the expected vectors also fix the order of the
    // results, 99999901 before 99999905.
    for (ZV_BANKINFO *i = ZV_BankInfo_List_First(list.get()); i; i = ZV_BankInfo_List_Next(i))
      codes.push_back(text(ZV_BankInfo_GetBankId(i)));
    EXPECT_EQ(codes.size(), ZV_BankInfo_List_GetCount(list.get()));
    return codes;
  }

private:
  // GoogleTest builds a new fixture object for each test, so no test sees the handle of another.
  Banking banking_;
};

// The path of the user's directory file and whether the country's directory knows a bank:
// the fixture fills "de"; nothing is shipped for "at" (nor, as data, for "de").
TEST_F(BankDirectory, DirectoryFileAndWhetherItKnowsBanks) {
  // The result is 1 when the directory knows banks and 0 when it does not. The path is written in
  // both cases, as "at" shows; only the refused country "d" leaves the buffer empty.
  const struct {
    const char *country;
    int result;
    const char *file;
  } cases[] = {{"de", 1, "/bankinfo/de.conf"}, {"DE", 1, "/bankinfo/de.conf"}, {nullptr, 1, "/bankinfo/de.conf"},
               {"at", 0, "/bankinfo/at.conf"}, {"d", VELK_ERROR_INVALID, ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.country ? c.country : "NULL");
    velk::BufferPtr path(VELK_Buffer_new(nullptr, 64, 0, 0));
    EXPECT_EQ(c.result, ZV_Banking_GetBankDirectoryFile(banking(), c.country, path.get()));
    const std::string written = VELK_Buffer_GetStart(path.get());
    // An empty file name in the table stands for a buffer that was left empty. Otherwise the
    // folder is put in front, as the handle's folder differs from the relative path kept in the
    // table.
    EXPECT_EQ(*c.file ? std::string(banking_folder()) + c.file : std::string(), written);
  }
  EXPECT_EQ(VELK_ERROR_INVALID, ZV_Banking_GetBankDirectoryFile(banking(), "de", nullptr));
}

TEST_F(BankDirectory, FindsABankByCodeWithEveryFieldAndCountryInAnyCase) {
  // The cast is needed because the list's element type is deduced: a bare nullptr has its own type
  // and would not agree with the string literals.
  for (const char *country : {"de", "DE", "De", static_cast<const char *>(nullptr)}) {
    zv::BankInfoPtr info(ZV_Banking_GetBankInfo(banking(), country, nullptr, "99999903"));
    ASSERT_NE(info, nullptr) << (country ? country : "NULL");
    // The country comes back in lower case whichever way it was asked for, also when none was
    // given.
    EXPECT_STREQ(ZV_BankInfo_GetCountry(info.get()), "de");
    EXPECT_STREQ(ZV_BankInfo_GetBankId(info.get()), "99999903");
    EXPECT_STREQ(ZV_BankInfo_GetBic(info.get()), "TESTDE33");
    EXPECT_STREQ(ZV_BankInfo_GetBankName(info.get()), "Testbank Drei") << "the first entry of a code counts";
    EXPECT_STREQ(ZV_BankInfo_GetLocation(info.get()), "Musterdorf");
    EXPECT_STREQ(ZV_BankInfo_GetCheckMethod(info.get()), "00");
  }
  zv::BankInfoPtr star(ZV_Banking_GetBankInfo(banking(), "de", "*", "99999901"));
  EXPECT_NE(star, nullptr) << "the branch is not used";
  // None of these is a two-letter code. The empty string is refused as well, so it differs from a
  // null country, which falls back to "de".
  for (const char *country : {"d", "deu", "d1", ""})
    EXPECT_EQ(ZV_Banking_GetBankInfo(banking(), country, nullptr, "99999903"), nullptr) << country;
}

TEST_F(BankDirectory, FindsBanksByBicIgnoringCaseBlanksAndPrimaryOffice) {
  // An ending of XXX counts the same as no ending, in both directions: 99999901 is stored as
  // TESTDE99XXX and found by "testde99", while 99999903 is stored as TESTDE33 and found by
  // "TESTDE33XXX". Another ending such as ABC does not fall back to the primary office, and a
  // shortened BIC is not used as a prefix. A malformed country is simply not found here.
  const struct {
    const char *country, *bic;
    int rv;
    std::vector<std::string> codes;
  } cases[] = {
      {"de", "TESTDE99XXX", 0, {"99999901", "99999905"}},
      {"DE", "testde99", 0, {"99999901", "99999905"}},
      {"de", "TEST DE 99 XXX", 0, {"99999901", "99999905"}},
      {"de", "TESTDE33XXX", 0, {"99999903"}},
      {nullptr, "TESTDE33", 0, {"99999903"}},
      {"de", "TESTDE44", VELK_ERROR_NOT_FOUND, {}},  // only in the hidden second entry
      {"de", "TESTDE99ABC", VELK_ERROR_NOT_FOUND, {}},
      {"de", "TESTDE9", VELK_ERROR_NOT_FOUND, {}},
      {"at", "TESTDE99XXX", VELK_ERROR_NOT_FOUND, {}},
      {"../de", "TESTDE99XXX", VELK_ERROR_NOT_FOUND, {}},
  };
  for (const auto &c : cases) {
    // No case expects 1, so the start value cannot be mistaken for a result. byBic fills rv, which
    // is why the codes are compared first.
    int rv = 1;
    EXPECT_EQ(byBic(c.country, c.bic, &rv), c.codes) << c.bic;
    EXPECT_EQ(rv, c.rv) << c.bic;
  }
}

// One template and one list serve all the searches here, so each step depends on the fields and
// entries left by the one before.
TEST_F(BankDirectory, TemplateSearchAppendsAndRefusesWhatItCannotSearch) {
  zv::BankInfoPtr tmpl(ZV_BankInfo_new());
  zv::BankInfoListPtr list(ZV_BankInfo_List_new());
  EXPECT_EQ(ZV_Banking_GetBankInfoByTemplate(banking(), "de", tmpl.get(), list.get()), VELK_ERROR_INVALID)
      << "a template without bank code or BIC";
  ZV_BankInfo_SetBankId(tmpl.get(), "99999905");
  ASSERT_EQ(ZV_Banking_GetBankInfoByTemplate(banking(), "de", tmpl.get(), list.get()), 0);
  // Null clears the bank code. Left in place, 99999905 would have to match together with TESTDE33,
  // which belongs to 99999903, and the search would find nothing.
  ZV_BankInfo_SetBankId(tmpl.get(), nullptr);
  ZV_BankInfo_SetBic(tmpl.get(), "TESTDE33");
  ASSERT_EQ(ZV_Banking_GetBankInfoByTemplate(banking(), "de", tmpl.get(), list.get()), 0);
  ASSERT_EQ(ZV_BankInfo_List_GetCount(list.get()), 2u) << "results are appended";
  // The entry of the earlier search stays in front: Nebenstadt is the location of 99999905, and
  // Testbank Drei follows from the BIC search.
  ZV_BANKINFO *first = ZV_BankInfo_List_First(list.get());
  EXPECT_STREQ(ZV_BankInfo_GetLocation(first), "Nebenstadt");
  EXPECT_STREQ(ZV_BankInfo_GetBankName(ZV_BankInfo_List_Next(first)), "Testbank Drei");
  EXPECT_EQ(ZV_BankInfo_List_Next(ZV_BankInfo_List_Next(first)), nullptr);
  // Each key finds a bank by itself, but not the same one: 99999901 has the BIC TESTDE99XXX.
  ZV_BankInfo_SetBankId(tmpl.get(), "99999901");
  EXPECT_EQ(ZV_Banking_GetBankInfoByTemplate(banking(), "de", tmpl.get(), list.get()), VELK_ERROR_NOT_FOUND)
      << "bank code and BIC must both match";
  // A failed search leaves the earlier results in the list.
  EXPECT_EQ(ZV_BankInfo_List_GetCount(list.get()), 2u);
  EXPECT_EQ(ZV_Banking_GetBankInfoByTemplate(nullptr, "de", tmpl.get(), list.get()), VELK_ERROR_INVALID);
  EXPECT_EQ(ZV_Banking_GetBankInfoByTemplate(banking(), "de", nullptr, list.get()), VELK_ERROR_INVALID);
  EXPECT_EQ(ZV_Banking_GetBankInfoByTemplate(banking(), "de", tmpl.get(), nullptr), VELK_ERROR_INVALID);
  // A copy leaves the list behind.
  zv::BankInfoPtr copy(ZV_BankInfo_dup(first));
  // The original still has a successor in the list, so a null here shows that the link was not
  // copied along.
  EXPECT_EQ(ZV_BankInfo_List_Next(copy.get()), nullptr);
  EXPECT_STREQ(ZV_BankInfo_GetLocation(copy.get()), "Nebenstadt");
}

// The form of the number is judged even where the bank names no method: eleven digits or a blank
// are invalid for 99999901, while a well-formed number there stays undetermined. Blanks in a bank
// code are not skipped as they are in a BIC, so "9999 9903" is an unknown bank. An empty bank code
// or account number leaves the check undetermined.
TEST_F(BankDirectory, AccountCheckUsesTheBanksMethod) {
  // Bank 99999903 uses method 00: from the right, the digits before the last are weighted 2, 1, 2
  // and so on, and the digit sums of the products are added. For 9290701 that is 0+7+0+9+4+9 = 29,
  // and the check digit 1 completes it to 30. Ending in 2 it fails, and leading zeros change
  // nothing.
  const struct {
    const char *country, *bankCode, *accountNumber;
    int result;
  } cases[] = {
      {"de", "99999903", "9290701", ZV_AccountCheck_Valid},
      {"DE", "99999903", "539290858", ZV_AccountCheck_Valid},
      {nullptr, "99999903", "0009290701", ZV_AccountCheck_Valid},
      {"de", "99999903", "9290702", ZV_AccountCheck_Invalid},
      {"de", "99999903", "929 0701", ZV_AccountCheck_Invalid},
      {"de", "99999903", "12345678901", ZV_AccountCheck_Invalid},
      {"de", "99999901", "12345678901", ZV_AccountCheck_Invalid},
      {"de", "99999901", "12 34", ZV_AccountCheck_Invalid},
      {"de", "99999905", "9110000000", ZV_AccountCheck_Valid},
      {"de", "99999905", "9111000000", ZV_AccountCheck_Invalid},
      {"de", "99999904", "9290701", ZV_AccountCheck_Undetermined},  // a method the layer lacks
      {"de", "99999901", "9290701", ZV_AccountCheck_Undetermined},  // no method named
      {"de", "99999901", "1234567890", ZV_AccountCheck_Undetermined},
      {nullptr, "99999901", "12", ZV_AccountCheck_Undetermined},
      {"de", "12345678", "9290701", ZV_AccountCheck_UnknownBank},
      {"de", "12345678", "1234567890", ZV_AccountCheck_UnknownBank},
      {"de", "9999990", "9290701", ZV_AccountCheck_UnknownBank},
      {"de", "9999990", "1234567890", ZV_AccountCheck_UnknownBank},
      {"de", "999999033", "9290701", ZV_AccountCheck_UnknownBank},
      {"de", "9999 9903", "9290701", ZV_AccountCheck_UnknownBank},
      {"de", "9999990x", "9290701", ZV_AccountCheck_UnknownBank},
      {"de", "99999903", "", ZV_AccountCheck_Undetermined},
      {"de", "", "9290701", ZV_AccountCheck_Undetermined},
      {"de", nullptr, nullptr, ZV_AccountCheck_Undetermined},
      {"de", "", "", ZV_AccountCheck_Undetermined},
      {"at", "99999903", "9290702", ZV_AccountCheck_Undetermined},
      {"AT", "12345", "1", ZV_AccountCheck_Undetermined},
      {"us", "026009593", "1234", ZV_AccountCheck_Undetermined},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.result, ZV_Banking_CheckAccount(banking(), c.country, nullptr, c.bankCode, c.accountNumber))
        << (c.country ? c.country : "NULL") << " " << (c.bankCode ? c.bankCode : "NULL") << "/"
        << (c.accountNumber ? c.accountNumber : "NULL");
  // A missing handle gives the library's error code, not the ZV_AccountCheck_Invalid that a wrong
  // number gets.
  EXPECT_EQ(VELK_ERROR_INVALID, ZV_Banking_CheckAccount(nullptr, "de", nullptr, "99999901", "1"));
}

// No bank data is shipped: without the user's directory every bank is unknown.
TEST(BankDirectoryShipped, KnowsNoBank) {
  // This test stands outside the fixture so that nothing is copied into the handle's folder.
  Banking b;
  EXPECT_EQ(ZV_Banking_GetBankInfo(b.get(), "de", nullptr, "37040044"), nullptr);
  // For "de" a missing directory still means an unknown bank, whereas the fixture's "at" cases,
  // also without data, are undetermined.
  EXPECT_EQ(ZV_Banking_CheckAccount(b.get(), "de", nullptr, "37040044", "532013000"), ZV_AccountCheck_UnknownBank);
  zv::BankInfoPtr tmpl(ZV_BankInfo_new());
  // The fixture's tests find this BIC, so a miss here shows that their result came from the copied
  // file.
  ZV_BankInfo_SetBic(tmpl.get(), "TESTDE99XXX");
  zv::BankInfoListPtr list(ZV_BankInfo_List_new());
  EXPECT_EQ(ZV_Banking_GetBankInfoByTemplate(b.get(), "de", tmpl.get(), list.get()), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(ZV_BankInfo_List_First(list.get()), nullptr);
}

}  // namespace
