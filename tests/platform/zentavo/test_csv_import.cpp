// The csv importer with the shipped and with user profiles, and its refusal of bad files.
#include "zvtest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zvtest;
using testsupport::dataPath;

namespace {

int importFile(ZV_BANKING *b, ZV_IMEXPORTER_CONTEXT *ctx, const char *profile, const std::string &file,
               const char *profileFile = nullptr) {
  return ZV_Banking_ImportFromFileLoadProfile(b, "csv", ctx, profile, profileFile, file.c_str());
}

}  // namespace

TEST(CsvImport, DefaultProfileReadsStatementsAndBalances) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), ctx.get(), nullptr, dataPath("zentavo/statements.csv")), 0);
  ZV_IMEXPORTER_ACCOUNTINFO *giro = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  ASSERT_NE(giro, nullptr);
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetBankCode(giro), "37040044");
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetIban(giro), "DE89370400440532013000");
  auto giroRows = transactionsOf(giro, 128);
  ASSERT_EQ(giroRows.size(), 3u);

  ZV_TRANSACTION *first = giroRows[0];
  EXPECT_EQ(text(ZV_Transaction_GetDate(first)), "20240301");
  EXPECT_EQ(text(ZV_Transaction_GetValue(first)), "-49.9");
  EXPECT_STREQ(ZV_Value_GetCurrency(ZV_Transaction_GetValue(first)), "EUR");
  EXPECT_STREQ(ZV_Transaction_GetPurpose(first), "Invoice 4711\nCustomer 12; March");
  EXPECT_STREQ(ZV_Transaction_GetRemoteIban(first), "GB82WEST12345698765432");
  EXPECT_STREQ(ZV_Transaction_GetCategory(first), "expense:Household/Power");
  EXPECT_EQ(ZV_Transaction_GetTextKey(first), 5);
  EXPECT_STREQ(ZV_Transaction_GetPrimanota(first), "9901");
  EXPECT_STREQ(ZV_Transaction_GetEndToEndReference(first), "E2E-1");
  EXPECT_EQ(text(ZV_Transaction_GetValutaDate(giroRows[1])), "20240303");
  EXPECT_STREQ(ZV_Transaction_GetUltimateDebtor(giroRows[1]), "Payroll Dept");
  EXPECT_STREQ(ZV_Transaction_GetRemoteName(giroRows[2]), "Cafe \"Zum Hafen\"");
  EXPECT_STREQ(ZV_Transaction_GetPurpose(giroRows[2]), "two blanks around");
  EXPECT_EQ(ZV_Transaction_GetGroupId(giroRows[2]), 7u);

  ZV_BALANCE *booked = ZV_Balance_List_GetLatestByType(ZV_ImExporterAccountInfo_GetBalanceList(giro), 2);
  ASSERT_NE(booked, nullptr);
  EXPECT_EQ(text(ZV_Balance_GetValue(booked)), "3450.1");
  EXPECT_EQ(text(ZV_Balance_GetDate(booked)), "20240302");

  // The second account: one statement and a closing balance on a line of its own.
  ZV_IMEXPORTER_ACCOUNTINFO *other = ZV_ImExporterAccountInfo_List_Next(giro);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetTransactionCount(other, 128, 0), 1);
  EXPECT_STREQ(ZV_Value_GetCurrency(ZV_Transaction_GetValue(transactionsOf(other, 128)[0])), "USD");
  booked = ZV_Balance_List_GetLatestByType(ZV_ImExporterAccountInfo_GetBalanceList(other), 2);
  EXPECT_EQ(text(ZV_Balance_GetValue(booked)), "80.25");
  EXPECT_STREQ(ZV_Value_GetCurrency(ZV_Balance_GetValue(booked)), nullptr);
  EXPECT_EQ(ZV_ImExporterAccountInfo_List_Next(other), nullptr);
}

TEST(CsvImport, SecurityProfileReadsTrades) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), ctx.get(), "onvista", dataPath("zentavo/securities.csv")), 0);
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetTransactionCount(info, 128, 0), 0);
  auto trades = transactionsOf(info, 260);
  ASSERT_EQ(trades.size(), 3u);
  ZV_TRANSACTION *buy = trades[0];
  EXPECT_STREQ(ZV_Transaction_GetUnitId(buy), "DE0001234567");
  EXPECT_STREQ(ZV_Transaction_GetRemoteName(buy), "Example Industries AG");
  EXPECT_EQ(text(ZV_Transaction_GetDate(buy)), "20240102");
  EXPECT_EQ(text(ZV_Transaction_GetValutaDate(buy)), "20240104");
  EXPECT_EQ(text(ZV_Transaction_GetUnits(buy)), "100");
  EXPECT_EQ(text(ZV_Transaction_GetUnitPriceValue(buy)), "10");
  EXPECT_STREQ(ZV_Value_GetCurrency(ZV_Transaction_GetUnitPriceValue(buy)), "EUR");
  EXPECT_EQ(text(ZV_Transaction_GetFees(buy)), "5");
  EXPECT_STREQ(ZV_Value_GetCurrency(ZV_Transaction_GetFees(buy)), "EUR");
  EXPECT_EQ(ZV_Transaction_GetTaxes(buy), nullptr);
  EXPECT_EQ(text(ZV_Transaction_GetValue(buy)), "1005");
  ZV_TRANSACTION *sale = trades[1];
  EXPECT_EQ(text(ZV_Transaction_GetUnits(sale)), "-40");
  EXPECT_EQ(text(ZV_Transaction_GetTaxes(sale)), "10.1");
  EXPECT_EQ(ZV_Transaction_GetValutaDate(sale), nullptr);
  ZV_TRANSACTION *third = trades[2];
  EXPECT_STREQ(ZV_Transaction_GetRemoteName(third), "Sample Corp; Class A");
  EXPECT_EQ(text(ZV_Transaction_GetUnits(third)), "2.5");
  EXPECT_EQ(text(ZV_Transaction_GetUnitPriceValue(third)), "101.1234");
  EXPECT_STREQ(ZV_Value_GetCurrency(ZV_Transaction_GetUnitPriceValue(third)), "USD");
  EXPECT_EQ(ZV_Transaction_GetValue(third), nullptr);
}

TEST(CsvImport, ProfileFileWithDebitMarksAndThousands) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  std::string profiles = dataPath("zentavo/custom-profiles.conf");
  ASSERT_EQ(importFile(b.get(), ctx.get(), "marked", dataPath("zentavo/marked.csv"), profiles.c_str()), 0);
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  auto rows = transactionsOf(info, 128);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(text(ZV_Transaction_GetDate(rows[0])), "20240201");
  EXPECT_STREQ(ZV_Transaction_GetRemoteName(rows[0]), "Corner Shop, Ltd");
  EXPECT_EQ(text(ZV_Transaction_GetValue(rows[0])), "-1234.5");
  EXPECT_STREQ(ZV_Value_GetCurrency(ZV_Transaction_GetValue(rows[0])), "GBP");
  EXPECT_STREQ(ZV_Transaction_GetPurpose(rows[0]), "Groceries\nWeek '5'");
  EXPECT_EQ(text(ZV_Transaction_GetValue(rows[1])), "20");
  ZV_BALANCE *noted = ZV_Balance_List_GetLatestByType(ZV_ImExporterAccountInfo_GetBalanceList(info), 1);
  EXPECT_EQ(text(ZV_Balance_GetValue(noted)), "900");
  EXPECT_EQ(text(ZV_Balance_GetDate(noted)), "20240204");

  zv::ContextPtr split(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), split.get(), "split-amounts", dataPath("zentavo/split-amounts.csv"), profiles.c_str()), 0);
  auto transfers = transactionsOf(ZV_ImExporterContext_GetFirstAccountInfo(split.get()), 256);
  ASSERT_EQ(transfers.size(), 2u);
  EXPECT_EQ(text(ZV_Transaction_GetValue(transfers[0])), "-1250");
  EXPECT_EQ(text(ZV_Transaction_GetValue(transfers[1])), "99.99");
}

TEST(CsvImport, UserProfileFolderIsSearchedBeforeShippedProfiles) {
  Banking b;
  std::string folder = b.folder() + "/profiles";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((folder + "/csv").c_str(), 0700), 0);
  testsupport::writeFile(folder + "/csv/mine.conf",
                         "profile {\n name = \"default\"\n columns = \"date\", \"value\"\n currency = \"CHF\"\n}\n");
  testsupport::writeFile(b.dir().file("in.csv"), "20240101;1.5\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), ctx.get(), "DEFAULT", b.dir().file("in.csv")), 0);
  ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128, 0);
  EXPECT_STREQ(ZV_Value_GetCurrency(ZV_Transaction_GetValue(t)), "CHF");
}

TEST(CsvImport, UnknownImporterProfileOrFile) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  std::string file = dataPath("zentavo/statements.csv");
  EXPECT_EQ(ZV_Banking_ImportFromFileLoadProfile(b.get(), "nosuch", ctx.get(), nullptr, nullptr, file.c_str()), -68);
  EXPECT_EQ(importFile(b.get(), ctx.get(), "nonesuch", file), -51);
  EXPECT_EQ(importFile(b.get(), ctx.get(), "default", b.dir().file("missing.csv")), -51);
  EXPECT_EQ(importFile(b.get(), ctx.get(), "default", file, b.dir().file("missing.conf").c_str()), -103);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
}

struct BadFile {
  const char *name;
  const char *content;
  int line;
  const char *reason;
};

// Shown in test names and failures instead of the bytes of the case.
inline void PrintTo(const BadFile &c, std::ostream *os) {
  *os << c.name;
}

class CsvMalformed : public ::testing::TestWithParam<BadFile> {};

// Every fault is refused with its line, and the context stays as it was.
TEST_P(CsvMalformed, IsRefusedWithItsLine) {
  const BadFile &c = GetParam();
  Banking b;
  std::string path = b.dir().file("bad.csv");
  testsupport::writeFile(path, c.content);
  testsupport::writeFile(b.dir().file("p.conf"),
                         "profile {\n name = \"t\"\n dateFormat = \"DD.MM.YYYY\"\n decimalMark = \",\"\n"
                         " columns = \"date\", \"value\", \"remoteName\", \"textKey\"\n}\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  EXPECT_EQ(importFile(b.get(), ctx.get(), "t", path, b.dir().file("p.conf").c_str()), -101);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
  std::string expected = "line " + std::to_string(c.line) + ": " + c.reason;
  EXPECT_NE(log.all().find(expected), std::string::npos) << log.all() << "\nexpected: " << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvMalformed,
    ::testing::Values(
        BadFile{"TooFewColumns", "01.02.2024;1,00;A;1\n02.02.2024;2,00;B\n", 2, "expected 4 columns, found 3"},
        BadFile{"TooManyColumns", "01.02.2024;1,00;A;1;extra\n", 1, "expected 4 columns, found 5"},
        BadFile{"BadDate", "01.02.2024;1,00;A;1\n\n31.02.2024;1,00;A;1\n", 3, "invalid date \"31.02.2024\""},
        BadFile{"DateInOtherForm", "2024-02-01;1,00;A;1\n", 1, "invalid date \"2024-02-01\""},
        BadFile{"BadAmount", "01.02.2024;1,00;A;1\n01.02.2024;12 EUR;A;1\n", 2, "invalid amount \"12 EUR\""},
        BadFile{"WrongDecimalMark", "01.02.2024;1.50;A;1\n", 1, "invalid amount \"1.50\""},
        BadFile{"BadNumber", "01.02.2024;1,00;A;x1\n", 1, "invalid number \"x1\""},
        BadFile{"QuoteLeftOpen", "01.02.2024;1,00;A;1\n01.02.2024;1,00;\"open\n\n", 2, "quoted field left open"},
        BadFile{"TextAfterQuote", "01.02.2024;1,00;\"A\"B;1\n", 1, "text after the closing quote"},
        BadFile{"QuotedNewlineCountsLines", "01.02.2024;1,00;\"two\nlines\";1\n01.02.2024;x;A;1\n", 3,
                "invalid amount \"x\""}),
    [](const ::testing::TestParamInfo<BadFile> &info) { return std::string(info.param.name); });

TEST(CsvImport, MalformedProfilesAreRefused) {
  Banking b;
  testsupport::writeFile(b.dir().file("in.csv"), "x\n");
  const char *profiles[] = {
      "profile {\n name = \"p\"\n}\n",                                                     // no columns
      "profile {\n name = \"p\"\n columns = \"date\", \"nonsense\"\n}\n",                  // unknown column
      "profile {\n name = \"p\"\n columns = \"idForApplication\"\n}\n",                   // never imported
      "profile {\n name = \"p\"\n separator = \";;\"\n columns = \"date\"\n}\n",
      "profile {\n name = \"p\"\n decimalMark = \"x\"\n columns = \"date\"\n}\n",
      "profile {\n name = \"p\"\n signMode = \"debitMark\"\n columns = \"date\"\n}\n",
      "profile {\n name = \"p\"\n signMode = \"debitMark\"\n debitMarks = \"D\"\n creditMarks = \"C\"\n"
      " columns = \"date\", \"value\"\n}\n",                                              // no mark column
      "profile {\n name = \"p\"\n columns = \"value\", \"debitValue\"\n}\n",
      "profile {\n name = \"p\"\n type = \"nothing\"\n columns = \"date\"\n}\n",
      "profile {\n name = \"p\"\n columns = \"date\"\n titles = \"a\", \"b\"\n}\n",
      "profile {\n name = \"p\"\n charset = \"no-such-set\"\n columns = \"date\"\n}\n",
  };
  for (const char *p : profiles) {
    testsupport::writeFile(b.dir().file("p.conf"), p);
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    EXPECT_EQ(importFile(b.get(), ctx.get(), "p", b.dir().file("in.csv"), b.dir().file("p.conf").c_str()), -101) << p;
  }
}

// A profile that is closed for one direction is refused there and serves the other.
TEST(CsvImport, ProfileServesOnlyTheDirectionsItOpens) {
  Banking b;
  std::string profiles = b.dir().file("p.conf");
  testsupport::writeFile(profiles,
                         "profile {\n name = \"readOnly\"\n export = 0\n columns = \"date\", \"value\"\n}\n"
                         "profile {\n name = \"writeOnly\"\n import = 0\n columns = \"date\", \"value\"\n}\n");
  testsupport::writeFile(b.dir().file("in.csv"), "20240301;1.5\n");
  std::string out = b.dir().file("out.csv");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  EXPECT_EQ(importFile(b.get(), ctx.get(), "writeOnly", b.dir().file("in.csv"), profiles.c_str()), -6);
  EXPECT_NE(log.all().find("Profile \"writeOnly\" is not for import"), std::string::npos) << log.all();
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
  ASSERT_EQ(importFile(b.get(), ctx.get(), "readOnly", b.dir().file("in.csv"), profiles.c_str()), 0);
  EXPECT_EQ(ZV_Banking_ExportToFileLoadProfile(b.get(), "csv", ctx.get(), out.c_str(), "readOnly", profiles.c_str()), -6);
  EXPECT_NE(log.all().find("Profile \"readOnly\" is not for export"), std::string::npos) << log.all();
  ASSERT_EQ(ZV_Banking_ExportToFileLoadProfile(b.get(), "csv", ctx.get(), out.c_str(), "writeOnly", profiles.c_str()), 0);
  EXPECT_EQ(testsupport::readFile(out), "20240301;1.5\n");
}

// A file opened while standard input is closed gets descriptor 0; it is closed all the same.
TEST(CsvImport, ClosesItsFileAlsoOnTheNumberOfStandardInput) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  const int savedInput = dup(STDIN_FILENO);
  ASSERT_GE(savedInput, 0);
  close(STDIN_FILENO);
  const int rv = importFile(b.get(), ctx.get(), nullptr, dataPath("zentavo/statements.csv"));
  const bool stillOpen = fcntl(STDIN_FILENO, F_GETFD) != -1;
  dup2(savedInput, STDIN_FILENO);
  close(savedInput);
  EXPECT_EQ(rv, 0);
  EXPECT_FALSE(stillOpen);
}

// Imported texts are clean UTF-8 whatever the file's character set: the profile names it,
// UTF-8 files that are not valid UTF-8 are read as Windows-1252, control characters other
// than TAB become blanks.
TEST(CsvImport, TextsBecomeUtf8) {
  struct Case {
    const char *charset;  // nullptr: the default
    std::string name;     // as written in the file
    int rv;
    const char *stored;
  };
  const Case cases[] = {
      {nullptr, "Caf\xC3\xA9 M\xC3\xBCller", 0, "Caf\xC3\xA9 M\xC3\xBCller"},  // UTF-8 as it is
      {nullptr, "Caf\xE9 M\xFCller \x80", 0, "Caf\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC"},  // Windows-1252
      {nullptr, "bell\x07 tab\tend\x1F", 0, "bell  tab\tend "},
      {"ISO-8859-15", "Caf\xE9 \xA4", 0, "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"UTF-8", "Caf\xE9", 0, "Caf\xC3\xA9"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored);
    Banking b;
    std::string profile = "profile {\n name = \"p\"\n";
    if (c.charset) profile += std::string(" charset = \"") + c.charset + "\"\n";
    profile += " columns = \"date\", \"value\", \"remoteName\"\n}\n";
    testsupport::writeFile(b.dir().file("p.conf"), profile);
    testsupport::writeFile(b.dir().file("in.csv"), "20240301;5;\"" + c.name + "\"\n");
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    ASSERT_EQ(c.rv, importFile(b.get(), ctx.get(), "p", b.dir().file("in.csv"), b.dir().file("p.conf").c_str()));
    auto rows = transactionsOf(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128);
    ASSERT_EQ(1u, rows.size());
    EXPECT_STREQ(c.stored, ZV_Transaction_GetRemoteName(rows[0]));
  }
}

// A file that begins with a UTF-16 byte order mark (as some banks write their exports) is
// read as UTF-16 in its byte order, whatever character set the profile names.
TEST(CsvImport, AUtf16FileIsKnownByItsByteOrderMark) {
  const std::u16string wide = u"20240301;-5;\"Caf\u00e9 M\u00fcller \u20ac\"\r\n";
  const struct {
    const char *charset;  // of the profile; nullptr: the default
    bool bigEndian;
  } cases[] = {{nullptr, false}, {nullptr, true}, {"ISO-8859-1", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.charset ? c.charset : "default") << (c.bigEndian ? " BE" : " LE"));
    std::string file = c.bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : wide) {
      const char high = char(unit >> 8), low = char(unit & 0xFF);
      file += c.bigEndian ? std::string{high, low} : std::string{low, high};
    }
    Banking b;
    std::string profile = "profile {\n name = \"p\"\n";
    if (c.charset) profile += std::string(" charset = \"") + c.charset + "\"\n";
    profile += " columns = \"date\", \"value\", \"remoteName\"\n}\n";
    testsupport::writeFile(b.dir().file("p.conf"), profile);
    testsupport::writeFile(b.dir().file("in.csv"), file);
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    ASSERT_EQ(0, importFile(b.get(), ctx.get(), "p", b.dir().file("in.csv"), b.dir().file("p.conf").c_str()));
    auto rows = transactionsOf(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128);
    ASSERT_EQ(1u, rows.size());
    EXPECT_STREQ("Caf\u00e9 M\u00fcller \u20ac", ZV_Transaction_GetRemoteName(rows[0]));
    EXPECT_EQ("20240301", text(ZV_Transaction_GetDate(rows[0])));
    EXPECT_EQ("-5", text(ZV_Transaction_GetValue(rows[0])));
  }
}

// Rows that are only separators, as a spreadsheet writes for empty rows (of any width), are
// no statements: a file with them reads like one without.
TEST(CsvImport, RowsOfSeparatorsOnlyAreSkipped) {
  Banking b;
  testsupport::writeFile(b.dir().file("p.conf"),
                         "profile {\n name = \"p\"\n columns = \"date\", \"value\", \"remoteName\"\n}\n");
  testsupport::writeFile(b.dir().file("in.csv"), "20240301;5;Shop\n;;\n ; ;\n20240302;-7;Bakery\n;;;;\n;;\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ASSERT_EQ(0, importFile(b.get(), ctx.get(), "p", b.dir().file("in.csv"), b.dir().file("p.conf").c_str()));
  auto rows = transactionsOf(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ("Shop", text(ZV_Transaction_GetRemoteName(rows[0])));
  EXPECT_EQ("Bakery", text(ZV_Transaction_GetRemoteName(rows[1])));
}

namespace {

// One statement as "date|value date|amount currency|other party|IBAN|BIC|purpose|end-to-end
// reference|customer reference|booking text".
std::string bookingLine(const ZV_TRANSACTION *t) {
  const ZV_VALUE *v = ZV_Transaction_GetValue(t);
  return text(ZV_Transaction_GetDate(t)) + "|" + text(ZV_Transaction_GetValutaDate(t)) + "|" + text(v) + " " +
         text(ZV_Value_GetCurrency(v)) + "|" + text(ZV_Transaction_GetRemoteName(t)) + "|" +
         text(ZV_Transaction_GetRemoteIban(t)) + "|" + text(ZV_Transaction_GetRemoteBic(t)) + "|" +
         text(ZV_Transaction_GetPurpose(t)) + "|" + text(ZV_Transaction_GetEndToEndReference(t)) + "|" +
         text(ZV_Transaction_GetCustomerReference(t)) + "|" + text(ZV_Transaction_GetTransactionText(t));
}

struct BankExport {
  const char *profile;
  const char *file;
  const char *ownIban;
  std::vector<std::string> bookings;  // in file order
  const char *balance;                // "date value" of the latest booked balance, "" for none
  const char *note;                   // logged about rows left out, "" for none
};

class ShippedBankProfiles : public testing::TestWithParam<BankExport> {};

}  // namespace

// Each shipped bank profile reads a small file of its bank's layout: the own account (from a
// head line or every row), dates, amounts, the other party, references and purpose; pending
// rows are left out with a note; of a newest-first export the balance after the day's last
// booking is the latest one.
TEST_P(ShippedBankProfiles, ReadBookingsAccountAndBalance) {
  const BankExport &c = GetParam();
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  ASSERT_EQ(importFile(b.get(), ctx.get(), c.profile, dataPath(std::string("zentavo/banks/") + c.file)), 0)
      << log.all();
  auto infos = infosOf(ctx.get());
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetIban(infos[0]), c.ownIban);
  std::vector<std::string> got;
  for (ZV_TRANSACTION *t : transactionsOf(infos[0], 128))
    got.push_back(bookingLine(t));
  EXPECT_EQ(got, c.bookings);
  ZV_BALANCE *booked = ZV_Balance_List_GetLatestByType(ZV_ImExporterAccountInfo_GetBalanceList(infos[0]), 2);
  EXPECT_EQ(booked ? text(ZV_Balance_GetDate(booked)) + " " + text(ZV_Balance_GetValue(booked)) : "", c.balance);
  if (*c.note)
    EXPECT_NE(log.all().find(c.note), std::string::npos) << log.all();
  else
    EXPECT_EQ(log.all().find("pending"), std::string::npos) << log.all();
}

const char *const kOwnIban = "DE02120300000000202051";

INSTANTIATE_TEST_SUITE_P(
    Banks, ShippedBankProfiles,
    testing::Values(
        BankExport{"dkb", "dkb.csv", kOwnIban,
                   {"20240315|20240315|-278.11 EUR|Stadtwerke Musterstadt|DE89370400440532013000||Strom M\xc3\xa4rz||KR-77|",
                    "20240314|20240314|1225.05 EUR|Arbeitgeber GmbH|DE44500105175407324931||Lohn M\xc3\xa4rz|||"},
                   "", "1 pending row(s) left out, the first on line 6"},
        BankExport{"ing", "ing.csv", kOwnIban,
                   {"20240315|20240315|-278.11 EUR|Stadtwerke Musterstadt|||Strom M\xc3\xa4rz Kunde 4711|||Lastschrift",
                    "20240315|20240315|225.05 EUR|Arbeitgeber GmbH|||Lohn M\xc3\xa4rz|||Gehalt/Rente",
                    "20240314|20240314|-100 EUR|B\xc3\xa4" "ckerei M\xc3\xbcller|||Kartenzahlung|||Lastschrift"},
                   "20240315 14846.94", ""},
        BankExport{"sparkasse", "sparkasse.csv", kOwnIban,
                   {"20240315|20240315|-278.11 EUR|Stadtwerke Musterstadt|DE89370400440532013000|COBADEFFXXX|Strom M\xc3\xa4rz|"
                    "E2E-4711||FOLGELASTSCHRIFT",
                    "20240314|20240314|1225.05 EUR|Arbeitgeber GmbH|DE44500105175407324931|BYLADEM1001|Lohn M\xc3\xa4rz|||"
                    "GUTSCHR. UEBERWEISUNG"},
                   "", "1 pending row(s) left out, the first on line 2"},
        BankExport{"commerzbank", "commerzbank.csv", "DE89370400440532013000",
                   {"20240315|20240315|-278.11 EUR||||Stadtwerke Musterstadt Strom M\xc3\xa4rz|||Lastschrift",
                    "20240314|20240314|1225.05 EUR||||Arbeitgeber GmbH Lohn M\xc3\xa4rz|||Gutschrift"},
                   "", ""},
        BankExport{"volksbank", "volksbank.csv", kOwnIban,
                   {"20240315|20240315|-278.11 EUR|Stadtwerke Musterstadt|DE89370400440532013000|COBADEFFXXX|Strom M\xc3\xa4rz|||"
                    "Lastschrift",
                    "20240315|20240315|225.05 EUR|Arbeitgeber GmbH|DE44500105175407324931|BYLADEM1001|Lohn M\xc3\xa4rz|||"
                    "Gutschrift",
                    "20240314|20240314|-100 EUR|B\xc3\xa4" "ckerei M\xc3\xbcller|||Br\xc3\xb6tchen|||Kartenzahlung"},
                   "20240315 14846.94", ""}),
    [](const testing::TestParamInfo<BankExport> &info) { return std::string(info.param.profile); });

// ignoreLines counts the lines of the file as an editor numbers them, empty ones included;
// a file without any booking after them, or whose rows are all pending, is refused with words.
TEST(CsvImport, IgnoredLinesAndFilesWithoutBookings) {
  const std::string profile = "profile {\n name = \"p\"\n ignoreLines = 3\n dateFormat = \"DD.MM.YYYY\"\n"
                              " decimalMark = \",\"\n columns = \"date\", \"value\", \"bookingState\"\n"
                              " pendingStates = \"pending\"\n}\n";
  struct Case {
    const char *what;
    std::string content;
    int status;
    size_t bookings;
    const char *logged;
  } cases[] = {
      {"empty lines in the head", "Export\n\ndate;value;state\n02.01.2025;1,00;\n01.01.2025;2,00;\n", 0, 2, ""},
      {"empty file", "", -101, 0, "no booking found after line 3"},
      {"garbage", "\x01\x02 not a statement\n", -101, 0, "no booking found after line 3"},
      {"only pending rows", "Export\n\ndate;value;state\n02.01.2025;1,00;pending\n", -101, 0,
       "no booking found after line 3 (1 pending row(s) left out, the first on line 4)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Banking b;
    testsupport::writeFile(b.dir().path() + "/p.conf", profile);
    testsupport::writeFile(b.dir().path() + "/in.csv", c.content);
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    LogCatcher log;
    EXPECT_EQ(importFile(b.get(), ctx.get(), "p", b.dir().path() + "/in.csv", (b.dir().path() + "/p.conf").c_str()),
              c.status);
    ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
    EXPECT_EQ(info ? transactionsOf(info, 128).size() : 0u, c.bookings);
    EXPECT_NE(log.all().find(c.logged), std::string::npos) << log.all();
  }
}

// A profile that takes the own account from a head line refuses a file without that line:
// its bookings would belong to no account.
TEST(CsvImport, AccountLineMissingIsRefused) {
  Banking b;
  testsupport::writeFile(b.dir().path() + "/other.csv", "\"Konto\";\"no IBAN here\"\n\n\n\n\"titles\"\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  EXPECT_EQ(importFile(b.get(), ctx.get(), "dkb", b.dir().path() + "/other.csv"), -101);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
  EXPECT_NE(log.all().find("no line \"Girokonto\" with the account's IBAN before line 6"), std::string::npos)
      << log.all();
}
