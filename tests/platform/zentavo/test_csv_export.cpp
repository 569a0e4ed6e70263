// The csv exporter: what it writes reads back as the same transactions.
#include "zvtest.h"

#include <gtest/gtest.h>

#include <velkano/error.h>

using namespace zvtest;
using testsupport::dataPath;

namespace {

// The stored form of every transaction of the type, account info by account info.
std::vector<std::string> storedTransactions(const ZV_IMEXPORTER_CONTEXT *ctx, int type) {
  // Each transaction is serialised to text, so two lists can be compared with one == that covers
  // whatever ZV_Transaction_toDb stores, and a mismatch prints readable content. Accounts and
  // their transactions are walked in list order, so a changed order counts as a difference too.
  std::vector<std::string> all;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info))
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, type, 0); t;
         t = ZV_Transaction_List_FindNextByType(t, type, 0)) {
      // A new group for each transaction keeps every string limited to that one transaction; a
      // shared group would carry earlier ones along.
      velk::DbNodePtr group(VELK_DB_Group_new("t"));
      EXPECT_EQ(ZV_Transaction_toDb(t, group.get()), 0);
      velk::BufferPtr buf = newBuffer();
      VELK_DB_WriteToBuffer(group.get(), buf.get(), VELK_DB_FLAGS_DEFAULT);
      all.push_back(VELK_Buffer_GetStart(buf.get()));
    }
  return all;
}

// One profile with a fixture it can read. The type selects which transactions are compared, and
// the count is the number expected from the fixture.
struct RoundTrip {
  const char *name;
  const char *fixture;
  const char *profile;
  // True takes the profile from custom-profiles.conf; false passes a null profile file, so the
  // name is looked up without one.
  bool customProfiles;
  int type;
  size_t count;
};

// Shown in test names and failures instead of the bytes of the case.
inline void PrintTo(const RoundTrip &c, std::ostream *os) {
  *os << c.name;
}

class CsvRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

}  // namespace

TEST_P(CsvRoundTrip, ExportThenImportGivesTheSameTransactions) {
  const RoundTrip &c = GetParam();
  Banking b;
  // Has to stay a named variable: profileFile points into its characters and is used by all three
  // calls below.
  std::string profiles = dataPath("zentavo/custom-profiles.conf");
  const char *profileFile = c.customProfiles ? profiles.c_str() : nullptr;
  zv::ContextPtr first(ZV_ImExporterContext_new());
  ASSERT_EQ(ZV_Banking_ImportFromFileLoadProfile(b.get(), "csv", first.get(), c.profile, profileFile,
                                                 dataPath(std::string("zentavo/") + c.fixture).c_str()),
            0);
  std::string out = b.dir().file("out.csv");
  // The export uses the same profile as the import, so columns, marks and date format agree when
  // out.csv is read again.
  ASSERT_EQ(ZV_Banking_ExportToFileLoadProfile(b.get(), "csv", first.get(), out.c_str(), c.profile, profileFile), 0);
  zv::ContextPtr second(ZV_ImExporterContext_new());
  ASSERT_EQ(ZV_Banking_ImportFromFileLoadProfile(b.get(), "csv", second.get(), c.profile, profileFile, out.c_str()), 0)
      << testsupport::readFile(out);
  auto before = storedTransactions(first.get(), c.type);
  // Guards the comparison below: if both imports yielded nothing of this type, two empty lists
  // would be equal and the test would pass. For "Statements" 4 entries are required.
  EXPECT_EQ(before.size(), c.count);
  EXPECT_EQ(storedTransactions(second.get(), c.type), before) << testsupport::readFile(out);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, CsvRoundTrip,
    ::testing::Values(RoundTrip{"Statements", "statements.csv", "default", false, 128, 4},
                      RoundTrip{"Securities", "securities.csv", "onvista", false, 260, 3},
                      RoundTrip{"DebitMarks", "marked.csv", "marked", true, 128, 2},
                      RoundTrip{"SplitAmounts", "split-amounts.csv", "split-amounts", true, 256, 2}),
    [](const ::testing::TestParamInfo<RoundTrip> &info) { return std::string(info.param.name); });

TEST(CsvExport, WritesOnlyTheProfilesTypeAndAwkwardTexts) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  zv::TransactionPtr st(ZV_Transaction_new());
  ZV_Transaction_SetDate(st.get(), date("20240105").get());
  ZV_Transaction_SetValue(st.get(), value("-7.05", "EUR").get());
  // The leading blank, the semicolon that also separates columns, and the quotes would each be
  // lost or misread if the field were written bare.
  ZV_Transaction_SetRemoteName(st.get(), " leading; \"quoted\"");
  ZV_Transaction_SetPurpose(st.get(), "a\r\nb");
  ZV_ImExporterContext_AddTransaction(ctx.get(), st.release());  // untyped: a statement
  ZV_TRANSACTION *trade = ZV_Transaction_new();
  ZV_Transaction_SetType(trade, 260);
  // Serves as a marker: the statement doesn't contain this text, so finding it in the output would
  // mean the trade was written.
  ZV_Transaction_SetUnitId(trade, "DE0001234567");
  ZV_ImExporterContext_AddTransaction(ctx.get(), trade);

  std::string out = b.dir().file("out.csv");
  ASSERT_EQ(ZV_Banking_ExportToFileLoadProfile(b.get(), "csv", ctx.get(), out.c_str(), "default", nullptr), 0);
  std::string written = testsupport::readFile(out);
  EXPECT_EQ(written.find("DE0001234567"), std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(written.rfind("localCountry;localBankCode;", 0), 0u) << "header line";
  zv::ContextPtr back(ZV_ImExporterContext_new());
  ASSERT_EQ(ZV_Banking_ImportFromFileLoadProfile(b.get(), "csv", back.get(), "default", nullptr, out.c_str()), 0);
  ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(ZV_ImExporterContext_GetFirstAccountInfo(back.get()), 128, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(ZV_Transaction_GetRemoteName(t), " leading; \"quoted\"");
  EXPECT_STREQ(ZV_Transaction_GetPurpose(t), "a\r\nb");
  EXPECT_EQ(text(ZV_Transaction_GetValue(t)), "-7.05");

  // An importer name without export support is reported by its own code, even with a filled
  // context.
  EXPECT_EQ(ZV_Banking_ExportToFileLoadProfile(b.get(), "qif", ctx.get(), out.c_str(), "default", nullptr), VELK_ERROR_NOT_SUPPORTED);
}

TEST(CsvExport, TextThatNeedsQuotesFailsWithoutQuoteCharacter) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ZV_TRANSACTION *t = ZV_Transaction_new();
  // The type the "split-amounts" cases use; with another type the transaction could be left out,
  // as the trade is above, and its text never reach the quoting check.
  ZV_Transaction_SetType(t, 256);
  ZV_Transaction_SetRemoteName(t, "tab\there");
  ZV_ImExporterContext_AddTransaction(ctx.get(), t);
  std::string profiles = dataPath("zentavo/custom-profiles.conf");
  EXPECT_EQ(ZV_Banking_ExportToFileLoadProfile(b.get(), "csv", ctx.get(), b.dir().file("o.csv").c_str(),
                                               "split-amounts", profiles.c_str()),
            VELK_ERROR_INVALID);
}
