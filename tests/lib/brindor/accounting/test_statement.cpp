// Statement hashing, search matching, comparison for duplicate detection and the report form.
#include <engine/lib/book/be_statement.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <strings.h>

#include <engine/lib/exchange/report/br_report_cfg_column.h>
#include <engine/lib/exchange/report/br_report_record_columns.h>

#include "accounting_test_support.h"

using namespace acctest;

namespace {

// The buffer starts with the given text, which shows whether the hash text is appended or replaces
// what was there.
std::string hashText(const BE_STATEMENT *st, const char *initial = "") {
  Buffer b = newBuffer(initial);
  BE_Statement_toHashString(st, b.get());
  return text(b.get());
}

// The example statement: remote bank code 00012345, account 0098765, name Hardware Store,
// 31 January 2024, -12.5 EUR.
Statement exampleStatement() {
  // The leading zeros of both codes and the single decimal of the amount are chosen on purpose:
  // the hash text changes all three, to 12345, 98765 and -12.5000.
  Statement st(BE_Statement_new());
  BE_Statement_SetRemoteBankCode(st.get(), "00012345");
  BE_Statement_SetRemoteAccountNumber(st.get(), "0098765");
  BE_Statement_SetRemoteName(st.get(), "Hardware Store");
  // The objects made by date() and value() are temporaries that end with their line, so no pointer
  // from get() may be kept for later use.
  BE_Statement_SetDate(st.get(), date("20240131").get());
  BE_Statement_SetValue(st.get(), value("-12.5").get());
  BE_Statement_SetCurrency(st.get(), "EUR");
  return st;
}

TEST(StatementHash, ExampleTextAndItsRipemd160) {
  Statement st = exampleStatement();
  // Fourteen colons separate fifteen fields, and an empty field keeps its place. A value therefore
  // cannot slide into its neighbour's position and give the same text.
  EXPECT_EQ(":12345:98765:::Hardware Store:20240131::-12.5000:EUR:::::", hashText(st.get()));
  EXPECT_EQ("pre" + hashText(st.get()), hashText(st.get(), "pre"));
  // When this test fails, look at the text comparison above first: one changed character in the
  // text gives an entirely different hash. The hash itself is compared without regard to the case
  // of its hex letters.
  ASSERT_EQ(0, BE_Statement_GenerateHash(st.get()));
  // Computed from the same text with an independent RIPEMD-160 tool.
  EXPECT_EQ(0, strcasecmp("561b60b5ee1cf570a89455239b075e0a5af017dc", BE_Statement_GetHash(st.get())))
      << BE_Statement_GetHash(st.get());
}

// A new statement holds the value zero, not a missing one, so its ninth field reads 0.0000, with
// eight colons before it and six after. Setting the value to NULL empties that field and leaves
// only the fourteen colons. Zero and no value are thus two different hash texts.
TEST(StatementHash, FreshStatementHasOnlyItsZeroValue) {
  Statement st(BE_Statement_new());
  EXPECT_EQ("::::::::0.0000::::::", hashText(st.get()));
  ASSERT_EQ(0, BE_Statement_GenerateHash(st.get()));
  EXPECT_EQ(0, strcasecmp("b538a53c5b8e34742736c2ceac98e2ebbf8ced5c", BE_Statement_GetHash(st.get())));
  BE_Statement_SetValue(st.get(), nullptr);
  EXPECT_EQ("::::::::::::::", hashText(st.get()));
}

// The expected text comes from snprintf() on the same double instead of fixed literals. For
// amounts such as 0.00005 or -99999.99995 the fourth decimal depends on the nearest double, and
// the hash text must round just as the C library does. A tiny negative amount keeps its sign:
// -0.00004 prints as -0.0000.
TEST(StatementHash, AmountIsPrintedWithFourDecimalsAsTheCLibraryDoes) {
  for (const char *amount : {"0", "-0.00004", "0.00005", "1234567.125", "-99999.99995", "1/3",
                             "0.03125", "-2.5", "123456789012345678901.5",
                             "-1000000000000000000000000000000"}) {
    Statement st(BE_Statement_new());
    BE_Statement_SetValue(st.get(), value(amount).get());
    // With four decimals the largest double needs 309 digits before the point, so 400 characters
    // hold the untruncated text of any amount.
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.4f",
                  STV_Value_GetValueAsDouble(BE_Statement_GetValue(st.get())));
    // The printed amount holds at most 30 characters.
    const std::string expected = "::::::::" + std::string(printed).substr(0, 30) + "::::::";
    // Only the last amount is long enough to be cut: it loses its decimals and even some of its
    // digits. The others fit whole, including the one with more digits than a double can hold
    // exactly.
    EXPECT_EQ(expected, hashText(st.get())) << amount;
  }
}

// "0012" and "12" give the same text, while the trailing zeros of "1200" stay.
TEST(StatementHash, LeadingZerosOfRemoteCodesDoNotCount) {
  Statement a(BE_Statement_new()), b(BE_Statement_new()), c(BE_Statement_new());
  BE_Statement_SetRemoteBankCode(a.get(), "0012");
  BE_Statement_SetRemoteBankCode(b.get(), "12");
  BE_Statement_SetRemoteBankCode(c.get(), "1200");
  EXPECT_EQ(hashText(a.get()), hashText(b.get()));
  EXPECT_EQ(":1200:", hashText(c.get()).substr(0, 6));
  BE_Statement_SetRemoteAccountNumber(c.get(), "000");
  // A number made only of zeros leaves an empty field, not a "0": the colon after 1200 is followed
  // directly by the next one.
  EXPECT_EQ(":1200::", hashText(c.get()).substr(0, 7));
}

// Each row changes a fresh example statement, so that one change cannot hide the effect of
// another, and the result is compared with the text of the unchanged example. A field moved into
// the hash would alter the hashes of statements hashed before, which is what these rows guard
// against.
TEST(StatementHash, OnlyTheRemoteAndBookingFieldsTakePart) {
  using Change = std::function<void(BE_STATEMENT *)>;
  const std::pair<const char *, Change> unchanged[] = {
      {"memo", [](BE_STATEMENT *s) { BE_Statement_SetMemo(s, "m"); }},
      {"infoText", [](BE_STATEMENT *s) { BE_Statement_SetInfoText(s, "i"); }},
      {"endToEndId", [](BE_STATEMENT *s) { BE_Statement_SetEndToEndId(s, "e"); }},
      {"localIban", [](BE_STATEMENT *s) { BE_Statement_SetLocalIban(s, "DE02"); }},
      {"localName", [](BE_STATEMENT *s) { BE_Statement_SetLocalName(s, "me"); }},
      {"textKey", [](BE_STATEMENT *s) { BE_Statement_SetTextKey(s, 51); }},
      {"status", [](BE_STATEMENT *s) { BE_Statement_SetStatus(s, 3); }},
      {"category", [](BE_STATEMENT *s) { BE_Statement_SetCategory(s, "c"); }},
      {"ids", [](BE_STATEMENT *s) { BE_Statement_SetTransactionId(s, 4); BE_Statement_SetFlags(s, 2); }},
  };
  Statement base = exampleStatement();
  // Taken before the purpose is set on the same statement at the end of the test; the order
  // matters.
  const std::string original = hashText(base.get());
  for (const auto &[name, change] : unchanged) {
    Statement st = exampleStatement();
    change(st.get());
    EXPECT_EQ(original, hashText(st.get())) << name;
  }
  // The purpose does take part. It fills the fourteenth of the fifteen fields, after three empty
  // ones behind the currency, and goes in as written, blank included.
  BE_Statement_SetPurpose(base.get(), "Invoice 17");
  EXPECT_EQ(":12345:98765:::Hardware Store:20240131::-12.5000:EUR::::Invoice 17:", hashText(base.get()));
}

// One field is filled and one search made for each case. A NULL field name leaves the statement as
// new, which shows what a search does when there is no text at all.
struct MatchCase {
  const char *field;
  const char *content;
  const char *search;
  int expected;
};

class StatementMatch : public ::testing::TestWithParam<MatchCase> {};

// Finds the setter by the name of the field, so that the cases can stay plain data. It has to
// return void, because FAIL() leaves the function with a bare return. That ends only this
// function: after an unknown name the calling test still runs its own check and may report a
// second failure.
void setField(BE_STATEMENT *st, const std::string &field, const char *content) {
  using Setter = void (*)(BE_STATEMENT *, const char *);
  const std::pair<const char *, Setter> setters[] = {
      {"purpose", BE_Statement_SetPurpose},
      {"memo", BE_Statement_SetMemo},
      {"remoteName", BE_Statement_SetRemoteName},
      {"remoteBankCode", BE_Statement_SetRemoteBankCode},
      {"remoteAccountNumber", BE_Statement_SetRemoteAccountNumber},
      {"infoText", BE_Statement_SetInfoText},
      {"remoteIban", BE_Statement_SetRemoteIban},
      {"remoteBic", BE_Statement_SetRemoteBic},
      {"customerRef", BE_Statement_SetCustomerRef},
      {"localName", BE_Statement_SetLocalName},
  };
  for (const auto &[name, setter] : setters)
    if (field == name) return setter(st, content);
  FAIL() << "no setter for " << field;
}

// Purpose, memo, remote name, remote bank code, remote account number and info text are searched.
// The cases for IBAN, BIC, customer reference and local name expect 0 although the searched text
// is in the field.
TEST_P(StatementMatch, SearchesSixRawFields) {
  const MatchCase &c = GetParam();
  Statement st(BE_Statement_new());
  if (c.field) setField(st.get(), c.field, c.content);
  EXPECT_EQ(c.expected, BE_Statement_Matches(st.get(), c.search));
}

// A hit may lie anywhere in the field: "ware st" is found inside "Hardware Store". Codes are
// searched as stored, without stripping zeros. Case is ignored for plain ASCII letters only, so
// "MÜLLER" does not find "Müller". An empty or NULL search matches even an empty statement. There
// is no name generator here, so the cases are numbered by position and a new one in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementMatch,
    ::testing::Values(MatchCase{nullptr, nullptr, "", 1}, MatchCase{nullptr, nullptr, nullptr, 1},
                      MatchCase{nullptr, nullptr, "x", 0},
                      MatchCase{"purpose", "Rent for MAY", "may", 1},
                      MatchCase{"memo", "groceries", "Grocer", 1},
                      MatchCase{"remoteName", "Hardware Store", "ware st", 1},
                      MatchCase{"remoteBankCode", "12345678", "345", 1},
                      MatchCase{"remoteAccountNumber", "0098765", "987", 1},
                      MatchCase{"infoText", "Lastschrift", "SCHRIFT", 1},
                      MatchCase{"remoteIban", "DE02120300000000202051", "DE02", 0},
                      MatchCase{"remoteBic", "BYLADEM1001", "BYLA", 0},
                      MatchCase{"customerRef", "REF-1", "REF", 0},
                      MatchCase{"localName", "Me Myself", "Me", 0},
                      MatchCase{"purpose", "Müller", "MÜLLER", 0},
                      MatchCase{"purpose", "", "", 1}));

// Each statement starts with the modified bit, 1, so the test sees that selecting leaves other
// bits alone: a hit becomes 9, a miss stays 1.
TEST(StatementSelect, SetsAndClearsOnlyTheMatchBit) {
  StatementListPtr list(BE_Statement_List_new());
  BE_Statement_List_SelectMatching(list.get(), "x");  // an empty list: nothing to do
  const char *purposes[] = {"rent", "food", "Rent again"};
  for (const char *p : purposes) {
    BE_STATEMENT *st = BE_Statement_new();
    BE_Statement_SetPurpose(st, p);
    BE_Statement_SetRuntimeFlags(st, BE_STATEMENT_RTFLAGS_MODIFIED);
    BE_Statement_List_Add(st, list.get());
  }
  // Walks the list anew at each call. Every number is followed by a blank, hence the blank at the
  // end of the expected texts.
  auto flags = [&] {
    std::string s;
    for (BE_STATEMENT *st = BE_Statement_List_First(list.get()); st; st = BE_Statement_List_Next(st))
      s += std::to_string(BE_Statement_GetRuntimeFlags(st)) + " ";
    return s;
  };
  BE_Statement_List_SelectMatching(list.get(), "RENT");
  EXPECT_EQ("9 1 9 ", flags());
  // A new search replaces the old selection: the hits for "RENT" lose their bit, turning 9 1 9
  // into 1 9 1.
  BE_Statement_List_SelectMatching(list.get(), "food");
  EXPECT_EQ("1 9 1 ", flags());
  BE_Statement_List_SelectMatching(list.get(), "");
  EXPECT_EQ("9 9 9 ", flags());
  // A NULL list has to be tolerated; getting past this call is the whole check.
  BE_Statement_List_SelectMatching(nullptr, "x");
}

// The setup function receives two new statements. The expected result is 1 when nothing tells the
// two apart and 0 when some field does. The name becomes part of the test's name, so it must be
// unique and consist of letters, digits or underscores.
struct CompareCase {
  const char *name;
  std::function<void(BE_STATEMENT *a, BE_STATEMENT *b)> setup;
  bool prepare;
  int expected;
};

// A NULL text leaves that side without a date.
void setDates(BE_STATEMENT *a, const char *da, BE_STATEMENT *b, const char *db) {
  if (da) BE_Statement_SetDate(a, date(da).get());
  if (db) BE_Statement_SetDate(b, date(db).get());
}

// The rule behind the table: a field separates two statements only when both have it and the
// contents differ. Id 0, an empty text, a missing date and a NULL value all count as not present.
// A 1 therefore means "no contradiction found", not "everything equal".
const CompareCase kCompareCases[] = {
    {"nothingSet", [](BE_STATEMENT *, BE_STATEMENT *) {}, false, 1},
    {"bankAccountZeroOnOneSide",
     [](BE_STATEMENT *a, BE_STATEMENT *b) { BE_Statement_SetBankAccountId(b, 5); }, false, 1},
    {"bankAccountsDiffer",
     [](BE_STATEMENT *a, BE_STATEMENT *b) {
       // Both ids are set here, so 6 against 5 counts; in the row above, the 0 on one side kept
       // the 5 from counting.
       BE_Statement_SetBankAccountId(a, 6);
       BE_Statement_SetBankAccountId(b, 5);
     },
     false, 0},
    {"fiIdCase", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetFiId(a, "abc");
       BE_Statement_SetFiId(b, "ABC");
     }, false, 1},
    {"fiIdDiffers", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetFiId(a, "abc");
       BE_Statement_SetFiId(b, "abd");
     }, false, 0},
    {"fiIdEmptyOnOneSide", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetFiId(a, "abc");
       BE_Statement_SetFiId(b, "");
     }, false, 1},
    {"valuesDiffer", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       // There is no tolerance: a difference of one hundredth is enough.
       BE_Statement_SetValue(a, value("1").get());
       BE_Statement_SetValue(b, value("1.01").get());
     }, false, 0},
    {"valuesEqualExactly", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       // The decimal comma is read like a point, and 1.10 and 1.1 are the same number, so the
       // spelling of an amount does not matter.
       BE_Statement_SetValue(a, value("1.10").get());
       BE_Statement_SetValue(b, value("1,1").get());
     }, false, 1},
    {"valueMissingOnOneSide", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       // The NULL has to be set explicitly. A new statement already holds zero, which would be
       // compared with 7 as a present value.
       BE_Statement_SetValue(a, nullptr);
       BE_Statement_SetValue(b, value("7").get());
     }, false, 1},
    {"datesDiffer", [](BE_STATEMENT *a, BE_STATEMENT *b) { setDates(a, "20240101", b, "20240102"); },
     false, 0},
    {"dateMissingOnOneSide", [](BE_STATEMENT *a, BE_STATEMENT *b) { setDates(a, nullptr, b, "20240102"); },
     false, 1},
    {"valutaDatesDiffer", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetValutaDate(a, date("20240101").get());
       BE_Statement_SetValutaDate(b, date("20240103").get());
     }, false, 0},
    {"localBankCodeLeadingZeros", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetLocalBankCode(a, "00012");
       BE_Statement_SetLocalBankCode(b, "12");
     }, false, 1},
    {"localBankCodeZerosOnlyCountsAsEmpty", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       // Stripping the zeros leaves nothing of "000", so this side counts as missing and the 5 has
       // nothing to differ from.
       BE_Statement_SetLocalBankCode(a, "000");
       BE_Statement_SetLocalBankCode(b, "5");
     }, false, 1},
    {"localAccountNumbersDiffer", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       // Only leading zeros are dropped: 123 against 1230 remains a difference.
       BE_Statement_SetLocalAccountNumber(a, "0123");
       BE_Statement_SetLocalAccountNumber(b, "1230");
     }, false, 0},
    {"localIbanCase", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetLocalIban(a, "de02120300000000202051");
       BE_Statement_SetLocalIban(b, "DE02120300000000202051");
     }, false, 1},
    {"localBicDiffers", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetLocalBic(a, "AAAADEFF");
       BE_Statement_SetLocalBic(b, "BBBBDEFF");
     }, false, 0},
    {"localCountryDiffers", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetLocalCountry(a, "de");
       BE_Statement_SetLocalCountry(b, "at");
     }, false, 0},
    {"remoteCountryDiffers", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetRemoteCountry(a, "de");
       BE_Statement_SetRemoteCountry(b, "fr");
     }, false, 0},
    {"remoteBankCodeDiffers", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetRemoteBankCode(a, "0012");
       BE_Statement_SetRemoteBankCode(b, "0013");
     }, false, 0},
    {"remoteAccountNumberLeadingZeros", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetRemoteAccountNumber(a, "0098765");
       BE_Statement_SetRemoteAccountNumber(b, "98765");
     }, false, 1},
    {"remoteIbanDiffers", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetRemoteIban(a, "DE1");
       BE_Statement_SetRemoteIban(b, "DE2");
     }, false, 0},
    {"remoteBicDiffers", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetRemoteBic(a, "X");
       BE_Statement_SetRemoteBic(b, "Y");
     }, false, 0},
    {"currencyDiffers", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetCurrency(a, "EUR");
       BE_Statement_SetCurrency(b, "USD");
     }, false, 0},
    {"purposeUmlautsPrepared", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       // After preparation both purposes read MIETEMAERZ: the umlaut is written out as AE, letters
       // become capitals and the blank disappears.
       BE_Statement_SetPurpose(a, "Miete März");
       BE_Statement_SetPurpose(b, "MIETE MAERZ");
     }, true, 1},
    {"purposesDifferPrepared", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetPurpose(a, "Miete März");
       BE_Statement_SetPurpose(b, "Miete April");
     }, true, 0},
    {"purposesDifferUnprepared", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       // The same purposes as in the row above, but never prepared. The comparison looks at the
       // prepared forms only, so here it finds no purposes to compare and gives 1. Whoever wants
       // purposes and remote names to count must prepare both statements first.
       BE_Statement_SetPurpose(a, "Miete März");
       BE_Statement_SetPurpose(b, "Miete April");
     }, false, 1},
    {"remoteNamesCondensedPrepared", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       // Outer blanks go and inner runs shrink to one, so both names become HANS MUELLER.
       BE_Statement_SetRemoteName(a, "  Hans   Müller ");
       BE_Statement_SetRemoteName(b, "HANS MUELLER");
     }, true, 1},
    {"remoteNamesDifferPrepared", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetRemoteName(a, "Hans Müller");
       BE_Statement_SetRemoteName(b, "Hans Meier");
     }, true, 0},
    {"fieldsOutsideTheComparison", [](BE_STATEMENT *a, BE_STATEMENT *b) {
       BE_Statement_SetMemo(a, "one");
       BE_Statement_SetLocalName(a, "me");
       BE_Statement_SetInfoText(a, "x");
       BE_Statement_SetCustomerRef(a, "r1");
       BE_Statement_SetEndToEndId(a, "e1");
       BE_Statement_SetTextKey(a, 5);
       BE_Statement_SetStatus(a, 4);
       BE_Statement_SetTransactionId(a, 8);
       BE_Statement_SetPartnerId(a, 3);
       BE_Statement_SetCategory(a, "c");
       BE_Statement_SetId(a, 11);
     }, true, 1},
};

class StatementCompare : public ::testing::TestWithParam<CompareCase> {};

// The comparison runs in both directions with the same expected result, so a case that fills one
// side only also covers the reverse.
TEST_P(StatementCompare, TellsBookingsApartByFieldsPresentOnBothSides) {
  const CompareCase &c = GetParam();
  Statement a(BE_Statement_new()), b(BE_Statement_new());
  c.setup(a.get(), b.get());
  if (c.prepare) {
    BE_Statement_PrepareCompare(a.get());
    BE_Statement_PrepareCompare(b.get());
  }
  EXPECT_EQ(c.expected, BE_Statement_Compare(a.get(), b.get()));
  EXPECT_EQ(c.expected, BE_Statement_Compare(b.get(), a.get()));
}

// The generator puts the case's name in place of a number, so rows can be added or moved without
// renaming the others.
INSTANTIATE_TEST_SUITE_P(Table, StatementCompare, ::testing::ValuesIn(kCompareCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The undated statement agrees with Monday and with Tuesday, yet those two differ. The result is
// thus no equivalence: do not sort by it, and do not build groups by comparing with one member
// only.
TEST(StatementCompare, NotTransitiveForMissingDates) {
  Statement undated(BE_Statement_new()), monday(BE_Statement_new()), tuesday(BE_Statement_new());
  BE_Statement_SetDate(monday.get(), date("20240108").get());
  BE_Statement_SetDate(tuesday.get(), date("20240109").get());
  EXPECT_EQ(1, BE_Statement_Compare(undated.get(), monday.get()));
  EXPECT_EQ(1, BE_Statement_Compare(undated.get(), tuesday.get()));
  EXPECT_EQ(0, BE_Statement_Compare(monday.get(), tuesday.get()));
}

// Preparation fills a form only while it is missing. After the purpose changes, a second call
// keeps the old form, so a comparison would still use the earlier text. Texts must be final before
// the first preparation.
TEST(StatementPrepare, ComparisonFormsAreFilledOnce) {
  Statement st(BE_Statement_new());
  BE_Statement_SetPurpose(st.get(), "Miete März / Straße 5");
  BE_Statement_SetRemoteName(st.get(), " Müller  &  Söhne GmbH ");
  BE_Statement_PrepareCompare(st.get());
  // The purpose's form leaves out blanks and line breaks; the name's is condensed.
  EXPECT_EQ("MIETEMAERZ/STRASSE5", text(BE_Statement_GetNormalizedPurpose(st.get())));
  // Unlike the purpose, the name keeps single blanks between its words, and "ö" becomes OE.
  EXPECT_EQ("MUELLER & SOEHNE GMBH", text(BE_Statement_GetNormalizedRemoteName(st.get())));
  BE_Statement_SetPurpose(st.get(), "something else");
  BE_Statement_PrepareCompare(st.get());
  EXPECT_EQ("MIETEMAERZ/STRASSE5", text(BE_Statement_GetNormalizedPurpose(st.get())));
  // Without a purpose no form is made at all, and text() shows the NULL as "<null>".
  Statement empty(BE_Statement_new());
  BE_Statement_PrepareCompare(empty.get());
  EXPECT_EQ("<null>", text(BE_Statement_GetNormalizedPurpose(empty.get())));
}

// The row keeps the amount as -12.5, without the four fixed decimals of the hash text, and the
// status that was never set appears as "unknown".
TEST(StatementReport, RowIsTheConfigurationTreeForm) {
  Statement st = exampleStatement();
  DbNode group(VELK_DB_Group_new("row"));
  ASSERT_EQ(0, BE_Statement_toReportDb(st.get(), group.get()));
  EXPECT_EQ("unknown", text(VELK_DB_GetCharValue(group.get(), "status", 0, nullptr)));
  EXPECT_EQ("20240131", text(VELK_DB_GetCharValue(group.get(), "date", 0, nullptr)));
  EXPECT_EQ("-12.5", text(VELK_DB_GetCharValue(group.get(), "value", 0, nullptr)));
  EXPECT_EQ("Hardware Store", text(VELK_DB_GetCharValue(group.get(), "remoteName", 0, nullptr)));
}

TEST(StatementReport, TwentySevenColumnsInOrder) {
  using ColumnList = br::ReportCfgColumnListPtr;
  ColumnList columns(BE_Statement_CreateReportColumnList());
  // Stops here if the count is off, as the long texts below would then only repeat the failure in
  // a less readable way.
  ASSERT_EQ(27u, BR_Report_Cfg_Column_List_GetCount(columns.get()));
  std::string vars, types;
  for (BR_REPORT_CFG_COLUMN *c = BR_Report_Cfg_Column_List_First(columns.get()); c;
       c = BR_Report_Cfg_Column_List_Next(c)) {
    vars += std::string(BR_Report_Cfg_Column_GetVarName(c)) + " ";
    // The types are joined without a separator, one digit for each column. This reads
    // unambiguously only while the type numbers stay below 10. In the expected text the two 4s are
    // the dates, the 6 is the value and the 1s are the text keys, status and group id.
    types += std::to_string(BR_Report_Cfg_Column_GetDataType(c));
  }
  EXPECT_EQ("localCountry localBankCode localAccountNumber localIban localBic localName "
            "remoteCountry remoteBankCode remoteAccountNumber remoteIban remoteBic remoteName "
            "date valutaDate value currency fiId textKey textKeyExt infoText customerRef bankRef "
            "purpose status groupId category memo ",
            vars);
  EXPECT_EQ("222222222222446221122221122", types);
  // Untranslated header keys show the text after their context.
  EXPECT_EQ("Local Country", text(BR_Report_Cfg_Column_GetHeader(BR_Report_Cfg_Column_List_First(columns.get()))));
}

}  // namespace
