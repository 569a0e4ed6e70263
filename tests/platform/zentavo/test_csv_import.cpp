// The csv importer with the shipped and with user profiles, and its refusal of bad files.
#include "zvtest.h"

#include "csv_reader.h"
#include "mt940_import.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <velkano/error.h>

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
  EXPECT_EQ(ZV_Banking_ImportFromFileLoadProfile(b.get(), "nosuch", ctx.get(), nullptr, nullptr, file.c_str()), VELK_ERROR_NOT_SUPPORTED);
  EXPECT_EQ(importFile(b.get(), ctx.get(), "nonesuch", file), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(importFile(b.get(), ctx.get(), "default", b.dir().file("missing.csv")), VELK_ERROR_NOT_FOUND);
  EXPECT_EQ(importFile(b.get(), ctx.get(), "default", file, b.dir().file("missing.conf").c_str()), VELK_ERROR_IO);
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
  EXPECT_EQ(importFile(b.get(), ctx.get(), "t", path, b.dir().file("p.conf").c_str()), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
  std::string expected = "line " + std::to_string(c.line) + ": " + c.reason;
  EXPECT_NE(log.all().find(expected), std::string::npos) << log.all() << "\nexpected: " << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CsvMalformed,
    ::testing::Values(
        BadFile{"TooFewColumns", "01.02.2024;1,00;A;1\n02.02.2024;2,00;B\n", 2, "expected 4 columns, found 3"},
        BadFile{"TooManyColumns", "01.02.2024;1,00;A;1;extra\n", 1, "expected 4 columns, found 5"},
        BadFile{"TooManyColumnsAfterAnEmptyOne", "01.02.2024;1,00;A;1;;x\n", 1, "expected 4 columns, found 6"},
        // A booking without its day cannot be filed: refused with its line like an invalid date.
        BadFile{"NoDate", "01.02.2024;1,00;A;1\n;2,00;B;1\n", 2, "no date"},
        BadFile{"BadDate", "01.02.2024;1,00;A;1\n\n31.02.2024;1,00;A;1\n", 3, "invalid date \"31.02.2024\""},
        BadFile{"DateInOtherForm", "2024-02-01;1,00;A;1\n", 1, "invalid date \"2024-02-01\""},
        BadFile{"BadAmount", "01.02.2024;1,00;A;1\n01.02.2024;12 EUR;A;1\n", 2, "invalid amount \"12 EUR\""},
        BadFile{"WrongDecimalMark", "01.02.2024;1.50;A;1\n", 1, "invalid amount \"1.50\""},
        BadFile{"BadNumber", "01.02.2024;1,00;A;x1\n", 1, "invalid number \"x1\""},
        BadFile{"QuoteLeftOpen", "01.02.2024;1,00;A;1\n01.02.2024;1,00;\"open\n\n", 2, "quoted field left open"},
        BadFile{"TextAfterQuote", "01.02.2024;1,00;\"A\"B;1\n", 1, "text after the closing quote"},
        BadFile{"QuotedNewlineCountsLines", "01.02.2024;1,00;\"two\nlines\";1\n01.02.2024;x;A;1\n", 3,
                "invalid amount \"x\""},
        // Amounts no statement holds are refused, never stored as something else.
        BadFile{"EmptyAmount", "01.02.2024;1,00;A;1\n01.02.2024;;A;1\n", 2, "no amount"},
        BadFile{"FractionAmount", "01.02.2024;1/3;A;1\n", 1, "invalid amount \"1/3\""},
        BadFile{"MoreDecimalsThanTheCurrency", "01.02.2024;0,001;A;1\n", 1,
                "amount \"0,001\" in column \"value\" has more decimals than a currency has (2)"},
        BadFile{"AbsurdlyLongAmount", "01.02.2024;1111111111111111111111111111111111111111;A;1\n", 1,
                "amount too long"}),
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
    EXPECT_EQ(importFile(b.get(), ctx.get(), "p", b.dir().file("in.csv"), b.dir().file("p.conf").c_str()), VELK_ERROR_BAD_DATA) << p;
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
  EXPECT_EQ(importFile(b.get(), ctx.get(), "writeOnly", b.dir().file("in.csv"), profiles.c_str()), VELK_ERROR_INVALID);
  EXPECT_NE(log.all().find("Profile \"writeOnly\" is not for import"), std::string::npos) << log.all();
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
  ASSERT_EQ(importFile(b.get(), ctx.get(), "readOnly", b.dir().file("in.csv"), profiles.c_str()), 0);
  EXPECT_EQ(ZV_Banking_ExportToFileLoadProfile(b.get(), "csv", ctx.get(), out.c_str(), "readOnly", profiles.c_str()), VELK_ERROR_INVALID);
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

// What the bank files hold, booking by booking, in file order.
const std::vector<std::string> kDkbBookings = {
    "20240315|20240315|-278.11 EUR|Stadtwerke Musterstadt|DE89370400440532013000||Strom M\xc3\xa4rz||KR-77|",
    "20240314|20240314|1225.05 EUR|Arbeitgeber GmbH|DE44500105175407324931||Lohn M\xc3\xa4rz|||"};
const std::vector<std::string> kIngBookings = {
    "20240315|20240315|-278.11 EUR|Stadtwerke Musterstadt|||Strom M\xc3\xa4rz Kunde 4711|||Lastschrift",
    "20240315|20240315|225.05 EUR|Arbeitgeber GmbH|||Lohn M\xc3\xa4rz|||Gehalt/Rente",
    "20240314|20240314|-100 EUR|B\xc3\xa4" "ckerei M\xc3\xbcller|||Kartenzahlung|||Lastschrift"};
const std::vector<std::string> kVolksbankBookings = {
    "20240315|20240315|-278.11 EUR|Stadtwerke Musterstadt|DE89370400440532013000|COBADEFFXXX|Strom M\xc3\xa4rz|||"
    "Lastschrift",
    "20240315|20240315|225.05 EUR|Arbeitgeber GmbH|DE44500105175407324931|BYLADEM1001|Lohn M\xc3\xa4rz|||"
    "Gutschrift",
    "20240314|20240314|-100 EUR|B\xc3\xa4" "ckerei M\xc3\xbcller|||Br\xc3\xb6tchen|||Kartenzahlung"};

INSTANTIATE_TEST_SUITE_P(
    Banks, ShippedBankProfiles,
    testing::Values(
        BankExport{"dkb", "dkb.csv", kOwnIban,
                   kDkbBookings,
                   "", "1 pending row(s) left out, the first on line 6"},
        BankExport{"ing", "ing.csv", kOwnIban,
                   kIngBookings,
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
                   kVolksbankBookings,
                   "20240315 14846.94", ""},
        // A head a line shorter or longer than the bank's usual one: the title row is found
        // where the file has it, no booking is taken for a head line.
        BankExport{"ing", "ing-short-head.csv", kOwnIban,
                   kIngBookings,
                   "20240315 14846.94", ""},
        BankExport{"ing", "ing-long-head.csv", kOwnIban,
                   kIngBookings,
                   "20240315 14846.94", ""},
        // ING titles the value date "Wertstellungsdatum" in newer exports, and some of them
        // have no balance column (and so one currency column only).
        BankExport{"ing", "ing-wertstellungsdatum.csv", kOwnIban,
                   kIngBookings,
                   "20240315 14846.94", ""},
        BankExport{"ing", "ing-without-balance.csv", kOwnIban,
                   kIngBookings,
                   "", ""},
        BankExport{"dkb", "dkb-short-head.csv", kOwnIban,
                   kDkbBookings,
                   "", "1 pending row(s) left out, the first on line 4"},
        // Every state of a row the bank has not booked is left out.
        BankExport{"dkb", "dkb-not-booked.csv", kOwnIban,
                   kDkbBookings,
                   "", "2 pending row(s) left out, the first on line 6"},
        // The layout of 18 columns, read by its titles.
        BankExport{"volksbank", "volksbank-18.csv", kOwnIban,
                   kVolksbankBookings,
                   "20240315 14846.94", ""}),
    [](const testing::TestParamInfo<BankExport> &info) {
      // The profile's name, and the file's where it is not the profile's usual file.
      std::string name = info.param.profile;
      const std::string file = info.param.file;
      if (file != name + ".csv")
        name = file.substr(0, file.rfind('.'));
      for (char &c : name)
        c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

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
      {"garbage", "\x01\x02 not a statement\n", VELK_ERROR_BAD_DATA, 0, "no booking found after line 3"},
      {"only pending rows", "Export\n\ndate;value;state\n02.01.2025;1,00;pending\n", VELK_ERROR_BAD_DATA, 0,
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
  std::string dkb = testsupport::readFile(dataPath("zentavo/banks/dkb.csv"));
  const std::string titles = dkb.substr(dkb.find("\"Buchungsdatum\""));
  testsupport::writeFile(b.dir().path() + "/other.csv", "\"Konto\";\"no IBAN here\"\n\n\n\n" + titles);
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  EXPECT_EQ(importFile(b.get(), ctx.get(), "dkb", b.dir().path() + "/other.csv"), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
  EXPECT_NE(log.all().find("no line \"Girokonto\" with the account's IBAN before line 6"), std::string::npos)
      << log.all();
}

namespace {

// One row of the "default" profile: own account, date, the amount as written, currency EUR.
std::string defaultRow(const std::string &amount) {
  return "de;37040044;532013000;DE89370400440532013000;;;2024-03-02;;" + amount + ";EUR;;;;;;Shop" +
         std::string(14, ';') + "\n";
}

std::string withDefaultTitles(const std::string &rows) {
  std::string titles = testsupport::readFile(dataPath("zentavo/statements.csv"));
  return titles.substr(0, titles.find('\n') + 1) + rows;
}

}  // namespace

// The "default" profile refuses, with the line, an amount that is empty, a fraction, finer than
// a cent or absurdly long; a whole number of cents is read.
TEST(CsvImport, DefaultProfileRefusesAmountsAStatementCannotHold) {
  struct Case {
    std::string amount;
    const char *logged;
  } cases[] = {
      {"", "line 3: no amount"},
      {"1/3", "line 3: invalid amount \"1/3\""},
      {"0.001", "line 3: amount \"0.001\" in column \"value\" has more decimals than EUR has (2)"},
      {std::string(400, '9'), "line 3: amount too long"},
      {"12.340", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.amount.substr(0, 10));
    Banking b;
    testsupport::writeFile(b.dir().file("in.csv"), withDefaultTitles(defaultRow("1.00") + defaultRow(c.amount)));
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    LogCatcher log;
    const int rv = importFile(b.get(), ctx.get(), "default", b.dir().file("in.csv"));
    if (*c.logged) {
      EXPECT_EQ(rv, VELK_ERROR_BAD_DATA);
      EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
      EXPECT_NE(log.all().find(c.logged), std::string::npos) << log.all();
      continue;
    }
    ASSERT_EQ(rv, 0) << log.all();
    auto rows = transactionsOf(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(text(ZV_Transaction_GetValue(rows[1])), "12.34");
  }
}

// A profile that counts its head lines and has no titles refuses a file whose head is shorter:
// the booking on the last head line would be lost. The line is named.
TEST(CsvImport, AHeadShorterThanTheProfileCountsIsRefused) {
  Banking b;
  testsupport::writeFile(b.dir().file("p.conf"), "profile {\n name = \"p\"\n ignoreLines = 3\n dateFormat = \"DD.MM.YYYY\"\n"
                                                 " decimalMark = \",\"\n columns = \"date\", \"value\"\n}\n");
  testsupport::writeFile(b.dir().file("in.csv"), "Export\ndate;value\n02.01.2025;1,00\n01.01.2025;2,00\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  EXPECT_EQ(importFile(b.get(), ctx.get(), "p", b.dir().file("in.csv"), b.dir().file("p.conf").c_str()), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
  EXPECT_NE(log.all().find("line 3: reads as a booking, but the profile skips the first 3 lines"), std::string::npos)
      << log.all();
}

// A bank's export changed where the profile cannot read it is refused in words: no title row,
// an own IBAN with wrong check digits, a booking state that is neither booked nor not booked.
TEST(CsvImport, ABankExportItCannotReadIsRefusedInWords) {
  struct Case {
    const char *profile;
    std::string from;  // a text of the bank's file …
    std::string to;    // … replaced by this
    const char *logged;
  } cases[] = {
      {"ing", "Buchung;Valuta;Auftraggeber/Empf\xe4nger;Buchungstext;Verwendungszweck;Saldo;W\xe4hrung;Betrag;W\xe4hrung\r\n",
       "", "no title row \"Buchung\", \"Valuta\", ... found (expected on line 15)"},
      {"dkb", "DE02 1203", "DE03 1203", "line 1: the IBAN in \"DE03 1203 0000 0000 2020 51\" has wrong check digits"},
      {"dkb", "\"Gebucht\"", "\"Storniert\"", "line 7: unknown booking state \"Storniert\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.logged);
    std::string file = testsupport::readFile(dataPath(std::string("zentavo/banks/") + c.profile + ".csv"));
    const size_t at = file.find(c.from);
    ASSERT_NE(at, std::string::npos);
    file.replace(at, c.from.size(), c.to);
    Banking b;
    testsupport::writeFile(b.dir().file("in.csv"), file);
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    LogCatcher log;
    EXPECT_EQ(importFile(b.get(), ctx.get(), c.profile, b.dir().file("in.csv")), VELK_ERROR_BAD_DATA);
    EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
    EXPECT_NE(log.all().find(c.logged), std::string::npos) << log.all();
  }
}

// Exports of older accounts hold the account number in the IBAN column: it becomes the own or
// the other party's account number, never an IBAN; an IBAN there must check.
TEST(CsvImport, AnAccountNumberInAnIbanColumnIsNoIban) {
  std::string file = testsupport::readFile(dataPath("zentavo/banks/sparkasse.csv"));
  for (size_t at; (at = file.find("\"DE02120300000000202051\"")) != std::string::npos;)
    file.replace(at, 24, "\"12345678\"");
  const size_t remote = file.find("\"DE44500105175407324931\"");
  ASSERT_NE(remote, std::string::npos);
  file.replace(remote, 24, "\"0987654321\"");
  Banking b;
  testsupport::writeFile(b.dir().file("in.csv"), file);
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  ASSERT_EQ(importFile(b.get(), ctx.get(), "sparkasse", b.dir().file("in.csv")), 0) << log.all();
  auto infos = infosOf(ctx.get());
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(ZV_ImExporterAccountInfo_GetIban(infos[0]), nullptr);
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetAccountNumber(infos[0]), "12345678");
  auto rows = transactionsOf(infos[0], 128);
  ASSERT_EQ(rows.size(), 2u);
  for (ZV_TRANSACTION *t : rows) {
    EXPECT_EQ(ZV_Transaction_GetLocalIban(t), nullptr);
    EXPECT_STREQ(ZV_Transaction_GetLocalAccountNumber(t), "12345678");
  }
  EXPECT_STREQ(ZV_Transaction_GetRemoteIban(rows[0]), "DE89370400440532013000");
  EXPECT_EQ(ZV_Transaction_GetRemoteIban(rows[1]), nullptr);
  EXPECT_STREQ(ZV_Transaction_GetRemoteAccountNumber(rows[1]), "0987654321");

}

// The other party's IBAN is the bank's word: one that does not check (made-up numbers, a
// foreign account number in the IBAN column) is stored as given with a warning naming the
// line. The own IBAN decides the book account: one that does not check refuses the file.
TEST(CsvImport, OtherPartysIbanIsStoredAsGivenOwnIbanMustCheck) {
  const std::string original = testsupport::readFile(dataPath("zentavo/banks/sparkasse.csv"));
  struct Case {
    const char *what;
    const char *iban;      // in place of the other party's IBAN of line 3
    const char *stored;    // the other party's IBAN stored, "" for none
    const char *logged;
  } cases[] = {
      {"wrong check digits", "DE88370400440532013000", "DE88370400440532013000",
       "Line 3: IBAN with wrong check digits or length \"DE88370400440532013000\" in column \"remoteIban\", "
       "stored as given"},
      {"letters in the number", "LU8975100013510xxx", "LU8975100013510xxx",
       "Line 3: IBAN with wrong check digits or length \"LU8975100013510xxx\""},
      {"foreign account number", "GB-40-1234", "GB-40-1234", "Line 3: neither IBAN nor account number \"GB-40-1234\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = original;
    file.replace(file.find("\"DE89370400440532013000\""), 24, std::string("\"") + c.iban + "\"");
    Banking b;
    testsupport::writeFile(b.dir().file("in.csv"), file);
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    LogCatcher log;
    ASSERT_EQ(importFile(b.get(), ctx.get(), "sparkasse", b.dir().file("in.csv")), 0) << log.all();
    auto rows = transactionsOf(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(text(ZV_Transaction_GetRemoteIban(rows[0])), c.stored);
    EXPECT_NE(log.all().find(c.logged), std::string::npos) << log.all();
  }
  std::string file = original;
  file.replace(file.find("\"DE02120300000000202051\""), 24, "\"DE03120300000000202051\"");
  Banking b;
  testsupport::writeFile(b.dir().file("in.csv"), file);
  zv::ContextPtr refused(ZV_ImExporterContext_new());
  LogCatcher log;
  EXPECT_EQ(importFile(b.get(), refused.get(), "sparkasse", b.dir().file("in.csv")), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(refused.get()), nullptr);
  EXPECT_NE(log.all().find("IBAN with wrong check digits or length \"DE03120300000000202051\" in column \"localIban\""),
            std::string::npos)
      << log.all();
}

// Rows as banks write them: one empty field more than the title row (a separator at each
// row's end), a currency sign beside the amount when the profile names the currency.
TEST(CsvImport, TrailingEmptyFieldsAndCurrencySigns) {
  Banking b;
  testsupport::writeFile(b.dir().file("p.conf"),
                         "profile {\n name = \"p\"\n export = 0\n ignoreLines = 1\n dateFormat = \"DD.MM.YYYY\"\n"
                         " decimalMark = \",\"\n thousandsMark = \".\"\n currency = \"EUR\"\n"
                         " columns = \"date\", \"remoteName\", \"value\"\n titles = \"Datum\", \"Name\", \"Betrag\"\n}\n");
  testsupport::writeFile(b.dir().file("in.csv"),
                         "Datum;Name;Betrag\n01.02.2024;A;-\xe2\x82\xac 328,75;\n02.02.2024;B;1.328,75 \xe2\x82\xac;\n"
                         "03.02.2024;C;EUR -5,00; \n04.02.2024;D;+ \xe2\x82\xac\xc2\xa0" "7,00\n05.02.2024;E;8,00\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  ASSERT_EQ(importFile(b.get(), ctx.get(), "p", b.dir().file("in.csv"), b.dir().file("p.conf").c_str()), 0)
      << log.all();
  std::vector<std::string> got;
  for (ZV_TRANSACTION *t : transactionsOf(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128))
    got.push_back(text(ZV_Transaction_GetRemoteName(t)) + " " + text(ZV_Transaction_GetValue(t)) + " " +
                  text(ZV_Value_GetCurrency(ZV_Transaction_GetValue(t))));
  EXPECT_EQ(got, (std::vector<std::string>{"A -328.75 EUR", "B 1328.75 EUR", "C -5 EUR", "D 7 EUR", "E 8 EUR"}));

  // The sign of another currency, or a sign where the profile names no currency, is no amount.
  struct Refused {
    const char *profileCurrency;
    const char *amount;
  } refusals[] = {{"EUR", "$ 5,00"}, {"EUR", "5,00 USD"}, {"", "-\xe2\x82\xac 5,00"}, {"EUR", "\xe2\x82\xac-5,00-"}};
  for (const Refused &r : refusals) {
    SCOPED_TRACE(r.amount);
    testsupport::writeFile(b.dir().file("q.conf"),
                           std::string("profile {\n name = \"q\"\n dateFormat = \"DD.MM.YYYY\"\n decimalMark = \",\"\n"
                                       " currency = \"") + r.profileCurrency + "\"\n columns = \"date\", \"value\"\n}\n");
    testsupport::writeFile(b.dir().file("bad.csv"), std::string("01.02.2024;") + r.amount + "\n");
    zv::ContextPtr bad(ZV_ImExporterContext_new());
    LogCatcher refusedLog;
    EXPECT_EQ(importFile(b.get(), bad.get(), "q", b.dir().file("bad.csv"), b.dir().file("q.conf").c_str()),
              VELK_ERROR_BAD_DATA);
    EXPECT_NE(refusedLog.all().find("line 1: invalid amount"), std::string::npos) << refusedLog.all();
  }
}

namespace {

// The profile PROFILES.md gives for the CSV export of comdirect, word for word.
const char *const kComdirectProfile = R"P(profile {
  name = "comdirect"
  shortDescr = "comdirect: Umsätze als CSV"
  export = 0
  ignoreLines = 5
  charset = "WINDOWS-1252"
  dateFormat = "DD.MM.YYYY"
  decimalMark = ","
  thousandsMark = "."
  currency = "EUR"
  columns = "date", "valutaDate", "transactionText", "purpose", "value"
  titles = "Buchungstag", "Wertstellung (Valuta)", "Vorgang", "Buchungstext", "Umsatz in EUR"
  endLine = "Alter Kontostand"
}
)P";

}  // namespace

// A comdirect export: blanks inside the quotes of its dates, a separator at each line's end,
// the old balance below the bookings. It is read with the profile the documentation gives.
TEST(CsvImport, AComdirectExportIsReadWithTheDocumentedProfile) {
  Banking b;
  testsupport::writeFile(b.dir().file("p.conf"), kComdirectProfile);
  testsupport::writeFile(b.dir().file("in.csv"),
                         ";\r\n\"Ums\xe4tze Girokonto\";\"Zeitraum: 30 Tage\";\r\n\"Neuer Kontostand\";\"1.234,56 EUR\";\r\n"
                         ";\r\n\"Buchungstag\";\"Wertstellung (Valuta)\";\"Vorgang\";\"Buchungstext\";\"Umsatz in EUR\";\r\n"
                         "\"21.05.2013 \";\"21.05.2013\";\"Lastschrift / Belastung\";\"Stadtwerke Strom Mai\";\"-45,00\";\r\n"
                         "\"20.05.2013 \";\"20.05.2013\";\"\xdc" "bertrag / \xdc" "berweisung\";\"Arbeitgeber GmbH Lohn\";"
                         "\"1.279,56\";\r\n;\r\n\"Alter Kontostand\";\"0,00 EUR\";\r\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  ASSERT_EQ(importFile(b.get(), ctx.get(), "comdirect", b.dir().file("in.csv"), b.dir().file("p.conf").c_str()), 0)
      << log.all();
  std::vector<std::string> got;
  for (ZV_TRANSACTION *t : transactionsOf(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128))
    got.push_back(bookingLine(t));
  EXPECT_EQ(got, (std::vector<std::string>{
                     "20130521|20130521|-45 EUR||||Stadtwerke Strom Mai|||Lastschrift / Belastung",
                     "20130520|20130520|1279.56 EUR||||Arbeitgeber GmbH Lohn|||\xc3\x9c" "bertrag / \xc3\x9c" "berweisung"}));
  EXPECT_EQ(log.all().find("not read"), std::string::npos) << log.all();
}

namespace {

// What a file read in parts handed on: the dates and amounts of each part's bookings, and the
// booked balances of the parts.
struct Parts {
  std::vector<std::vector<std::string>> bookings;
  std::vector<std::string> balances;
  int refuseFrom = 0;  // the part (1 = first) from which on the function fails; 0: none

  static int take(ZV_IMEXPORTER_CONTEXT *part, void *userData) {
    Parts &parts = *static_cast<Parts *>(userData);
    if (parts.refuseFrom && int(parts.bookings.size()) + 1 >= parts.refuseFrom)
      return VELK_ERROR_GENERIC;
    parts.bookings.emplace_back();
    for (ZV_IMEXPORTER_ACCOUNTINFO *info : infosOf(part)) {
      for (ZV_TRANSACTION *t : transactionsOf(info, 128))
        parts.bookings.back().push_back(text(ZV_Transaction_GetDate(t)) + " " + text(ZV_Transaction_GetValue(t)));
      if (ZV_BALANCE *b = ZV_Balance_List_GetLatestByType(ZV_ImExporterAccountInfo_GetBalanceList(info), 2))
        parts.balances.push_back(text(ZV_Balance_GetDate(b)) + " " + text(ZV_Balance_GetValue(b)));
    }
    return 0;
  }
};

// A "default" file of rows bookings, newest day first (ten a day), each with the balance after it.
std::string longDefaultFile(int rows) {
  std::string text;
  for (int i = 0; i < rows; i++) {
    const int day = 28 - i / 10 % 28;
    const std::string date = "2024-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    text += "de;37040044;532013000;DE89370400440532013000;;;" + date + ";;-" + std::to_string(i + 1) +
            ";EUR;;;;;;Shop" + std::string(14, ';') + std::to_string(100000 - i) + "\n";
  }
  return withDefaultTitles(text);
}

}  // namespace

// A file longer than a part is handed on in parts of the file's order as it is read, the last
// with the balance after the latest day's last booking; a fault after parts were handed on is
// the result all the same, and a part the function refuses ends the reading with its code.
TEST(CsvImport, ALongFileIsHandedOnInParts) {
  Banking b;
  const int rows = 10000;
  const std::string file = b.dir().file("long.csv");
  testsupport::writeFile(file, longDefaultFile(rows));
  Parts parts;
  ASSERT_EQ(0, ZV_Banking_ImportFromFileInParts(b.get(), "csv", nullptr, nullptr, file.c_str(), Parts::take, &parts));
  ASSERT_LT(1u, parts.bookings.size());
  std::vector<std::string> all;
  for (const auto &part : parts.bookings) {
    EXPECT_LT(part.size(), size_t(rows));
    all.insert(all.end(), part.begin(), part.end());
  }
  ASSERT_EQ(size_t(rows), all.size());
  EXPECT_EQ("20240228 -1", all.front());
  EXPECT_EQ("20240209 -" + std::to_string(rows), all.back());
  // The newest day is the first in the file: its first row gives the balance after its last booking.
  EXPECT_EQ(std::vector<std::string>{"20240228 100000"}, parts.balances);

  testsupport::writeFile(file, longDefaultFile(rows) + "de;37040044;532013000;;;;2024-02-01;;x;EUR\n");
  Parts refused;
  EXPECT_EQ(VELK_ERROR_BAD_DATA,
            ZV_Banking_ImportFromFileInParts(b.get(), "csv", nullptr, nullptr, file.c_str(), Parts::take, &refused));
  EXPECT_EQ(parts.bookings.size() - 1, refused.bookings.size());

  testsupport::writeFile(file, longDefaultFile(rows));
  Parts stopped;
  stopped.refuseFrom = 2;
  EXPECT_EQ(VELK_ERROR_GENERIC,
            ZV_Banking_ImportFromFileInParts(b.get(), "csv", nullptr, nullptr, file.c_str(), Parts::take, &stopped));
  EXPECT_EQ(1u, stopped.bookings.size());
}

// An MT940 statement longer than a part is handed on in parts too, as it is read, the
// statement's balances with the last part; camt documents alike.
TEST(CsvImport, ALongStatementFileIsHandedOnInParts) {
  constexpr int kBookings = 5000;
  std::string mt940 = ":20:STARTUMS\n:25:37040044/532013000\n:60F:C240303EUR9000,00\n";
  std::string camt = "<?xml version=\"1.0\"?><Document><BkToCstmrStmt><Stmt><Acct><Id><IBAN>DE89370400440532013000"
                     "</IBAN></Id><Ccy>EUR</Ccy></Acct><Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">"
                     "4000.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2024-03-04</Dt></Dt></Bal>\n";
  for (int i = 0; i < kBookings; i++) {
    mt940 += ":61:2403040304D1,00NMSCNONREF\n:86:Shop\n";
    camt += "<Ntry><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>2024-03-04</Dt>"
            "</BookgDt></Ntry>\n";
  }
  mt940 += ":62F:C240304EUR4000,00\n-\n";
  camt += "</Stmt></BkToCstmrStmt></Document>\n";
  for (const auto &[importer, content] : {std::pair{"swift", mt940}, std::pair{"camt", camt}}) {
    SCOPED_TRACE(importer);
    Banking b;
    const std::string file = b.dir().file("long");
    testsupport::writeFile(file, content);
    Parts parts;
    ASSERT_EQ(0, ZV_Banking_ImportFromFileInParts(b.get(), importer, nullptr, nullptr, file.c_str(), Parts::take, &parts));
    ASSERT_LT(1u, parts.bookings.size());
    size_t all = 0;
    for (const auto &part : parts.bookings) all += part.size();
    EXPECT_EQ(size_t(kBookings), all);
    EXPECT_EQ(std::vector<std::string>{"20240304 4000"}, parts.balances);
  }
}

// A file longer than the pieces it is read in reads as it would whole: characters cut by a
// piece's end, and a UTF-8 file that is no valid UTF-8 only at its end (read as Windows-1252
// from its first line on).
TEST(CsvImport, AFileReadInPiecesReadsAsWhole) {
  const std::string utf8Name = "Caf\xC3\xA9 M\xC3\xBCller";
  const struct {
    const char *charset;
    std::string name;    // as written in the file
    std::string lastName;  // of the file's last row
    std::string stored;  // of every row but the last
  } cases[] = {
      {"UTF-8", utf8Name, utf8Name, utf8Name},
      {"UTF-8", utf8Name, "Caf\xE9", "Caf\xC3\x83\xC2\xA9 M\xC3\x83\xC2\xBC" "ller"},
      {"ISO-8859-15", "Caf\xE9 \xA4", "Caf\xE9 \xA4", "Caf\xC3\xA9 \xE2\x82\xAC"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.stored);
    Banking b;
    testsupport::writeFile(b.dir().file("p.conf"), std::string("profile {\n name = \"p\"\n charset = \"") + c.charset +
                                                       "\"\n columns = \"date\", \"value\", \"remoteName\"\n}\n");
    // Rows of every length modulo 3, so that the pieces' ends fall inside the names' characters.
    std::string file;
    int rows = 0;
    for (; file.size() < 3 * 65536; rows++)
      file += "20240301;" + std::string(size_t(rows % 3), '0') + "5;\"" + c.name + "\"\n";
    file += "20240301;5;\"" + c.lastName + "\"\n";
    testsupport::writeFile(b.dir().file("in.csv"), file);
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    ASSERT_EQ(0, importFile(b.get(), ctx.get(), "p", b.dir().file("in.csv"), b.dir().file("p.conf").c_str()));
    auto read = transactionsOf(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128);
    ASSERT_EQ(size_t(rows + 1), read.size());
    for (int i = 0; i < rows; i++)
      ASSERT_STREQ(c.stored.c_str(), ZV_Transaction_GetRemoteName(read[size_t(i)])) << "row " << i;
  }
}

namespace {

// The records of the text given in pieces of pieceBytes, one line each: its line and its fields
// parted by "|".
std::vector<std::string> recordsInPieces(const std::string &content, size_t pieceBytes) {
  zv::WholeText source(content, pieceBytes);
  zv::CsvRecordReader reader(source, ';', '"');
  std::vector<std::string> records;
  zv::CsvRecord record;
  zv::CsvError error;
  for (zv::CsvRead got; (got = reader.next(&record, &error)) != zv::CsvRead::End;) {
    if (got == zv::CsvRead::Fault) {
      records.push_back("fault on line " + std::to_string(error.line) + ": " + error.message);
      break;
    }
    std::string line = std::to_string(record.line);
    for (const std::string &f : record.fields) line += "|" + f;
    records.push_back(line);
  }
  return records;
}

// The bookings of an MT940 text given in pieces of pieceBytes, one line each.
std::vector<std::string> mt940InPieces(const std::string &content, size_t pieceBytes) {
  zv::WholeText source(content, pieceBytes);
  zv::StatementProfile profile;
  zv::StatementError error;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  if (!zv::importMt940(profile, source, ctx.get(), &error, nullptr))
    return {"fault on line " + std::to_string(error.line) + ": " + error.message};
  std::vector<std::string> bookings;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info : infosOf(ctx.get()))
    for (ZV_TRANSACTION *t : transactionsOf(info, 128))
      bookings.push_back(text(ZV_Transaction_GetDate(t)) + " " + text(ZV_Transaction_GetValue(t)) + " " +
                         text(ZV_Transaction_GetRemoteName(t)) + " " + text(ZV_Transaction_GetPurpose(t)));
  return bookings;
}

}  // namespace

// A text given in pieces of any size reads as it reads given whole: line ends of every kind (a
// CRLF cut between its two characters), quoted fields across lines, doubled quotes, a byte order
// mark, a quote left open; MT940 statements with their details.
TEST(CsvImport, TextInPiecesOfAnySizeReadsAsWhole) {
  const std::string csv = "\xEF\xBB\xBF" "a; b ;\"c\"\"d\"\r\n\r\n\"multi\r\nline\";x\ry;z\n ;;\n\"open";
  const std::string mt940 = testsupport::readFile(dataPath("zentavo/statements.mt940"));
  const std::vector<std::string> records = recordsInPieces(csv, 65536), bookings = mt940InPieces(mt940, 65536);
  ASSERT_EQ(5u, records.size());
  EXPECT_EQ("1|a|b|c\"d", records[0]);
  EXPECT_EQ("fault on line 7: quoted field left open", records.back());
  ASSERT_EQ(5u, bookings.size());
  for (size_t piece : {1, 2, 3, 5, 7}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(records, recordsInPieces(csv, piece));
    EXPECT_EQ(bookings, mt940InPieces(mt940, piece));
  }
}
