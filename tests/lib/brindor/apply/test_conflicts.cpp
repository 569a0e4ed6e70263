// Collecting deletion conflicts: which records refer to the one to delete, in which order,
// with which solutions.
#include "apply_test_support.h"

using namespace applytest;

namespace {

class ConflictsTest : public BookTest {
protected:
  void SetUp() override {
    // The base class comes first because the commodity is added to the book it prepares.
    BookTest::SetUp();
    eur_ = addCommodity("EUR");
  }

  // Collects the conflicts of deleting the record into list_: the function's result.
  int collect(int tableType, uint32_t id, int operation = BE_BOOK_CONFLICT_OPERATION_DELETE) {
    return BE_Book_GetConflicts(book(), operation, tableType, id, list_.get());
  }

  // The pointers are borrowed from list_ and stay usable only as long as it holds the conflicts;
  // callers must not free them.
  std::vector<BE_DBCONFLICT *> conflicts() const {
    std::vector<BE_DBCONFLICT *> all;
    for (BE_DBCONFLICT *c = BE_DbConflict_List_First(list_.get()); c;
         c = BE_DbConflict_List_Next(c))
      all.push_back(c);
    return all;
  }
  std::vector<int> dbTypes() const {
    std::vector<int> types;
    for (BE_DBCONFLICT *c : conflicts())
      types.push_back(BE_DbConflict_GetDbType(c));
    return types;
  }
  // (action type, destination) of each solution, in order.
  static std::vector<std::pair<int, uint32_t>> solutions(const BE_DBCONFLICT *c) {
    std::vector<std::pair<int, uint32_t>> all;
    for (BE_DBCONFLICTSOLUTION *s =
             BE_DbConflictSolution_List_First(BE_DbConflict_GetSolutionList(c));
         s; s = BE_DbConflictSolution_List_Next(s))
      all.emplace_back(BE_DbConflictSolution_GetActionType(s),
                       BE_DbConflictSolution_GetDestinationId(s));
    return all;
  }

  uint32_t eur_ = 0;
  // Each test gets a new fixture object and so starts with an empty list.
  ConflictList list_{BE_DbConflict_List_new()};
};

constexpr int kDelete = BE_DBCONFLICTSOLUTION_ACTIONTYPE_DELETE;
constexpr int kModify = BE_DBCONFLICTSOLUTION_ACTIONTYPE_MODIFY;

}  // namespace

TEST_F(ConflictsTest, NothingReferringAppendsNothing) {
  uint32_t account = addAccount(0, eur_);
  EXPECT_EQ(0, collect(BE_BOOK_TABLE_TYPE_ACCOUNT, account));
  EXPECT_TRUE(conflicts().empty());
}

TEST_F(ConflictsTest, SubAccountsComeBeforeRulesWhichOfferRemovalFirst) {
  uint32_t parent = addAccount(0, eur_, "parent");
  uint32_t account = addAccount(parent, eur_, "account");
  uint32_t child = addAccount(account, eur_, "child");
  uint32_t rule = addRule(BE_BOOK_TABLE_TYPE_RULE, BE_BOOK_TABLE_TYPE_ACCOUNT, account);
  // This rule carries the same number as owner id but belongs to a partner. It must stay out of
  // the result, which shows that the owner's type is compared along with the id.
  addRule(BE_BOOK_TABLE_TYPE_RULE, BE_BOOK_TABLE_TYPE_PARTNER, account);  // not an account's

  ASSERT_EQ(0, collect(BE_BOOK_TABLE_TYPE_ACCOUNT, account));
  ASSERT_EQ((std::vector<int>{BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_RULE}), dbTypes());
  std::vector<BE_DBCONFLICT *> c = conflicts();
  // Only the direct child is listed. The parent above the account does not refer to it and raises
  // nothing.
  EXPECT_EQ(std::vector<uint64_t>{child}, conflictIds(c[0]));
  EXPECT_STREQ("There is at least one account below this account.", BE_DbConflict_GetText(c[0]));
  EXPECT_EQ((std::vector<std::pair<int, uint32_t>>{{kModify, parent}}), solutions(c[0]));
  EXPECT_EQ(std::vector<uint64_t>{rule}, conflictIds(c[1]));
  // Solution 1 deletes the rule and solution 2 hands it to the parent. Choosers that return 1 or 2
  // rely on this order.
  EXPECT_EQ((std::vector<std::pair<int, uint32_t>>{{kDelete, 0}, {kModify, parent}}),
            solutions(c[1]));
  EXPECT_EQ(book(), BE_DbConflict_GetBook(c[1]));
  // Collecting leaves the choice open: with index 0 no solution is selected until the caller sets
  // one.
  EXPECT_EQ(0, BE_DbConflict_GetSelectedSolutionIndex(c[1]));
}

TEST_F(ConflictsTest, TopLevelAccountMovesSubAccountsToTheTopAndDeletesTransactionsOfItsSplits) {
  uint32_t account = addAccount(0, eur_, "top");
  addAccount(account, eur_, "child");
  uint32_t other = addAccount(0, eur_, "other");
  addTransaction({{account, "1", eur_}, {other, "-1", eur_}});

  ASSERT_EQ(0, collect(BE_BOOK_TABLE_TYPE_ACCOUNT, account));
  // The account's own balance raises no conflict: it goes with the account.
  ASSERT_EQ((std::vector<int>{BE_BOOK_TABLE_TYPE_ACCOUNT, BE_BOOK_TABLE_TYPE_SPLIT}), dbTypes());
  std::vector<BE_DBCONFLICT *> c = conflicts();
  // The account's parent id is 0, so the child moves to destination 0 and becomes a top-level
  // account itself.
  EXPECT_EQ((std::vector<std::pair<int, uint32_t>>{{kModify, 0}}), solutions(c[0]));
  // Without a parent there is no account to take the splits over, so deletion is the only offer
  // and no move to 0 appears.
  EXPECT_EQ((std::vector<std::pair<int, uint32_t>>{{kDelete, 0}}), solutions(c[1]));
}

TEST_F(ConflictsTest, SplitsOfAnAccountWithParentAreMovedThere) {
  uint32_t parent = addAccount(0, eur_, "parent");
  uint32_t account = addAccount(parent, eur_, "account");
  uint32_t other = addAccount(0, eur_, "other");
  addTransaction({{account, "1", eur_}, {other, "-1", eur_}});
  ASSERT_EQ(0, collect(BE_BOOK_TABLE_TYPE_ACCOUNT, account));
  // The account has no child and no rule here, so the split conflict stands alone. The other
  // account's split is not part of it.
  ASSERT_EQ((std::vector<int>{BE_BOOK_TABLE_TYPE_SPLIT}), dbTypes());
  EXPECT_EQ((std::vector<std::pair<int, uint32_t>>{{kModify, parent}}), solutions(conflicts()[0]));
}

TEST_F(ConflictsTest, PartnerConflictsFollowTheTableOrderIncludingItsRules) {
  uint32_t partner = addPartner();
  addAddress(partner);
  addAddress(partner);
  uint32_t account = addAccount(0, eur_);
  // The read hands out a record that the test changes, writes back and then frees itself.
  BE_ACCOUNT *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, account, &raw));
  BE_Account_SetPartnerId(raw, partner);
  ASSERT_EQ(0, BE_Book_WriteAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, raw, 1));
  BE_Account_free(raw);
  // The bank account id is 0, so this statement is tied to the partner alone.
  addStatement(0, partner);
  addRule(BE_BOOK_TABLE_TYPE_PARTNERRULE, BE_BOOK_TABLE_TYPE_PARTNER, partner);

  ASSERT_EQ(0, collect(BE_BOOK_TABLE_TYPE_PARTNER, partner));
  // The order differs from the order of creation: the account was added before the statement but
  // after the addresses, and the list follows the tables. Records of one table share a conflict,
  // so the two addresses give one entry with two ids.
  EXPECT_EQ((std::vector<int>{BE_BOOK_TABLE_TYPE_ADDRESS, BE_BOOK_TABLE_TYPE_ACCOUNT,
                              BE_BOOK_TABLE_TYPE_BANKSTATEMENT, BE_BOOK_TABLE_TYPE_PARTNERRULE}),
            dbTypes());
  EXPECT_EQ(2u, conflictIds(conflicts()[0]).size());
}

TEST_F(ConflictsTest, OtherOperationsAndTypesWithoutReferencesAppendNothing) {
  uint32_t account = addAccount(0, eur_);
  // The child is a reference that a deletion would report. Operations 1 and 3 must return nothing
  // although it exists.
  addAccount(account, eur_);
  struct Case {
    int operation;
    int tableType;
    uint32_t id;
  } cases[] = {{1, BE_BOOK_TABLE_TYPE_ACCOUNT, account},
               {3, BE_BOOK_TABLE_TYPE_ACCOUNT, account},
               {2, BE_BOOK_TABLE_TYPE_SPLIT, 1},
               {2, BE_BOOK_TABLE_TYPE_ADDRESS, 1},
               {2, BE_BOOK_TABLE_TYPE_ITEM, 1}};
  // The result is 0 and not an error, even for the split, address and item ids, for which this
  // test adds no record. list_ is shared by the five cases, so one stray conflict would also fail
  // those after it.
  for (const Case &k : cases) {
    EXPECT_EQ(0, collect(k.tableType, k.id, k.operation)) << k.operation << "/" << k.tableType;
    EXPECT_TRUE(conflicts().empty()) << k.operation << "/" << k.tableType;
  }
}

TEST_F(ConflictsTest, UnknownRecordGivesTheReadersNotFound) {
  // No job was added, so the id is unknown. The error must come back without a half-filled
  // conflict in the list.
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, collect(BE_BOOK_TABLE_TYPE_JOB, 4711));
  EXPECT_TRUE(conflicts().empty());
}

TEST_F(ConflictsTest, SeveralCallsAppendInCallOrder) {
  uint32_t bank = addAccount(0, eur_);
  uint32_t food = addAccount(0, eur_);
  uint32_t first = addTransaction({{bank, "1", eur_}, {food, "-1", eur_}});
  uint32_t second = addTransaction({{bank, "2", eur_}, {food, "-2", eur_}});
  // The jobs are added in the reverse order of their transactions. Sorting by job id would put
  // jobOfSecond first, so the expected result can only come from the order of the calls.
  uint32_t jobOfSecond = addJob(0, 0, second);
  uint32_t jobOfFirst = addJob(0, 0, first);
  ASSERT_EQ(0, collect(BE_BOOK_TABLE_TYPE_TRANSACTION, first));
  ASSERT_EQ(0, collect(BE_BOOK_TABLE_TYPE_TRANSACTION, second));
  std::vector<BE_DBCONFLICT *> c = conflicts();
  ASSERT_EQ(2u, c.size());
  EXPECT_EQ(std::vector<uint64_t>{jobOfFirst}, conflictIds(c[0]));
  EXPECT_EQ(std::vector<uint64_t>{jobOfSecond}, conflictIds(c[1]));
}

// The ids are fetched in batches of 16: every count around the batch edge lists all records.
class ConflictBatchTest : public ConflictsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConflictBatchTest, ListsEveryReferringRecordInOrder) {
  uint32_t bankAccount = addBankAccount();
  std::vector<uint64_t> statements;
  for (int i = 0; i < GetParam(); i++)
    statements.push_back(addStatement(bankAccount));
  // A statement without a bank account must not slip into the list, whichever batch it would fall
  // into.
  addStatement(0);
  ASSERT_EQ(0, collect(BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount));
  // However many batches are needed, their ids are gathered in one conflict and not in one per
  // batch.
  ASSERT_EQ(1u, conflicts().size());
  EXPECT_EQ(statements, conflictIds(conflicts()[0]));
}

// 16 fills one batch exactly, 17 leaves a single record for a second one, and 33 needs two full
// batches and one record more.
INSTANTIATE_TEST_SUITE_P(BatchEdge, ConflictBatchTest, ::testing::Values(16, 17, 33));
