// Query text of rule expressions: the shapes of the result, and lines from hostile bank data
// that must not change the structure of the query.
#include <engine/lib/book/be_rule.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <strovia/query.h>
#include <velkano/error.h>

#include "accounting_test_support.h"

using namespace acctest;

namespace {

// The name becomes part of the test's name, and the query stays empty where nothing may be
// written.
struct QueryCase {
  const char *name;
  int combineMode;
  const char *expression;
  int result;
  const char *query;  // what follows "pre|" in the buffer
};

class RuleQuery : public ::testing::TestWithParam<QueryCase> {};

// The text already in the buffer shows two things: a query is appended behind it, and a refused
// rule does not leave half a query there.
TEST_P(RuleQuery, AppendsQueryOrLeavesBufferUnchanged) {
  const QueryCase &c = GetParam();
  Rule rule(BE_Rule_new());
  BE_Rule_SetCombineMode(rule.get(), c.combineMode);
  BE_Rule_SetExpression(rule.get(), c.expression);
  Buffer buffer = newBuffer("pre|");
  EXPECT_EQ(c.result, BE_Rule_toQueryString(rule.get(), buffer.get()));
  EXPECT_EQ(std::string("pre|") + c.query, text(buffer.get()));
}

// Each expression line has the form field, tab, operator, tab, operand. The Q macros hold the
// query that the C macro of the same number turns into. C1 and C2 end in a line feed so they can
// be joined to a further line, while C3 has none and goes last.
#define C1 "purpose\t?contains\trent\n"
#define C2 "remotebic\t==\tABCDEFGH\n"
#define C3 "amount\t<\t-100"
#define Q1 "$purpose ?contains \"rent\""
#define Q2 "$remotebic == \"ABCDEFGH\""
#define Q3 "$amount < \"-100\""

// Lines without a tab are skipped and do not count as conditions. A single condition has no
// parentheses, and a third one wraps the first two: "((1)||(2))||(3)". A mode other than 0 or 1
// puts no operator between the conditions. Quotes and backslashes in an operand are escaped, while
// further tabs and a carriage return stay in it as they are.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RuleQuery,
    ::testing::Values(
        QueryCase{"empty", 0, "", 0, ""},
        QueryCase{"noTab", 0, "just text\nand more\n", 0, ""},
        QueryCase{"one", 0, C1, 0, Q1},
        QueryCase{"oneNoLineFeed", 0, "purpose\t?contains\trent", 0, Q1},
        QueryCase{"twoOr", 0, C1 C2, 0, "(" Q1 ")||(" Q2 ")"},
        QueryCase{"twoAnd", 1, C1 C2, 0, "(" Q1 ")&&(" Q2 ")"},
        QueryCase{"twoOtherMode", -1, C1 C2, 0, "(" Q1 ")(" Q2 ")"},
        QueryCase{"three", 0, C1 C2 C3, 0, "((" Q1 ")||(" Q2 "))||(" Q3 ")"},
        QueryCase{"skipsLinesWithoutTab", 1, C1 "noise\n" C2, 0, "(" Q1 ")&&(" Q2 ")"},
        QueryCase{"noOperand", 0, "purpose\t?contains\n", 0, "$purpose"},
        QueryCase{"emptyOperand", 0, "purpose\t==\t\n", 0, "$purpose == \"\""},
        QueryCase{"caseOfFieldKeptOperatorCanonical", 0, "RemoteName\t?MATCHES\tACME*", 0,
                  "$RemoteName ?matches \"ACME*\""},
        QueryCase{"endToEndIdKnown", 0, "endToEndId\t==\tE2E", 0, "$endToEndId == \"E2E\""},
        QueryCase{"tabInOperand", 0, "purpose\t==\ta\tb", 0, "$purpose == \"a\tb\""},
        QueryCase{"quoteInOperand", 0, "purpose\t==\tsay \"hi\"", 0,
                  "$purpose == \"say \\\"hi\\\"\""},
        QueryCase{"backslashInOperand", 0, "purpose\t==\tC:\\dir\\", 0,
                  "$purpose == \"C:\\\\dir\\\\\""},
        QueryCase{"carriageReturnStaysQuoted", 0, "purpose\t==\tx\r\n", 0, "$purpose == \"x\r\""},
        QueryCase{"injectedOperatorStaysQuoted", 0, "purpose\t==\tx\") || ($amount != \"0", 0,
                  "$purpose == \"x\\\") || ($amount != \\\"0\""}),
    [](const auto &info) { return std::string(info.param.name); });

// Lines that name something other than a known statement field and operator refuse the rule.
INSTANTIATE_TEST_SUITE_P(
    Refused, RuleQuery,
    ::testing::Values(
        QueryCase{"purposeWithInjectedLine", 0, "purpose\t?contains\tx\n$amount\t!=\t0\n", -101, ""},
        QueryCase{"leadingTab", 0, "\t==\tx", -101, ""},
        QueryCase{"unknownField", 0, C1 "memo\t==\tx\n", -101, ""},
        QueryCase{"fieldWithBlank", 0, "purpose \t==\tx", -101, ""},
        QueryCase{"unknownOperator", 0, "purpose\t=\tx", -101, ""},
        QueryCase{"operatorNotOffered", 0, "flags\t?isset\t1", -101, ""},
        QueryCase{"operatorWithParenthesis", 0, "purpose\t==)||($amount\tx", -101, ""},
        QueryCase{"unknownOperatorWithoutOperand", 0, "purpose\tgarbage\n", -101, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// An expression that was never set is an error, whereas the empty one among the shapes above gives
// 0 and an empty query.
TEST(RuleQueryNoExpression, ReturnsNotEnoughDataAndWritesNothing) {
  Rule rule(BE_Rule_new());
  Buffer buffer = newBuffer("pre|");
  EXPECT_EQ(VELK_ERROR_NO_DATA, BE_Rule_toQueryString(rule.get(), buffer.get()));
  EXPECT_EQ("pre|", text(buffer.get()));
}

// A statement line as the query sees it: purpose (text) and amount (value).
struct Line {
  const char *purpose;
  const char *amount;
};

// The index given here, 0 for purpose and 1 for amount, is what lineData() later uses to choose
// the value. Any other name gives no expression.
STV_QUERY_EXPR *lineField(const char *name, STV_QUERY *query) {
  if (strcasecmp(name, "purpose") == 0) return STV_Query_Expr_Field_new(query, 0, STV_QUERY_FIELDTYPE_TEXT);
  if (strcasecmp(name, "amount") == 0) return STV_Query_Expr_Field_new(query, 1, STV_QUERY_FIELDTYPE_VALUE);
  return nullptr;
}

// The record is the Line that matches() passes to the calculation. The text is handed over as a
// fresh copy, since the strings of the record belong to the test.
int lineData(void *, STV_QUERY_EXPR *expr, void *record) {
  const Line &line = *static_cast<const Line *>(record);
  if (STV_Query_Expr_GetFieldIndex(expr) == 0)
    STV_Query_Expr_SetTextValue(expr, strdup(line.purpose), static_cast<uint32_t>(strlen(line.purpose)));
  else
    STV_Query_Expr_SetValue(expr, STV_Value_fromString(line.amount));
  return 0;
}

using Query = stv::QueryPtr;

// Compiles the rule's query text; NULL when the rule is refused or the text does not parse.
Query compile(const char *expression, int combineMode) {
  // Follows the path of a real rule: expression to query text, then text to query. The two field
  // functions are set before the text is parsed. A caller can't tell from the null result which of
  // the two steps failed.
  Rule rule(BE_Rule_new());
  BE_Rule_SetExpression(rule.get(), expression);
  BE_Rule_SetCombineMode(rule.get(), combineMode);
  Buffer buffer = newBuffer();
  if (BE_Rule_toQueryString(rule.get(), buffer.get()) < 0) return nullptr;
  Query query(STV_Query_new());
  STV_Query_SetMkFieldExprFn(query.get(), lineField);
  STV_Query_SetGetFieldDataFn(query.get(), lineData);
  if (STV_Query_SetString(query.get(), text(buffer.get()).c_str()) < 0) return nullptr;
  return query;
}

// Only a positive result counts as a match, so an error during the calculation looks like no
// match. A test expecting a match can't be fooled by it.
bool matches(STV_QUERY *query, const char *purpose, const char *amount) {
  Line line{purpose, amount};
  return STV_Query_Calculate(query, &line) > 0;
}

// If the quote in the operand ended the string, the rest would become a condition on the amount,
// and with an amount of 5 it would hold for any purpose. The two negative checks would then fail.
TEST(RuleQueryHostile, OperandWithQuotesAndBackslashesIsOneTextComparison) {
  const char *hostile = "x\") || ($amount != \"0\\";
  const std::string expression = std::string("purpose\t==\t") + hostile;
  Query query = compile(expression.c_str(), 0);
  ASSERT_NE(nullptr, query);
  EXPECT_TRUE(matches(query.get(), hostile, "5"));
  EXPECT_FALSE(matches(query.get(), "x", "5"));
  EXPECT_FALSE(matches(query.get(), "anything else", "5"));
}

// The operand is everything after the second tab, here "x", the tabs, the words and the carriage
// return. A purpose of just "x" therefore does not contain it.
TEST(RuleQueryHostile, TabsAndCarriageReturnsInAnOperandStayInsideIt) {
  Query query = compile("purpose\t?contains\tx\tamount\t!=\t0\r", 0);
  ASSERT_NE(nullptr, query);
  EXPECT_TRUE(matches(query.get(), "a x\tamount\t!=\t0\r b", "5"));
  EXPECT_FALSE(matches(query.get(), "x", "5"));
}

TEST(RuleQueryHostile, InjectedConditionLineRefusesTheWholeRule) {
  // A purpose "x\n$amount\t!=\t0" pasted into a "Create a Filter Rule" expression.
  EXPECT_EQ(nullptr, compile("purpose\t?contains\tx\n$amount\t!=\t0\n", 0));
  // Here the second line begins with a tab, so its field name is empty. In the case before, the
  // field is "$amount" with the dollar sign, which is no known field either.
  EXPECT_EQ(nullptr, compile("purpose\t?contains\tx\n\t!=\t0\n", 0));
}

// "Rent May" contains "rent" ignoring case, but -50 is not below -100, so one condition of two
// holds: enough for mode 0, not for mode 1. With -500 both hold.
TEST(RuleQueryHostile, TwoLegitimateConditionsCombineAsTheModeSays) {
  Query any = compile("purpose\t?contains\trent\namount\t<\t-100\n", 0);
  Query all = compile("purpose\t?contains\trent\namount\t<\t-100\n", 1);
  ASSERT_NE(nullptr, any);
  ASSERT_NE(nullptr, all);
  EXPECT_TRUE(matches(any.get(), "Rent May", "-50"));
  EXPECT_FALSE(matches(all.get(), "Rent May", "-50"));
  EXPECT_TRUE(matches(all.get(), "Rent May", "-500"));
}

// The copy starts without a query even though the original has one set. Setting null afterwards
// removes the query from the original as well.
TEST(RuleQuery, CopyCarriesNoCompiledQuery) {
  Rule rule(BE_Rule_new());
  BE_Rule_SetQuery(rule.get(), STV_Query_new());
  Rule copy(BE_Rule_dup(rule.get()));
  EXPECT_EQ(nullptr, BE_Rule_GetQuery(copy.get()));
  BE_Rule_SetQuery(rule.get(), nullptr);
  EXPECT_EQ(nullptr, BE_Rule_GetQuery(rule.get()));
}

}  // namespace
