// The statement file importers "swift" (MT940/MT942) and "camt" (camt.052/053) with their
// shipped profiles, checked field by field against example statements, and their refusal
// of broken files.
#include "zvtest.h"

#include "camt_import.h"

#include <gtest/gtest.h>

#include <sstream>

#include <velkano/error.h>

using namespace zvtest;
using testsupport::dataPath;

namespace {

int importFile(ZV_BANKING *b, ZV_IMEXPORTER_CONTEXT *ctx, const char *importer, const std::string &file,
               const char *profile = nullptr) {
  return ZV_Banking_ImportFromFileLoadProfile(b, importer, ctx, profile, nullptr, file.c_str());
}

// One line per statement: dates, amount, the other party, texts and references.
std::string describe(const ZV_TRANSACTION *t) {
  std::ostringstream s;
  s << text(ZV_Transaction_GetDate(t)) << "|" << text(ZV_Transaction_GetValutaDate(t)) << "|"
    << text(ZV_Transaction_GetValue(t)) << " " << text(ZV_Value_GetCurrency(ZV_Transaction_GetValue(t))) << "|"
    << text(ZV_Transaction_GetRemoteName(t)) << "|" << text(ZV_Transaction_GetRemoteIban(t))
    << text(ZV_Transaction_GetRemoteAccountNumber(t)) << "|" << text(ZV_Transaction_GetRemoteBic(t))
    << text(ZV_Transaction_GetRemoteBankCode(t)) << "|" << text(ZV_Transaction_GetPurpose(t)) << "|"
    << text(ZV_Transaction_GetEndToEndReference(t)) << "|" << ZV_Transaction_GetTextKey(t) << "|"
    << text(ZV_Transaction_GetPrimanota(t)) << "|" << text(ZV_Transaction_GetTransactionText(t)) << "|"
    << text(ZV_Transaction_GetCustomerReference(t)) << "|" << text(ZV_Transaction_GetBankReference(t)) << "|"
    << text(ZV_Transaction_GetUltimateDebtor(t));
  return s.str();
}

std::vector<std::string> statementsOf(const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  std::vector<std::string> all;
  for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, 128, 0); t;
       t = ZV_Transaction_List_FindNextByType(t, 128, 0))
    all.push_back(describe(t));
  return all;
}

// "date value" of every booked balance, in file order.
std::vector<std::string> bookedBalancesOf(const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  std::vector<std::string> all;
  for (ZV_BALANCE *b = ZV_Balance_List_First(ZV_ImExporterAccountInfo_GetBalanceList(info)); b;
       b = ZV_Balance_List_Next(b))
    if (ZV_Balance_GetType(b) == 2)
      all.push_back(text(ZV_Balance_GetDate(b)) + " " + text(ZV_Balance_GetValue(b)));
  return all;
}

}  // namespace

TEST(Mt940Import, ReadsRecordsOfSeveralDaysAndAccounts) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), ctx.get(), "swift", dataPath("zentavo/statements.mt940")), 0);
  auto infos = infosOf(ctx.get());
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetBankCode(infos[0]), "37040044");
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetAccountNumber(infos[0]), "532013000");
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetCurrency(infos[0]), "EUR");
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetIban(infos[1]), "DE02120300000000202051");

  EXPECT_EQ(statementsOf(infos[0]),
            (std::vector<std::string>{
                // Structured details: SEPA keys across wrapped lines, mandate and creditor id
                // kept in the purpose.
                "20241230|20241230|-49.9 EUR|Power Supply Ltd|DE02120300000000202051|COBADEFFXXX|"
                "Power March invoice 4711 customer 12\nMREF+M-4711\nCRED+DE98ZZZ09999999999|E2E-2024-77|105|"
                "9310|SEPA-BASISLASTSCHRIFT||POS 4711|",
                "20241231|20241231|2500 EUR|Employer Inc|0532013999|37040044|Salary December|SALARY-12|166|9301|"
                "GUTSCHRIFT|PAYROLL-12|B-0001|Payroll Dept",
                // A reversed debit gives money back; its booking date lies in the year before
                // the value date. Unstructured details keep their lines.
                "20241231|20250102|12.5 EUR||||Reversal of charge\naccount keeping||0|||||",
                "20250103|20250103|-100 EUR||||wrong credit \nreturned||166||STORNO|||",
            }));
  EXPECT_EQ(bookedBalancesOf(infos[0]), (std::vector<std::string>{"20241230 1000", "20241231 3450.1",
                                                                   "20241231 3450.1", "20250103 3362.6"}));
  EXPECT_EQ(statementsOf(infos[1]),
            (std::vector<std::string>{"20250102|20250102|20 EUR|Own account|||Balance transfer||166||UMBUCHUNG|||"}));
  EXPECT_EQ(bookedBalancesOf(infos[1]), (std::vector<std::string>{"20250102 -20", "20250102 0"}));
}

TEST(Mt940Import, Latin1ProfileReadsUmlauts) {
  Banking b;
  testsupport::writeFile(b.dir().path() + "/l1.sta",
                         ":20:X\r\n:25:37040044/1\r\n:60F:C250101EUR0,\r\n:61:250101C1,NTRFNONREF\r\n"
                         ":86:M\xfc" "ller\r\n:62F:C250101EUR1,\r\n-\r\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), ctx.get(), "swift", b.dir().path() + "/l1.sta", "latin1"), 0);
  ZV_TRANSACTION *t =
      ZV_ImExporterAccountInfo_GetFirstTransaction(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), 128, 0);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(ZV_Transaction_GetPurpose(t), "M\xc3\xbcller");
}

// A record's end "-" directly followed by the next record's ":20:" on the same line starts
// that record: each statement stays with its own account.
TEST(Mt940Import, EndMarkFollowedByTheNextRecordOnOneLine) {
  Banking b;
  testsupport::writeFile(b.dir().path() + "/joined.sta",
                         ":20:A\r\n:25:37040044/1\r\n:60F:C250101EUR0,\r\n:61:250101C1,NTRFNONREF\r\n"
                         ":62F:C250101EUR1,\r\n-:20:B\r\n:25:12030000/2\r\n:60F:C250101EUR0,\r\n"
                         ":61:250101D2,NTRFNONREF\r\n:62F:D250101EUR2,\r\n-\r\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), ctx.get(), "swift", b.dir().path() + "/joined.sta"), 0);
  auto infos = infosOf(ctx.get());
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetAccountNumber(infos[0]), "1");
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetAccountNumber(infos[1]), "2");
  ASSERT_EQ(statementsOf(infos[1]).size(), 1u);
  EXPECT_EQ(statementsOf(infos[1])[0].substr(0, 26), "20250101|20250101|-2 EUR||");
}

// Statements as banks end them: with a line "-" or "-XXX", with none (the closing balance
// ends the statement, :64: and :86: may follow it), glued to a DOS end-of-file mark, in block
// frames, with blank lines between them. Each file holds two statements of one booking each.
TEST(Mt940Import, StatementEndsAsBanksWriteThem) {
  auto statement = [](const char *reference, const char *day) {
    return std::string(":20:") + reference + "\r\n:25:37040044/532013000\r\n:28C:1/1\r\n:60F:C2501" + day +
           "EUR0,\r\n:61:2501" + day + "C1,NTRFNONREF\r\n:86:Rent " + day + "\r\n:62F:C2501" + day + "EUR1,";
  };
  const std::string a = statement("STARTUMS", "02"), b = statement("STARTUMS", "03");
  struct Case {
    const char *what;
    std::string file;
  } cases[] = {
      {"closing lines", a + "\r\n-\r\n" + b + "\r\n-\r\n"},
      {"no closing lines, no line end at the end", a + "\r\n" + b},
      {"closing balance followed by :64: and :86:", a + "\r\n:64:C250102EUR1,\r\n:86:Info\r\n" + b + "\r\n"},
      {"closing lines -XXX", a + "\r\n-XXX\r\n" + b + "\r\n-XXX\r\n"},
      {"DOS end-of-file mark before the next statement", a + "\r\n-\r\n\x1a" + b + "\r\n-\r\n\x1a"},
      {"DOS end-of-file marks without closing lines", a + "\r\n\x1a" + b + "\r\n\x1a"},
      {"blank lines between statements", a + "\r\n\r\n  \r\n" + b + "\r\n\r\n"},
      {"block frames", "{1:F01BANKDEFFAXXX0000000000}{2:O9400000250102BANKDEFFXXXX0000000000}{4:\r\n" + a +
                           "\r\n-}{5:{CHK:1}}\r\n{1:F01BANKDEFFAXXX0000000000}{4:\r\n" + b + "\r\n-}\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Banking bk;
    const std::string path = bk.dir().path() + "/bank.sta";
    testsupport::writeFile(path, c.file);
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    LogCatcher log;
    ASSERT_EQ(importFile(bk.get(), ctx.get(), "swift", path), 0) << log.all();
    auto infos = infosOf(ctx.get());
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(statementsOf(infos[0]),
              (std::vector<std::string>{"20250102|20250102|1 EUR||||Rent 02||0|||||",
                                        "20250103|20250103|1 EUR||||Rent 03||0|||||"}));
  }
}

// ":25:" with a currency code after the IBAN or account number (ING Netherlands) names the
// account without it; an IBAN that checks with its last letters keeps them.
TEST(Mt940Import, AccountFollowedByCurrency) {
  struct Case {
    const char *account;
    const char *iban, *number, *currency;
  } cases[] = {
      {"NL68INGB0000012345EUR", "NL68INGB0000012345", "", "EUR"},
      {"1567.50.961EUR", "", "1567.50.961", "EUR"},
      {"NL68INGB0000012345 EUR", "NL68INGB0000012345", "", "EUR"},
      {"37040044/532013000EUR", "", "532013000", "EUR"},
      {"DE89370400440532013000", "DE89370400440532013000", "", "EUR"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.account);
    Banking b;
    const std::string path = b.dir().path() + "/ing.sta";
    testsupport::writeFile(path, std::string(":20:X\n:25:") + c.account +
                                     "\n:60F:C250101EUR0,\n:61:250101C1,NTRFNONREF\n:62F:C250101EUR1,\n");
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    ASSERT_EQ(importFile(b.get(), ctx.get(), "swift", path), 0);
    auto infos = infosOf(ctx.get());
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(text(ZV_ImExporterAccountInfo_GetIban(infos[0])), c.iban);
    EXPECT_EQ(text(ZV_ImExporterAccountInfo_GetAccountNumber(infos[0])), c.number);
    EXPECT_EQ(text(ZV_ImExporterAccountInfo_GetCurrency(infos[0])), c.currency);
  }
}

// Some banks write a blank before the structured details ":86: 020?00..."; they are read
// as structured all the same, not shown as a purpose full of sub-field codes. Details that
// are not structured keep their blank.
TEST(Mt940Import, StructuredDetailsAfterALeadingBlank) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), ctx.get(), "swift", dataPath("zentavo/leading-blank-details.mt940")), 0);
  auto infos = infosOf(ctx.get());
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(statementsOf(infos[0]),
            (std::vector<std::string>{
                "20241202|20241202|-150 PLN|FIRMA SP Z O O|PL27114020040000300201355387|10501445|"
                "Faktura 12/2024\nzaplata za uslugi||20||PRZELEW ZEWNETRZNY|||",
                "20241203|20241203|20 PLN|||| Zwrot oplaty||0|||||",
            }));
}

struct BrokenFile {
  const char *name;
  const char *importer;
  std::string content;
  const char *logged;
};

class StatementFileFaults : public testing::TestWithParam<BrokenFile> {};

// A broken file fails whole with -101, names its fault and leaves the context as it was.
TEST_P(StatementFileFaults, RefusedWholeWithReason) {
  const BrokenFile &c = GetParam();
  Banking b;
  std::string path = b.dir().path() + "/broken";
  testsupport::writeFile(path, c.content);
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  EXPECT_EQ(importFile(b.get(), ctx.get(), c.importer, path), VELK_ERROR_BAD_DATA);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
  EXPECT_NE(log.all().find(c.logged), std::string::npos) << log.all();
}

const std::string goodHead = ":20:X\n:25:37040044/1\n:60F:C250101EUR0,\n";
const std::string camtHead =
    "<Document><BkToCstmrStmt><Stmt><Acct><Id><IBAN>DE02120300000000202051</IBAN></Id></Acct>";
const std::string camtTail = "</Stmt></BkToCstmrStmt></Document>";

INSTANTIATE_TEST_SUITE_P(
    Cases, StatementFileFaults,
    testing::Values(
        BrokenFile{"Mt940NoStatement", "swift", "just some text\n", "no MT940 statement found"},
        BrokenFile{"Mt940BadAmount", "swift", goodHead + ":61:250101C1x,NTRFNONREF\n", "line 4: invalid booking line"},
        BrokenFile{"Mt940BadMark", "swift", goodHead + ":61:250101X1,NTRFNONREF\n", "line 4: invalid booking line"},
        BrokenFile{"Mt940BadDay", "swift", goodHead + ":61:250231C1,NTRFNONREF\n", "line 4: invalid booking line"},
        BrokenFile{"Mt940NoType", "swift", goodHead + ":61:250101C1,\n", "invalid booking line"},
        // A comma without digits is no amount (it would read as 0.00).
        BrokenFile{"Mt940NoAmountDigits", "swift", goodHead + ":61:2501020102DR,NTRFNONREF//EMPTY\n",
                   "line 4: invalid booking line"},
        BrokenFile{"Mt940BadBalance", "swift", ":20:X\n:25:37040044/1\n:60F:C2501EUR0,\n", "line 3: invalid balance"},
        BrokenFile{"Mt940BookingWithoutAccount", "swift", ":20:X\n:61:250101C1,NTRFNONREF\n", "booking before the account"},
        BrokenFile{"Mt940SecondAccount", "swift", goodHead + ":25:12030000/2\n:61:250101C1,NTRFNONREF\n",
                   "line 4: second account (:25:) in one statement"},
        // A file that ends inside a statement was cut: nothing of it is taken.
        BrokenFile{"Mt940OnlyHeadOfAStatement", "swift", goodHead,
                   "line 3: statement ends without its closing balance (:62F:)"},
        BrokenFile{"Mt940CutInsideDetails", "swift",
                   goodHead + ":61:250101C1,NTRFNONREF\n:86:166?00GUTSCHRIFT?20Lo",
                   "line 5: statement ends without its closing balance (:62F:)"},
        BrokenFile{"Mt940CutAfterBooking", "swift", goodHead + ":61:250101C1,NTRFNONREF\n",
                   "line 4: statement ends without its closing balance (:62F:)"},
        // A whole statement, then one cut after its booking: the whole one is not taken either.
        BrokenFile{"Mt940LastStatementCut", "swift",
                   goodHead + ":62F:C250101EUR0,\n:20:Y\n:25:37040044/1\n:60F:C250102EUR0,\n"
                              ":61:250102C1,NTRFNONREF\n:86:Rent\n",
                   "line 9: statement ends without its closing balance (:62F:)"},
        // A closing balance before the last booking does not close the statement.
        BrokenFile{"Mt940BookingAfterClosingBalance", "swift",
                   goodHead + ":62F:C250101EUR0,\n:61:250101C1,NTRFNONREF\n",
                   "line 5: statement ends without its closing balance (:62F:)"},
        // An intraday report without opening balance, cut after a booking.
        BrokenFile{"Mt942CutAfterBooking", "swift",
                   ":20:X\n:25:37040044/1\n:34F:EUR0,\n:13D:2501011200+0100\n:61:250101C1,NTRFNONREF\n",
                   "line 5: the file ends inside a statement (no closing balance :62F: after its last booking)"},
        BrokenFile{"Mt940CutInsideClosingBalance", "swift", goodHead + ":61:250101C1,NTRFNONREF\n:62F:C2501",
                   "line 5: invalid balance"},
        BrokenFile{"Mt940SecondStatementCut", "swift",
                   goodHead + ":62F:C250101EUR0,\n-\n:20:Y\n:25:37040044/1\n:60F:C250102EUR0,\n:61:250102C1,",
                   "line 9: invalid booking line"},
        BrokenFile{"CamtNotXml", "camt", "<Document><BkToCstmrStmt>", "not well-formed XML"},
        BrokenFile{"CamtOtherDocument", "camt", "<Document><CstmrCdtTrfInitn/></Document>", "not a camt.052 or camt.053"},
        BrokenFile{"CamtEntityDeclaration", "camt",
                   "<!DOCTYPE Document [<!ENTITY x \"y\">]><Document><BkToCstmrStmt/></Document>", "not well-formed"},
        BrokenFile{"CamtBadAmount", "camt",
                   camtHead + "<Ntry><Amt Ccy=\"EUR\">1,0.0</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
                              "<BookgDt><Dt>2025-01-01</Dt></BookgDt></Ntry>" + camtTail,
                   "invalid amount"},
        BrokenFile{"CamtNoIndicator", "camt",
                   camtHead + "<Ntry><Amt Ccy=\"EUR\">1.00</Amt><Sts>BOOK</Sts>"
                              "<BookgDt><Dt>2025-01-01</Dt></BookgDt></Ntry>" + camtTail,
                   "invalid credit/debit indicator"},
        // A balance without its indicator is named, so the user can find it.
        BrokenFile{"CamtBalanceWithoutIndicator", "camt",
                   camtHead + "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">1.00</Amt>"
                              "<Dt><Dt>2025-01-31</Dt></Dt></Bal>" + camtTail,
                   "balance CLBD of 2025-01-31: invalid credit/debit indicator \"\""},
        BrokenFile{"CamtNoDate", "camt",
                   camtHead + "<Ntry><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts></Ntry>" +
                       camtTail,
                   "without booking or value date"},
        // The document is read element by element, yet faults are told as when it was read whole:
        // a malformed document as such, whatever entry before its fault is refused too ...
        BrokenFile{"CamtRefusedEntryInMalformedDocument", "camt",
                   camtHead + "<Ntry><Amt Ccy=\"EUR\">1,0.0</Amt><CdtDbtInd>CRDT</CdtDbtInd></Ntry></Stmt>",
                   "not well-formed XML"},
        // ... and a balance before the entries, even when it is written after them.
        BrokenFile{"CamtBalanceAfterRefusedEntry", "camt",
                   camtHead + "<Ntry><Amt Ccy=\"EUR\">1,0.0</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts></Ntry>"
                              "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">1.00</Amt>"
                              "<Dt><Dt>2025-01-31</Dt></Dt></Bal>" + camtTail,
                   "balance CLBD of 2025-01-31: invalid credit/debit indicator \"\""},
        BrokenFile{"CamtNoAccount", "camt", "<Document><BkToCstmrStmt><Stmt/></BkToCstmrStmt></Document>",
                   "report without account"},
        BrokenFile{"CamtOnlyPendingEntries", "camt",
                   camtHead + "<Ntry><Amt Ccy=\"EUR\">1.00</Amt><CdtDbtInd>CRDT</CdtDbtInd><Sts>PDNG</Sts>"
                              "<BookgDt><Dt>2025-01-01</Dt></BookgDt></Ntry>" + camtTail,
                   "no booking found (1 entries left out"}),
    [](const testing::TestParamInfo<BrokenFile> &info) { return std::string(info.param.name); });

TEST(CamtImport, StatementWithBatchReversalAndBalances) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), ctx.get(), "camt", dataPath("zentavo/statement.camt053.xml")), 0);
  auto infos = infosOf(ctx.get());
  ASSERT_EQ(infos.size(), 1u);  // two statements of one account
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetIban(infos[0]), "DE89370400440532013000");
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetBic(infos[0]), "COBADEFFXXX");
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetOwnerName(infos[0]), "Jana Example");
  EXPECT_EQ(statementsOf(infos[0]),
            (std::vector<std::string>{
                // The other party of a debit is the creditor.
                "20250102|20250102|-49.9 EUR|Power Supply Ltd|DE02120300000000202051|BYLADEM1001|"
                "Power January invoice 4711\ncustomer 12\nMREF+M-4711\nCRED+DE98ZZZ09999999999|E2E-2025-77|105|9310|"
                "SEPA-BASISLASTSCHRIFT||B-0001|",
                // A batch credit with the amount of each transaction: one statement each.
                "20250102|20250102|1000 EUR|Employer Inc|||Salary January||166|9301|SAMMELGUTSCHRIFT|||Payroll Dept",
                "20250102|20250102|500 EUR|Employer Inc|||Bonus||166|9301|SAMMELGUTSCHRIFT|||",
                // A reversal booked as debit takes the money away again; its details keep the
                // roles of the credit it reverses, so the other party is the debtor.
                "20250103|20250102|-100 EUR|Employer Inc|DE44500105175407324931||wrong credit returned||0||STORNO|||",
            }));
  // Available balances (CLAV) are not booked balances.
  EXPECT_EQ(bookedBalancesOf(infos[0]),
            (std::vector<std::string>{"20250101 1000", "20250102 2450.1", "20250103 2350.1"}));
}

// Entries as German banks send them: reversals of either sign, remittance in structured form
// only, and a batch whose transactions carry no amounts of their own.
TEST(CamtImport, ReversalsStructuredRemittanceAndBatchesWithoutAmounts) {
  const std::string parties =
      "<RltdPties><Dbtr><Nm>Payer Ltd</Nm></Dbtr><DbtrAcct><Id><IBAN>DE44500105175407324931</IBAN></Id></DbtrAcct>"
      "<Cdtr><Nm>Own Name</Nm></Cdtr><CdtrAcct><Id><IBAN>DE02120300000000202051</IBAN></Id></CdtrAcct></RltdPties>";
  auto entry = [](const char *mark, const char *reversal, const std::string &details) {
    return std::string("<Ntry><Amt Ccy=\"EUR\">30.00</Amt><CdtDbtInd>") + mark + "</CdtDbtInd>" + reversal +
           "<Sts>BOOK</Sts><BookgDt><Dt>2025-01-02</Dt></BookgDt><NtryDtls>" + details + "</NtryDtls></Ntry>";
  };
  struct Case {
    const char *what;
    std::string entries;
    std::vector<std::string> expected;  // remote name|IBAN|purpose of each statement
  } cases[] = {
      {"credit", entry("CRDT", "", "<TxDtls>" + parties + "</TxDtls>"), {"Payer Ltd|DE44500105175407324931|"}},
      {"reversal of a credit", entry("DBIT", "<RvslInd>true</RvslInd>", "<TxDtls>" + parties + "</TxDtls>"),
       {"Payer Ltd|DE44500105175407324931|"}},
      {"reversal of a debit", entry("CRDT", "<RvslInd>1</RvslInd>", "<TxDtls>" + parties + "</TxDtls>"),
       {"Own Name|DE02120300000000202051|"}},
      {"structured remittance",
       entry("CRDT", "",
             "<TxDtls><RmtInf><Strd><CdtrRefInf><Tp><CdOrPrtry><Cd>SCOR</Cd></CdOrPrtry></Tp>"
             "<Ref>RF18539007547034</Ref></CdtrRefInf><AddtlRmtInf>Invoice 77</AddtlRmtInf></Strd></RmtInf></TxDtls>"),
       {"||RF18539007547034\nInvoice 77"}},
      {"batch without amounts",
       entry("DBIT", "",
             "<Btch><NbOfTxs>2</NbOfTxs></Btch>"
             "<TxDtls><RltdPties><Cdtr><Nm>First Payee</Nm></Cdtr></RltdPties><RmtInf><Ustrd>Rent</Ustrd></RmtInf></TxDtls>"
             "<TxDtls><RltdPties><Cdtr><Nm>Second Payee</Nm></Cdtr></RltdPties><RmtInf><Ustrd>Power</Ustrd></RmtInf></TxDtls>"),
       {"||Rent\nPower"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Banking b;
    const std::string path = b.dir().path() + "/entries.xml";
    testsupport::writeFile(path, "<Document><BkToCstmrStmt><Stmt><Acct><Id><IBAN>DE02120300000000202051</IBAN></Id>"
                                 "<Ccy>EUR</Ccy></Acct>" + c.entries + "</Stmt></BkToCstmrStmt></Document>");
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    ASSERT_EQ(importFile(b.get(), ctx.get(), "camt", path), 0);
    std::vector<std::string> got;
    ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, 128, 0); t;
         t = ZV_Transaction_List_FindNextByType(t, 128, 0))
      got.push_back(text(ZV_Transaction_GetRemoteName(t)) + "|" + text(ZV_Transaction_GetRemoteIban(t)) + "|" +
                    text(ZV_Transaction_GetPurpose(t)));
    EXPECT_EQ(got, c.expected);
  }
}

TEST(CamtImport, ReportWithNamespacePrefixAndPendingEntries) {
  Banking b;
  zv::ContextPtr booked(ZV_ImExporterContext_new());
  LogCatcher log;
  ASSERT_EQ(importFile(b.get(), booked.get(), "camt", dataPath("zentavo/report.camt052.xml")), 0);
  // The pending entry the default profile leaves out is not left out silently.
  EXPECT_NE(log.all().find("1 entries left out whose status profile \"default\" does not read (such as pending)"),
            std::string::npos)
      << log.all();
  auto infos = infosOf(booked.get());
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetBic(infos[0]), "BYLADEM1001");
  EXPECT_EQ(statementsOf(infos[0]),
            (std::vector<std::string>{
                "20250103|20250103|-20 EUR|Cafe Hafen||COBADEFFXXX|Card payment||0|||||"}));
  EXPECT_EQ(bookedBalancesOf(infos[0]), (std::vector<std::string>{"20250103 -20"}));

  zv::ContextPtr withPending(ZV_ImExporterContext_new());
  ASSERT_EQ(importFile(b.get(), withPending.get(), "camt", dataPath("zentavo/report.camt052.xml"), "pending"), 0);
  EXPECT_EQ(statementsOf(ZV_ImExporterContext_GetFirstAccountInfo(withPending.get())).at(1),
            "20250104|20250104|-7.5 EUR||||||0||VORMERKUNG|||");
}

TEST(StatementFileImport, UnknownProfileAndUserProfiles) {
  Banking b;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  EXPECT_EQ(importFile(b.get(), ctx.get(), "camt", dataPath("zentavo/report.camt052.xml"), "nosuch"), VELK_ERROR_NOT_FOUND);
  // A user profile with a status camt does not know is refused as malformed.
  testsupport::writeFile(b.dir().path() + "/p.conf", "profile {\n name = \"odd\"\n entryStatus = \"DONE\"\n}\n");
  EXPECT_EQ(ZV_Banking_ImportFromFileLoadProfile(b.get(), "camt", ctx.get(), "odd", (b.dir().path() + "/p.conf").c_str(),
                                                 dataPath("zentavo/report.camt052.xml").c_str()),
            VELK_ERROR_BAD_DATA);
  EXPECT_EQ(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get()), nullptr);
}

// Bookings as banks write them: a bare "KREF+" as the booking line's reference with the
// reference itself among the structured keys, blanks between the sub-fields of ":61:",
// purpose chunks that continue a cut word or end a piece of text, and "NONREF" as the
// end-to-end reference.
TEST(Mt940Import, BookingsAsBanksWriteThem) {
  struct Case {
    const char *what;
    std::string booking;  // ":61:" and ":86:" lines
    std::string expected;
  } cases[] = {
      {"structured keys with a bare key as reference",
       ":61:2403150315DR278,11NDDTKREF+\n:86:105?00SEPA-BASISLASTSCHRIFT?20EREF+E2E-4711?21KREF+KR-77?22MREF+M-47"
       "11?23CRED+DE98ZZZ09999999999?24SVWZ+Strom Maerz?25ABWA+Erika Muster?32Stadtwerke\n",
       "20240315|20240315|-278.11 EUR|Stadtwerke|||Strom Maerz\nMREF+M-4711\nCRED+DE98ZZZ09999999999|E2E-4711|105||"
       "SEPA-BASISLASTSCHRIFT|KR-77||Erika Muster"},
      {"blanks inside the booking line",
       ":61:240315 0315 D 278,11 NMSC NONREF // B-77 \n:86:Kontofuehrung\n",
       "20240315|20240315|-278.11 EUR||||Kontofuehrung||0||||B-77|"},
      {"keyed chunks ending a piece of text",
       ":61:2403150315DR4,50NDDTNONREF\n:86:106?00KARTENZAHLUNG?20EREF+NONREF?21SVWZ+Apple Pay?22DATUM 14.03.2024\n",
       "20240315|20240315|-4.5 EUR||||Apple Pay DATUM 14.03.2024||106||KARTENZAHLUNG|||"},
      {"a full chunk continued inside a word",
       ":61:2403150315DR4,50NMSCNONREF\n:86:805?00ENTGELT?20Lastschrift Stadtwerke Uebe?21rweisung 4711?22Gebuehr\n",
       "20240315|20240315|-4.5 EUR||||Lastschrift Stadtwerke Ueberweisung 4711\nGebuehr||805||ENTGELT|||"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Banking b;
    const std::string path = b.dir().path() + "/bank.sta";
    testsupport::writeFile(path, ":20:X\n:25:37040044/532013000\n:60F:C240314EUR1000,\n" + c.booking +
                                     ":62F:C240315EUR717,39\n-\n");
    zv::ContextPtr ctx(ZV_ImExporterContext_new());
    ASSERT_EQ(importFile(b.get(), ctx.get(), "swift", path), 0);
    EXPECT_EQ(statementsOf(ZV_ImExporterContext_GetFirstAccountInfo(ctx.get())), std::vector<std::string>{c.expected});
  }
}

// Blanks at the end of a line (some banks pad every line) are read over.
TEST(StatementFiles, Mt940LinesEndingInBlanksAreRead) {
  Banking b;
  std::string path = b.dir().path() + "/padded.sta";
  testsupport::writeFile(path, ":20:STARTUMS  \r\n:25:37040044/532013000 \r\n:28C:1/1 \r\n"
                               ":60F:C031002PLN40000,00 \r\n:61:0310021002C1000,50NTRFNONREF//B-1  \r\n"
                               ":86:Zwrot\r\n:62F:C031003PLN41000,50 \r\n- \r\n");
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  LogCatcher log;
  ASSERT_EQ(importFile(b.get(), ctx.get(), "swift", path), 0) << log.all();
  ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx.get());
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(ZV_ImExporterAccountInfo_GetAccountNumber(info), "532013000");
  EXPECT_EQ(statementsOf(info), std::vector<std::string>{"20031002|20031002|1000.5 PLN||||Zwrot||0||||B-1|"});
  ZV_BALANCE *booked = ZV_Balance_List_GetLatestByType(ZV_ImExporterAccountInfo_GetBalanceList(info), 2);
  ASSERT_NE(booked, nullptr);
  EXPECT_EQ(text(ZV_Balance_GetValue(booked)), "41000.5");
}

namespace {

// The bookings and booked balances of a camt document given in pieces of pieceBytes, one line
// each, or its fault.
std::vector<std::string> camtInPieces(const std::string &document, size_t pieceBytes) {
  zv::WholeText source(document, pieceBytes);
  zv::StatementProfile profile;
  zv::StatementError error;
  zv::ContextPtr ctx(ZV_ImExporterContext_new());
  if (!zv::importCamt(profile, source, ctx.get(), &error, nullptr))
    return {"fault: " + error.message};
  std::vector<std::string> lines;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info : infosOf(ctx.get())) {
    lines.push_back(text(ZV_ImExporterAccountInfo_GetIban(info)));
    for (const std::string &s : statementsOf(info))
      lines.push_back(s);
    for (const std::string &b : bookedBalancesOf(info))
      lines.push_back(b);
  }
  return lines;
}

}  // namespace

// A document is read element by element: in pieces of any size it reads as whole, and a
// statement whose account and balances stand after its entries reads as one that has them
// first.
TEST(CamtImport, ElementByElementInPiecesOfAnySize) {
  const std::string document = testsupport::readFile(dataPath("zentavo/statement.camt053.xml"));
  const std::vector<std::string> whole = camtInPieces(document, 65536);
  ASSERT_EQ(1u + 4u + 3u, whole.size());
  for (size_t piece : {1, 2, 3, 7}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(whole, camtInPieces(document, piece));
  }
  const std::string account = "<Acct><Id><IBAN>DE02120300000000202051</IBAN></Id></Acct>";
  const std::string balance = "<Bal><Tp><CdOrPrtry><Cd>CLBD</Cd></CdOrPrtry></Tp><Amt Ccy=\"EUR\">1.00</Amt>"
                              "<CdtDbtInd>CRDT</CdtDbtInd><Dt><Dt>2025-01-31</Dt></Dt></Bal>";
  const std::string entry = "<Ntry><Amt Ccy=\"EUR\">2.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>"
                            "<BookgDt><Dt>2025-01-02</Dt></BookgDt></Ntry>";
  const std::string head = "<Document><BkToCstmrStmt><Stmt>";
  const std::vector<std::string> inOrder = camtInPieces(head + account + balance + entry + entry + camtTail, 5);
  ASSERT_EQ(4u, inOrder.size());
  EXPECT_EQ(inOrder, camtInPieces(head + entry + account + entry + balance + camtTail, 5));
  EXPECT_EQ(inOrder, camtInPieces(head + account + entry + entry + balance + camtTail, 5));
}
