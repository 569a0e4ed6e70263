// The rule expression text as the rule dialogs and the rule list read and write it: the
// split into rows, the text written back (nothing lost), the line shown in the rule list,
// the query the engine makes of an operand holding quotes and backslashes, and the example
// value of every statement field.
#include <app/ff_ruleexpression.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_rule_fns.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_query.h>
#include <strovia/holders.h>
#include <strovia/query.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/dbnode.h>
#include <velkano/holders.h>

#include "foxtest.h"

namespace {

using Rows = std::vector<FF_RuleCondition>;
using Lines = std::vector<std::string>;

// A field's index is its position in the table, so these numbers pin the order as well as the
// contents: "remoteBankCode" stands tenth and gives 9 in any case. A key the table lacks, the
// empty one included, gives -1. The same spelling can be found in one table only, which is why
// each case names its table.
TEST(RuleExpressionTest, TablesHoldTheThirtyFieldsAndEightOperatorsFoundWithoutRegardToCase) {
  // Adding a statement field changes this count, and with it the expected array and the loop bound
  // in the example value test below.
  EXPECT_EQ(30, ffRuleTableSize(kFF_StatementRuleFields));
  EXPECT_EQ(8, ffRuleTableSize(kFF_RuleOperators));
  const struct Case {
    const FF_RuleField *table;
    const char *key;
    int index;
  } cases[] = {
      {kFF_StatementRuleFields, "remoteBankCode", 9},
      {kFF_StatementRuleFields, "remotebankcode", 9},
      {kFF_StatementRuleFields, "REMOTEIBAN", 11},
      {kFF_StatementRuleFields, "endtoendid", 29},
      {kFF_StatementRuleFields, "flags", -1},
      {kFF_StatementRuleFields, "", -1},
      {kFF_RuleOperators, "?CONTAINS", 6},
      {kFF_RuleOperators, "<=", 5},
      {kFF_RuleOperators, "=", -1},
  };
  for (const Case &c : cases) EXPECT_EQ(c.index, ffFindRuleKey(c.table, c.key)) << c.key;
}

// A line is cut at its first two TABs only, so whatever follows the second belongs to the operand,
// further TABs included: "purpose", "==", "a\tb\t". At most four lines become rows. A complete
// line beyond them, or one with fewer than two TABs, goes to the kept lines, while an empty line
// goes to neither.
TEST(RuleExpressionTest, ExpressionsSplitIntoRowsAndKeptLines) {
  const struct Case {
    const char *what;
    const char *text;
    // Each row is given as field, operator, operand, the order in which the text stores them.
    Rows rows;
    Lines kept;
  } cases[] = {
      {"NULL", nullptr, {}, {}},
      {"empty", "", {}, {}},
      {"one line without final line feed", "purpose\t?contains\trent", {{"purpose", "?contains", "rent"}}, {}},
      {"key case kept as stored", "remotebankcode\t==\t123\n", {{"remotebankcode", "==", "123"}}, {}},
      {"TABs in the operand", "purpose\t==\ta\tb\t\n", {{"purpose", "==", "a\tb\t"}}, {}},
      {"empty operand", "purpose\t==\t\n", {{"purpose", "==", ""}}, {}},
      {"lines without both TABs are kept, not shown",
       "purpose\n\namount\t<\nstatus\t==\t1\n",
       {{"status", "==", "1"}},
       {"purpose", "amount\t<"}},
      {"five lines: the fifth is kept",
       "a\t==\t1\nb\t==\t2\nc\t==\t3\nd\t==\t4\ne\t==\t5\n",
       {{"a", "==", "1"}, {"b", "==", "2"}, {"c", "==", "3"}, {"d", "==", "4"}},
       {"e\t==\t5"}},
      {"unknown keys and operators stay rows", "flags\t&\t4\n", {{"flags", "&", "4"}}, {}},
  };
  for (const Case &c : cases) {
    const FF_RuleExpression e = ffParseRuleExpression(c.text);
    EXPECT_EQ(c.rows, e.rows) << c.what;
    EXPECT_EQ(c.kept, e.kept) << c.what;
  }
}

// Field and operator must both be there for a row to be written; an empty operand does not matter
// to that. Line feeds are the one thing changed in an operand, because a line feed ends a row:
// "one\ntwo\n" left alone would come back as a row and a stray line. TABs can stay, since reading
// splits at the first two only.
TEST(RuleExpressionTest, WritingGivesOneLinePerCompleteRowThenTheKeptLines) {
  const struct Case {
    const char *what;
    Rows rows;
    Lines kept;
    const char *text;
  } cases[] = {
      {"nothing", {}, {}, ""},
      {"a row without operator is left out, the others stay",
       {{"purpose", "?contains", "rent"}, {"amount", "", "5"}, {"status", "==", "1"}},
       {},
       "purpose\t?contains\trent\nstatus\t==\t1\n"},
      {"a row without field is left out", {{"", "==", "x"}}, {}, ""},
      {"operands as typed: quotes, backslashes, TABs, blanks",
       {{"purpose", "==", " a\"b\\c\td "}},
       {},
       "purpose\t==\t a\"b\\c\td \n"},
      {"a line feed in an operand becomes a blank", {{"purpose", "==", "one\ntwo\n"}}, {}, "purpose\t==\tone two \n"},
      {"kept lines follow unchanged", {{"a", "==", "1"}}, {"e\t==\t5", "purpose"}, "a\t==\t1\ne\t==\t5\npurpose\n"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.text, ffWriteRuleExpression(c.rows, c.kept)) << c.what;

  // Reading and writing an expression of the engine gives it back.
  const char *stored = "purpose\t?contains\trent\nflags\t&\t4\nc\t==\t3\nd\t==\t4\ne\t==\t5\n";
  // Four lines become rows and the fifth, "e\t==\t5", is kept, so both paths take part. The text
  // comes back identical because its lines are complete and each ends in a line feed. With
  // "purpose\nstatus\t==\t1\n" the kept "purpose" would move behind the status row, and an empty
  // line would vanish.
  const FF_RuleExpression e = ffParseRuleExpression(stored);
  EXPECT_EQ(stored, ffWriteRuleExpression(e.rows, e.kept));
}

// A rule reads in words in the list, its conditions joined by the combine mode.
TEST(RuleExpressionTest, TheListLineJoinsConditionsByCombineMode) {
  // The mode picks the joiner: 1 gives " and ", 0 " or ", -1 a comma and a blank, 2 a blank alone.
  // Known keys and operators turn into words, unknown ones such as "flags" and "&" stay as stored.
  // Unlike the split into rows, the summary also shows a line without TABs, unchanged: "purpose"
  // keeps its small p. An empty line adds no second joiner.
  const struct Case {
    const char *expression;
    int mode;
    const char *line;
  } cases[] = {
      {"purpose\t?contains\trent\namount\t<\t0\n", 1, "Purpose contains \"rent\" and Value (Amount) is lesser than \"0\""},
      {"remotename\t?contains\tStadtwerke", 0, "Remote Name contains \"Stadtwerke\""},
      {"purpose\t?contains\trent\namount\t<\t0", 0, "Purpose contains \"rent\" or Value (Amount) is lesser than \"0\""},
      {"a\t==\t1\nb\t!=\t2\n", -1, "a equals \"1\", b is not equal \"2\""},
      {"a\t==\t1\n\nb\t==\t2\n", 2, "a equals \"1\" b equals \"2\""},
      {"a\t==\tx\ty\n", 1, "a equals \"x y\""},
      {"purpose\nflags\t&\t4", 1, "purpose and flags & \"4\""},
      {"", 1, ""},
      {nullptr, 0, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.line, ffRuleSummary(c.expression, c.mode)) << (c.expression ? c.expression : "NULL") << c.mode;
}

// Adds nothing to its base, but tests using a fixture need a suite name of their own: googletest
// does not let TEST and TEST_F share one.
class RuleQueryTest : public foxtest::FoxTest {};

// What the engine makes of a rule the dialog wrote: an operand holding quotes and
// backslashes matches exactly the statement whose purpose is that text.
TEST_F(RuleQueryTest, OperandsWithQuotesAndBackslashesMatchOnlyTheLiteral) {
  const char *operands[] = {"say \"hi\"", "C:\\path\\", "\\\"", "end\\", "\""};
  for (const char *operand : operands) {
    be::RulePtr rule(BE_Rule_new());
    BE_Rule_SetCombineMode(rule.get(), 1);
    BE_Rule_SetExpression(rule.get(), ffWriteRuleExpression({{"purpose", "==", operand}}, {}).c_str());
    velk::BufferPtr query = velk::newBuffer(64);
    ASSERT_EQ(0, BE_Rule_toQueryString(rule.get(), query.get())) << operand;
    stv::QueryPtr compiled(BE_StatementQuery_new(VELK_Buffer_GetStart(query.get())));
    ASSERT_NE(nullptr, compiled) << VELK_Buffer_GetStart(query.get());
    const std::string literal(operand);
    // The longer text rules out a prefix match, "say hi" a match that lost the quotes of the first
    // operand, and the empty text a condition that lets everything through.
    for (const std::string &purpose : {literal, literal + "x", std::string("say hi"), std::string("")}) {
      be::StatementPtr st(BE_Statement_new());
      BE_Statement_SetPurpose(st.get(), purpose.c_str());
      // Only a positive result counts as a match; zero and negative results both become 0 before
      // the comparison.
      EXPECT_EQ(purpose == literal ? 1 : 0, BE_StatementQuery_Check(compiled.get(), st.get()) > 0 ? 1 : 0)
          << "operand [" << operand << "] purpose [" << purpose << "]";
    }
  }
}

// The thirty shown values all differ, so a field that reads its neighbour's value fails here
// instead of passing by chance.
TEST_F(RuleQueryTest, EveryStatementFieldShowsItsExampleValue) {
  be::StatementPtr st(BE_Statement_new());
  BE_Statement_SetId(st.get(), 17);
  BE_Statement_SetBankAccountId(st.get(), 3);
  BE_Statement_SetLocalCountry(st.get(), "de");
  BE_Statement_SetLocalBankCode(st.get(), "12345678");
  BE_Statement_SetLocalAccountNumber(st.get(), "4711");
  BE_Statement_SetLocalIban(st.get(), "DE02120300000000202051");
  BE_Statement_SetLocalBic(st.get(), "BYLADEM1001");
  BE_Statement_SetLocalName(st.get(), "Erika Mustermann");
  BE_Statement_SetRemoteCountry(st.get(), "fr");
  BE_Statement_SetRemoteBankCode(st.get(), "87654321");
  BE_Statement_SetRemoteAccountNumber(st.get(), "0815");
  BE_Statement_SetRemoteIban(st.get(), "FR7630006000011234567890189");
  BE_Statement_SetRemoteBic(st.get(), "AGRIFRPP");
  BE_Statement_SetRemoteName(st.get(), "Landlord");
  // Months count from 1 here: 2024, 3, 15 is shown as "20240315".
  velk::DatePtr date(VELK_Date_fromGregorian(2024, 3, 15));
  velk::DatePtr valuta(VELK_Date_fromGregorian(2024, 3, 16));
  BE_Statement_SetDate(st.get(), date.get());
  BE_Statement_SetValutaDate(st.get(), valuta.get());
  // One decimal goes in and two come out: the amount is shown as "-750.50".
  stv::ValuePtr value(STV_Value_fromString("-750.5"));
  BE_Statement_SetValue(st.get(), value.get());
  BE_Statement_SetCurrency(st.get(), "EUR");
  BE_Statement_SetFiId(st.get(), "FI-9");
  BE_Statement_SetTextKey(st.get(), 51);
  BE_Statement_SetTextKeyExt(st.get(), 2);
  BE_Statement_SetInfoText(st.get(), "SEPA");
  BE_Statement_SetCustomerRef(st.get(), "CR-1");
  BE_Statement_SetBankRef(st.get(), "BR-2");
  BE_Statement_SetPurpose(st.get(), "Rent March");
  // The status is the one number shown as a word: 2 reads "sending".
  BE_Statement_SetStatus(st.get(), 2);
  BE_Statement_SetTransferId(st.get(), 44);
  BE_Statement_SetGroupId(st.get(), 5);
  BE_Statement_SetCategory(st.get(), "Housing");
  BE_Statement_SetEndToEndId(st.get(), "E2E-77");
  velk::DbNodePtr example(VELK_DB_Group_new("example"));
  // The example values are read from this node, not from the statement, so every setter has to run
  // before it is filled.
  ASSERT_EQ(0, BE_Statement_toDb(st.get(), example.get()));

  // Rows follow the order of kFF_StatementRuleFields, since the loop compares both by index.
  const char *expected[30][2] = {
      {"id", "17"},
      {"bankAccountId", "3"},
      {"localCountry", "de"},
      {"localBankCode", "12345678"},
      {"localAccountNumber", "4711"},
      {"localiban", "DE02120300000000202051"},
      {"localbic", "BYLADEM1001"},
      {"localname", "Erika Mustermann"},
      {"remoteCountry", "fr"},
      {"remoteBankCode", "87654321"},
      {"remoteAccountNumber", "0815"},
      {"remoteiban", "FR7630006000011234567890189"},
      {"remotebic", "AGRIFRPP"},
      {"remotename", "Landlord"},
      {"date", "20240315"},
      {"valutadate", "20240316"},
      {"amount", "-750.50"},
      {"currency", "EUR"},
      {"fiid", "FI-9"},
      {"textkey", "51"},
      {"textkeyext", "2"},
      {"infoText", "SEPA"},
      {"customerRef", "CR-1"},
      {"bankRef", "BR-2"},
      {"purpose", "Rent March"},
      {"status", "sending"},
      {"transferid", "44"},
      {"groupid", "5"},
      {"category", "Housing"},
      {"endToEndId", "E2E-77"},
  };
  for (int i = 0; i < 30; i++) {
    // This comparison minds case, though ffFindRuleKey does not: "remoteiban" and "remoteBankCode"
    // must be spelled just as the table has them. A mismatch ends the test, as the rows after it
    // would most likely be shifted too.
    ASSERT_STREQ(expected[i][0], kFF_StatementRuleFields[i].key);
    EXPECT_STREQ(expected[i][1], ffRuleExampleValue(example.get(), expected[i][0]).text()) << expected[i][0];
  }
  // No example, and a field the example lacks, give the empty text.
  EXPECT_TRUE(ffRuleExampleValue(nullptr, "purpose").empty());
  // A new statement whose purpose was never set still converts without error, and its purpose
  // reads as empty.
  be::StatementPtr bare(BE_Statement_new());
  velk::DbNodePtr sparse(VELK_DB_Group_new("example"));
  ASSERT_EQ(0, BE_Statement_toDb(bare.get(), sparse.get()));
  EXPECT_TRUE(ffRuleExampleValue(sparse.get(), "purpose").empty());
}

}  // namespace
