// Conditions of the query language evaluated against one statement in memory.
#include <strovia/query.h>

#include <engine/lib/statements/be_stm_query.h>

#include "stm_test_support.h"

namespace stmtest {
namespace {

using Query = stv::QueryPtr;

// GoogleTest builds a new fixture for each test, so every query case starts from the same freshly
// filled statement.
class StatementQueryTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    BE_Statement_SetId(st_.get(), 12);
    BE_Statement_SetRemoteName(st_.get(), "Corner Market");
    BE_Statement_SetRemoteIban(st_.get(), "DE02120300000000202051");
    BE_Statement_SetPurpose(st_.get(), "Invoice 4711");
    Date d = date("20260315");
    BE_Statement_SetDate(st_.get(), d.get());
    // The amount has one decimal here while a case compares it with "-12.50", so that case holds
    // only if amounts compare as numbers, not as text.
    Value v = value("-12.5");
    BE_Statement_SetValue(st_.get(), v.get());
    BE_Statement_SetStatus(st_.get(), BE_Statement_Status_Pending);
    BE_Statement_SetEndToEndId(st_.get(), "E2E-1");
  }
  // SetUp sets no valuta date and no category, which is why the cases naming just those fields
  // expect no match.
  Statement st_{BE_Statement_new()};
};

struct QueryCase {
  const char *text;
  bool matches;
};

class QueryMatch : public StatementQueryTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryMatch, EvaluatesAgainstTheStatement) {
  const QueryCase c = GetParam();
  Query q(BE_StatementQuery_new(c.text));
  ASSERT_TRUE(q) << c.text;
  // Only a positive result counts as a match; zero and negative results both compare as false.
  EXPECT_EQ(c.matches, BE_StatementQuery_Check(q.get(), st_.get()) > 0) << c.text;
}

// The first three rows vary the case of the field name, and "market" must be found in "Corner
// Market". In the || row the IBAN matches while $id == 1 fails against 12, so one true side is
// enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryMatch,
    ::testing::Values(QueryCase{"$remotename==\"Corner Market\"", true},
                      QueryCase{"$REMOTENAME==\"Corner Market\"", true},
                      QueryCase{"$RemoteName ?contains \"market\"", true},
                      QueryCase{"$purpose ?contains \"4712\"", false},
                      QueryCase{"$amount < \"0\"", true},
                      QueryCase{"$amount == \"-12.50\"", true},
                      QueryCase{"$date >= \"20260301\" && $date <= \"20260331\"", true},
                      QueryCase{"$valutadate", false},
                      QueryCase{"$status == 5", true},
                      QueryCase{"$id == 12", true},
                      QueryCase{"$remoteiban == \"DE02120300000000202051\" || $id == 1", true},
                      QueryCase{"$endToEndId == \"E2E-1\"", true},
                      QueryCase{"$category", false}));

// The amount is queried as $amount, so $value is unknown. $purpose is a known field, so "$purpose
// ==" fails for its missing right side.
TEST_F(StatementQueryTest, UnknownFieldsAndBadTextGiveNoQuery) {
  for (const char *text : {"$value == \"1\"", "$memo ?isset", "$partnerId == 1", "$purpose ==", ""})
    EXPECT_FALSE(Query(BE_StatementQuery_new(text))) << text;
}

TEST_F(StatementQueryTest, OneQueryServesManyStatements) {
  Query q(BE_StatementQuery_new("$purpose ?contains \"invoice\""));
  ASSERT_TRUE(q);
  EXPECT_GT(BE_StatementQuery_Check(q.get(), st_.get()), 0);
  Statement other(BE_Statement_new());
  // The new statement has no purpose; exactly 0 is expected, so an unset field is a plain mismatch
  // and not an error.
  EXPECT_EQ(0, BE_StatementQuery_Check(q.get(), other.get()));
  // Checking the first statement again shows that the mismatch in between left nothing behind in
  // the query.
  EXPECT_GT(BE_StatementQuery_Check(q.get(), st_.get()), 0);
}

}  // namespace
}  // namespace stmtest
