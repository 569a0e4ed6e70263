// In-memory queries: the language evaluated against records through the field hooks.
#include "test_query_cases.h"

#include <strovia/query.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

namespace {

using querycases::Record;

using querycases::makeFieldExpr;

// An absent optional leaves the slot untouched, so the evaluator sees an unset field, while an
// empty string is set as a text of length 0. The slot takes over the text it is given, hence the
// strdup copy: the record keeps its own string.
void setText(STV_QUERY_EXPR *expr, const std::optional<std::string> &text) {
  if (text)
    STV_Query_Expr_SetTextValue(expr, strdup(text->c_str()), static_cast<uint32_t>(text->size()));
}

// Fills the expression from a fixture record; absent fields are left unset.
int getFieldData(void *userData, STV_QUERY_EXPR *expr, void *record) {
  const Record &r = *static_cast<const Record *>(record);
  // The user data is an optional call counter; only the test that counts hook calls sets it.
  if (userData != nullptr)
    ++*static_cast<int *>(userData);
  // The index is the position in querycases::kFields, from 0 for id to 6 for note, so the cases
  // must follow the order of that table.
  switch (STV_Query_Expr_GetFieldIndex(expr)) {
  case 0: STV_Query_Expr_SetIntValue(expr, r.id); break;
  case 1: setText(expr, r.name); break;
  case 2:
    // The date made here belongs to the slot once set, so nothing is freed in this hook; the
    // amount below works the same way.
    if (r.date)
      STV_Query_Expr_SetDateValue(expr, VELK_Date_fromString(r.date->c_str()));
    break;
  case 3:
    if (r.amount)
      STV_Query_Expr_SetValue(expr, STV_Value_fromString(r.amount->c_str()));
    break;
  case 4: STV_Query_Expr_SetIntValue(expr, r.flags); break;
  case 5:
    if (r.groupId)
      STV_Query_Expr_SetIntValue(expr, *r.groupId);
    break;
  case 6: setText(expr, r.note); break;
  default: return VELK_ERROR_INVALID;
  }
  return 0;
}

// Installs both hooks before any text is compiled: STV_Query_SetString needs the field hook and
// fails with VELK_ERROR_INVALID without it, while the data hook is called when a record is
// evaluated.
stv::QueryPtr newQuery() {
  stv::QueryPtr query(STV_Query_new());
  STV_Query_SetMkFieldExprFn(query.get(), makeFieldExpr);
  STV_Query_SetGetFieldDataFn(query.get(), getFieldData);
  return query;
}

class QueryLanguage : public ::testing::TestWithParam<querycases::Case> {};

TEST_P(QueryLanguage, SelectsTheExpectedRecords) {
  const querycases::Case &c = GetParam();
  stv::QueryPtr query = newQuery();
  int rc = STV_Query_SetString(query.get(), c.query);
  // A refused text must also leave nothing to evaluate: Calculate answers with a negative error,
  // not with 0, which would read as "no match".
  if (c.ids == nullptr) {
    EXPECT_EQ(VELK_ERROR_BAD_DATA, rc) << c.query;
    EXPECT_LT(STV_Query_Calculate(query.get(), const_cast<Record *>(&querycases::kRecords[0])), 0);
    return;
  }
  ASSERT_EQ(0, rc) << c.query;
  std::string ids;
  for (const Record &r : querycases::kRecords) {
    int match = STV_Query_Calculate(query.get(), const_cast<Record *>(&r));
    // The result has three outcomes: negative for an error, 0 for no match, positive for a match.
    // Errors are ruled out before the id is collected.
    ASSERT_GE(match, 0);
    if (match > 0)
      ids += (ids.empty() ? "" : ",") + std::to_string(r.id);
  }
  // kRecords is in ascending id order, so the joined string compares directly with a table entry
  // such as "1,3".
  EXPECT_EQ(c.ids, ids) << c.query;
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryLanguage, ::testing::ValuesIn(querycases::kCases));

TEST(Query, DataOfAnEarlierRecordNeverLeaksIntoTheNext) {
  stv::QueryPtr query = newQuery();
  // The three conditions read a date, an integer and a text slot. The first record fills all of
  // them and the second none, so a value kept from the first would turn the expected 0 into a
  // match.
  ASSERT_EQ(0, STV_Query_SetString(query.get(), "$date==\"20240115\" || $groupid==7 || $note"));
  Record full{1, "a", "20240115", "1", 0, 7, "n"};
  Record empty{2, std::nullopt, std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt};
  EXPECT_GT(STV_Query_Calculate(query.get(), &full), 0);
  EXPECT_EQ(0, STV_Query_Calculate(query.get(), &empty));
}

TEST(Query, FieldHookIsCalledOncePerExpressionAndRecord) {
  stv::QueryPtr query = newQuery();
  int calls = 0;
  STV_Query_SetUserData(query.get(), &calls);
  // $id and $ID name the same column but are separate expressions, which makes three hook calls
  // per record. Every operand holds for the record, so the count does not depend on stopping early
  // at a false one.
  ASSERT_EQ(0, STV_Query_SetString(query.get(), "($id>0) && ($ID<9) && ($name ?contains \"a\")"));
  Record r{1, "a", std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt};
  EXPECT_GT(STV_Query_Calculate(query.get(), &r), 0);
  EXPECT_EQ(3, calls);
  EXPECT_GT(STV_Query_Calculate(query.get(), &r), 0);
  // Evaluating the same record again asks the hook three more times, 3 + 3 = 6: field data is not
  // kept between calls.
  EXPECT_EQ(6, calls);
}

int failingFieldData(void *, STV_QUERY_EXPR *, void *) {
  return VELK_ERROR_NOT_FOUND;
}

TEST(Query, EvaluationErrorsAreReported) {
  Record r{1, "a", std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt};
  stv::QueryPtr uncompiled = newQuery();
  EXPECT_LT(STV_Query_Calculate(uncompiled.get(), &r), 0);

  stv::QueryPtr failing = newQuery();
  ASSERT_EQ(0, STV_Query_SetString(failing.get(), "$id==1"));
  // The setter hands back the hook it replaces, here the one newQuery installed.
  EXPECT_EQ(getFieldData, STV_Query_SetGetFieldDataFn(failing.get(), failingFieldData));
  // The error code of the data hook comes through Calculate unchanged.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, STV_Query_Calculate(failing.get(), &r));

  stv::QueryPtr noHooks(STV_Query_new());
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Query_SetString(noHooks.get(), "$id==1"));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Query_SetString(nullptr, "$id==1"));
  STV_Query_free(nullptr);
}

TEST(Query, AFailedCompileDropsTheEarlierCondition) {
  stv::QueryPtr query = newQuery();
  ASSERT_EQ(0, STV_Query_SetString(query.get(), "$id==1"));
  Record r{1, "a", std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt};
  EXPECT_GT(STV_Query_Calculate(query.get(), &r), 0);
  // This text lacks its right operand. The earlier condition would still match the record, so the
  // negative result on the next line shows it is gone; the query object itself can be compiled
  // again afterwards.
  EXPECT_LT(STV_Query_SetString(query.get(), "$id=="), 0);
  EXPECT_LT(STV_Query_Calculate(query.get(), &r), 0);
  ASSERT_EQ(0, STV_Query_SetString(query.get(), "$id==2"));
  EXPECT_EQ(0, STV_Query_Calculate(query.get(), &r));
}

// Each setter is called twice on one slot to exercise the replacement of a value the slot already
// owns. For the date and the value no assertion follows, so a mistake in releasing the first one
// shows only under a memory checker.
TEST(Query, ExpressionSlotsTakeOverWhatTheyAreGiven) {
  stv::QueryPtr query = newQuery();
  STV_QUERY_EXPR *text = STV_Query_Expr_Field_new(query.get(), 3, STV_QUERY_FIELDTYPE_TEXT);
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(3, STV_Query_Expr_GetFieldIndex(text));
  EXPECT_EQ(nullptr, STV_Query_Expr_GetTextValue(text));
  STV_Query_Expr_SetTextValue(text, strdup("first"), 5);
  STV_Query_Expr_SetTextValue(text, strdup("second"), 6);
  EXPECT_STREQ("second", STV_Query_Expr_GetTextValue(text));
  STV_Query_Expr_FreeTextValue(text);
  EXPECT_EQ(nullptr, STV_Query_Expr_GetTextValue(text));
  STV_QUERY_EXPR *date = STV_Query_Expr_Field_new(query.get(), 4, STV_QUERY_FIELDTYPE_DATE);
  STV_Query_Expr_SetDateValue(date, VELK_Date_fromString("20240101"));
  STV_Query_Expr_SetDateValue(date, VELK_Date_fromString("20240102"));
  STV_QUERY_EXPR *value = STV_Query_Expr_Field_new(query.get(), 5, STV_QUERY_FIELDTYPE_VALUE);
  STV_Query_Expr_SetValue(value, STV_Value_new());
  STV_Query_Expr_SetValue(value, STV_Value_new());
  // A field type the call does not accept, here 3, yields null instead of an expression.
  EXPECT_EQ(nullptr, STV_Query_Expr_Field_new(query.get(), 6, 3));
}

// A field hook that hands out an expression of another query fails the compile.
STV_QUERY *g_otherQuery = nullptr;
// Ignores the query it is called for and uses g_otherQuery, which must therefore be set before the
// compile starts.
STV_QUERY_EXPR *foreignFieldExpr(const char *, STV_QUERY *) {
  return STV_Query_Expr_Field_new(g_otherQuery, 0, STV_QUERY_FIELDTYPE_INT);
}

TEST(Query, ExpressionsOfAnotherQueryAreRefused) {
  stv::QueryPtr other = newQuery();
  g_otherQuery = other.get();
  stv::QueryPtr query = newQuery();
  STV_Query_SetMkFieldExprFn(query.get(), foreignFieldExpr);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_Query_SetString(query.get(), "$id==1"));
  // Cleared because the pointed-to query is destroyed when the test ends.
  g_otherQuery = nullptr;
}

TEST(Query, DeepNestingIsRefusedNotFatal) {
  stv::QueryPtr query = newQuery();
  // A recursive parser without a depth limit could exhaust the stack on 100000 levels. The test
  // fixes only that 150 levels are accepted and 100000 refused.
  std::string deep = std::string(100000, '(') + "$id==1" + std::string(100000, ')');
  EXPECT_EQ(VELK_ERROR_BAD_DATA, STV_Query_SetString(query.get(), deep.c_str()));
  std::string nested = std::string(150, '(') + "$id==1" + std::string(150, ')');
  EXPECT_EQ(0, STV_Query_SetString(query.get(), nested.c_str()));
  // The chain has 20001 conditions but no nesting, so the depth limit must not count them. Record
  // 2 fails the first condition and matches the second.
  std::string chain = "$id==1";
  for (int i = 0; i < 20000; i++)
    chain += "||$id==2";
  ASSERT_EQ(0, STV_Query_SetString(query.get(), chain.c_str()));
  Record r{2, "a", std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt};
  EXPECT_GT(STV_Query_Calculate(query.get(), &r), 0);
}

class QuoteText : public ::testing::TestWithParam<const char *> {};

// Builds the query from the quoted text and expects it to match the raw text only. For a single
// backslash the query reads $name=="\\", which the parser must turn back into one backslash.
TEST_P(QuoteText, QuotedTextMatchesItselfLiterally) {
  const char *text = GetParam();
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  VELK_Buffer_AppendString(buf.get(), "$name==");
  ASSERT_EQ(0, STV_Query_QuoteText(text, buf.get()));
  stv::QueryPtr query = newQuery();
  ASSERT_EQ(0, STV_Query_SetString(query.get(), VELK_Buffer_GetStart(buf.get())));
  Record same{1, text, std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt};
  // The extra "x" catches a comparison that accepts a prefix or treats the text as a pattern: "*?"
  // used as a pattern would match "*?x" as well.
  Record other{2, std::string(text) + "x", std::nullopt, std::nullopt, 0, std::nullopt,
               std::nullopt};
  EXPECT_GT(STV_Query_Calculate(query.get(), &same), 0);
  EXPECT_EQ(0, STV_Query_Calculate(query.get(), &other));
}

INSTANTIATE_TEST_SUITE_P(Texts, QuoteText,
                         ::testing::Values("", "plain", "say \"hi\"", "back\\slash", "\\",
                                           "\\\"", "\"", "x\"; DROP TABLE t1; --",
                                           "tab\tand\nline", "$id==1 || \"", "*?"));

TEST(Query, QuoteTextEscapesQuoteAndBackslash) {
  velk::BufferPtr buf(VELK_Buffer_new(nullptr, 256, 0, 1));
  // The input is a"b\c; the result gains surrounding quotes and a backslash before the inner quote
  // and before the backslash. A null text is an error, unlike the empty text, which can be quoted.
  ASSERT_EQ(0, STV_Query_QuoteText("a\"b\\c", buf.get()));
  EXPECT_STREQ("\"a\\\"b\\\\c\"", VELK_Buffer_GetStart(buf.get()));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Query_QuoteText(nullptr, buf.get()));
  EXPECT_EQ(VELK_ERROR_INVALID, STV_Query_QuoteText("x", nullptr));
}

}  // namespace
