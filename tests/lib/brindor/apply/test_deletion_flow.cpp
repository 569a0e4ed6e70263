// The deletion flow as the GUI runs it: conflicts in passes, a solution per conflict, the
// solutions from the last found to the first and the record itself, all in one edit.
// Afterwards no record may refer to a deleted one and every stored balance must equal the
// sum of its account's splits.
#include <map>

#include "apply_test_support.h"

using namespace applytest;

namespace {

class DeletionFlowTest : public BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    eur_ = addCommodity("EUR");
    usd_ = addCommodity("USD");
    cash_ = addAccount(0, eur_, "cash");
  }

  // Both helpers return descriptions of what they found. Comparing with an empty vector instead of
  // testing for emptiness makes a failure print the offending entries.
  void expectSound() {
    EXPECT_EQ(std::vector<std::string>{}, danglingReferences());
    EXPECT_EQ(std::vector<std::string>{}, balanceMismatches());
  }

  // A record counts as present when its stored id reads back as the one asked for, so 0 is no
  // useful argument.
  bool exists(int tableType, uint32_t id) { return field(tableType, id, "id") == id; }

  uint32_t eur_ = 0;
  uint32_t usd_ = 0;
  uint32_t cash_ = 0;
};

using Pass = std::vector<std::pair<int, size_t>>;

}  // namespace

TEST_F(DeletionFlowTest, BankAccountTakesItsStatementsBalancesAndBindingsWithIt) {
  uint32_t bankAccount = addBankAccount();
  // The asset account is bound to the bank account but is not owned by it: it must survive and
  // only lose the binding.
  uint32_t asset = addAccount(0, eur_, "giro");
  BE_ACCOUNT *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, asset, &raw));
  BE_Account_SetBankAccountId(raw, bankAccount);
  ASSERT_EQ(0, BE_Book_WriteAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, raw, 1));
  BE_Account_free(raw);
  std::vector<uint32_t> transactions;
  for (int i = 0; i < 3; i++) {
    uint32_t statement = addStatement(bankAccount);
    transactions.push_back(addTransaction({{asset, "5", eur_}, {cash_, "-5", eur_}}, statement));
  }
  // It counts among the four statements of the first pass but raises nothing in the second,
  // because no transaction refers to it.
  addStatement(bankAccount);  // not booked
  addBankBalance(BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, bankAccount);
  addBankBalance(BE_BOOK_TABLE_TYPE_NOTEDBALANCE, bankAccount);
  // A second bank account with a statement shows that the cascade follows the references and does
  // not clear whole tables.
  uint32_t otherBankAccount = addBankAccount();
  uint32_t otherStatement = addStatement(otherBankAccount);

  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount));
  // Two passes: the bank account's references, then the transactions of each statement.
  ASSERT_EQ(2u, passes_.size());
  // Each pair is a table type and the number of ids in its conflict. Three booked statements and
  // one unbooked make 4 in a single conflict, while the two balances and the bound account count 1
  // each.
  EXPECT_EQ((Pass{{BE_BOOK_TABLE_TYPE_BANKSTATEMENT, 4},
                  {BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, 1},
                  {BE_BOOK_TABLE_TYPE_NOTEDBALANCE, 1},
                  {BE_BOOK_TABLE_TYPE_ACCOUNT, 1}}),
            passes_[0]);
  // Here every booked statement has a conflict of its own, so three statements give three entries
  // and not one entry with three ids.
  EXPECT_EQ(3u, passes_[1].size());

  EXPECT_FALSE(exists(BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount));
  EXPECT_EQ(std::vector<uint32_t>{otherStatement}, ids(BE_BOOK_TABLE_TYPE_BANKSTATEMENT));
  // Bookings outlive the statements they came from: the list is unchanged, and the loop below
  // checks that their link was set to 0.
  EXPECT_EQ(transactions, ids(BE_BOOK_TABLE_TYPE_TRANSACTION));
  for (uint32_t t : transactions)
    EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_TRANSACTION, t, "statementId"));
  EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_ACCOUNT, asset, "bankAccountId"));
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_BOOKEDBALANCE).empty());
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_NOTEDBALANCE).empty());
  expectSound();
}

// A partner group with a group below it; partners in both, each with the seven kinds of
// referring records and a matcher rule.
class PartnerGroupFlowTest : public DeletionFlowTest {
protected:
  void SetUp() override {
    DeletionFlowTest::SetUp();
    // The groups form a chain: top_ holds group_, which holds subGroup_, which holds subSubGroup_.
    // The tests delete group_, so top_ is the only one to survive.
    top_ = addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, 0);
    group_ = addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, top_);
    subGroup_ = addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, group_);
    subSubGroup_ = addGroup(BE_BOOK_TABLE_TYPE_PARTNERGROUP, subGroup_);
    // group_ is named twice so that one group has two partners; the groups below it have one each,
    // which makes four partners.
    for (uint32_t g : {group_, group_, subGroup_, subSubGroup_})
      partners_.push_back(addPartnerWithEverything(g));
  }

  uint32_t addPartnerWithEverything(uint32_t groupId) {
    uint32_t partner = addPartner(groupId);
    addAddress(partner);
    // The bank account belongs to the partner, so deleting the partner reaches the statement below
    // only by way of it, one step deeper than the direct references.
    uint32_t bankAccount = addBankAccount(BE_BOOK_TABLE_TYPE_PARTNER, partner);
    uint32_t statementOfBankAccount = addStatement(bankAccount);
    uint32_t account = addAccount(cash_, eur_, "receivable");
    BE_ACCOUNT *raw = nullptr;
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_EQ(0, BE_Book_ReadAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, account, &raw));
    BE_Account_SetPartnerId(raw, partner);
    EXPECT_EQ(0, BE_Book_WriteAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, raw, 1));
    BE_Account_free(raw);
    uint32_t task = addTask(partner);
    // The job refers to the partner twice, directly and through its task, so it can be reached on
    // two paths within one cascade.
    addJob(task, partner);
    // The second statement has no bank account. It outlives the partner, unlike the one created
    // above.
    addStatement(0, partner);
    // The transaction hangs on two records that disappear, the statement and the partner as its
    // owner. Both links have to be cleared for it to remain valid.
    addTransaction({{account, "3", eur_}, {cash_, "-3", eur_}}, statementOfBankAccount,
                   BE_BOOK_TABLE_TYPE_PARTNER, partner);
    addRule(BE_BOOK_TABLE_TYPE_PARTNERRULE, BE_BOOK_TABLE_TYPE_PARTNER, partner);
    return partner;
  }

  uint32_t top_ = 0, group_ = 0, subGroup_ = 0, subSubGroup_ = 0;
  std::vector<uint32_t> partners_;
};

TEST_F(PartnerGroupFlowTest, DeletingEverythingBelowLeavesNoReference) {
  // The counts are taken before the deletion because accounts and transactions must come through
  // it in full number.
  size_t accounts = ids(BE_BOOK_TABLE_TYPE_ACCOUNT).size();
  size_t transactions = ids(BE_BOOK_TABLE_TYPE_TRANSACTION).size();
  // Deletion is chosen wherever it is offered. Four partners with two statements each start with
  // eight statements; the four of the bank accounts go and the four others stay.
  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_PARTNERGROUP, group_,
                                   preferAction(BE_DBCONFLICTSOLUTION_ACTIONTYPE_DELETE)));
  EXPECT_EQ(std::vector<uint32_t>{top_}, ids(BE_BOOK_TABLE_TYPE_PARTNERGROUP));
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_PARTNER).empty());
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_ADDRESS).empty());
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_BANKACCOUNT).empty());
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_PARTNERRULE).empty());
  // Statements of the partners' bank accounts are deleted; their own statements only lose
  // the partner.
  EXPECT_EQ(partners_.size(), ids(BE_BOOK_TABLE_TYPE_BANKSTATEMENT).size());
  EXPECT_EQ(accounts, ids(BE_BOOK_TABLE_TYPE_ACCOUNT).size());
  EXPECT_EQ(transactions, ids(BE_BOOK_TABLE_TYPE_TRANSACTION).size());
  for (uint32_t t : ids(BE_BOOK_TABLE_TYPE_TRANSACTION)) {
    EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_TRANSACTION, t, "ownerId"));
    EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_TRANSACTION, t, "statementId"));
  }
  expectSound();
}

TEST_F(PartnerGroupFlowTest, MovingKeepsEveryPartnerOutsideTheDeletedGroups) {
  // Groups below are deleted, their partners moved: they must land in the surviving parent,
  // never in a group that is itself deleted.
  Chooser deleteGroupsMovePartners = [](const BE_DBCONFLICT *c) {
    return BE_DbConflict_GetDbType(c) == BE_BOOK_TABLE_TYPE_PARTNERGROUP ? 2 : 1;
  };
  // A partner of subSubGroup_ has subGroup_ as its nearest parent and group_ after that, and both
  // are deleted in the same run. Its destination therefore has to be top_, three levels up.
  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_PARTNERGROUP, group_,
                                   deleteGroupsMovePartners));
  EXPECT_EQ(std::vector<uint32_t>{top_}, ids(BE_BOOK_TABLE_TYPE_PARTNERGROUP));
  // Comparing the whole list shows that no partner was lost on the way, not only that those left
  // have a valid group.
  EXPECT_EQ(partners_, ids(BE_BOOK_TABLE_TYPE_PARTNER));
  for (uint32_t p : partners_)
    EXPECT_EQ(top_, field(BE_BOOK_TABLE_TYPE_PARTNER, p, "groupId"));
  expectSound();
}

TEST_F(DeletionFlowTest, AccountWithParentHandsSplitsReferencesAndBalanceToIt) {
  uint32_t parent = addAccount(0, eur_, "parent");
  uint32_t account = addAccount(parent, eur_, "account");
  // The account sits in the middle of a chain, so it has both a parent to hand things to and a
  // child to hand over.
  uint32_t child = addAccount(account, eur_, "child");
  addTransaction({{parent, "1", eur_}, {cash_, "-1", eur_}});
  addTransaction({{account, "10", eur_}, {cash_, "-10", eur_}});
  // The other side of this booking is the child, whose own balance of -2.5 must stay as it is when
  // the child moves up.
  addTransaction({{account, "2.5", eur_}, {child, "-2.5", eur_}});
  uint32_t tax = addTax(account);
  uint32_t rule = addRule(BE_BOOK_TABLE_TYPE_RULE, BE_BOOK_TABLE_TYPE_ACCOUNT, account);
  uint32_t partner = addPartner();
  BE_PARTNER *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadPartner(book(), BE_BOOK_TABLE_TYPE_PARTNER, partner, &raw));
  // One partner names the account in two fields. Both must be changed, since a single one left
  // behind would point to a deleted account.
  BE_Partner_SetPayableAccountId(raw, account);
  BE_Partner_SetReceivableAccountId(raw, account);
  ASSERT_EQ(0, BE_Book_WritePartner(book(), BE_BOOK_TABLE_TYPE_PARTNER, raw, 1));
  BE_Partner_free(raw);

  // Rules are moved (the second solution), everything else takes the first.
  Chooser moveRules = [](const BE_DBCONFLICT *c) {
    return BE_DbConflict_GetDbType(c) == BE_BOOK_TABLE_TYPE_RULE ? 2 : 1;
  };
  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_ACCOUNT, account, moveRules));
  EXPECT_FALSE(exists(BE_BOOK_TABLE_TYPE_ACCOUNT, account));
  EXPECT_EQ(parent, field(BE_BOOK_TABLE_TYPE_ACCOUNT, child, "parentId"));
  EXPECT_EQ(parent, field(BE_BOOK_TABLE_TYPE_TAX, tax, "accountId"));
  EXPECT_EQ(parent, field(BE_BOOK_TABLE_TYPE_RULE, rule, "ownerId"));
  EXPECT_EQ(parent, field(BE_BOOK_TABLE_TYPE_PARTNER, partner, "payableAccountId"));
  EXPECT_EQ(parent, field(BE_BOOK_TABLE_TYPE_PARTNER, partner, "receivableAccountId"));
  // Three transactions with two splits each: moving them removes none. The parent's balance must
  // then be 1 + 10 + 2.5 = 13.5, which the final check compares with its stored value.
  EXPECT_EQ(6u, ids(BE_BOOK_TABLE_TYPE_SPLIT).size());
  expectSound();
}

TEST_F(DeletionFlowTest, TopLevelAccountTakesTheTransactionsOfItsSplitsWithIt) {
  uint32_t account = addAccount(0, eur_, "top");
  uint32_t other = addAccount(0, eur_, "other");
  uint32_t kept = addTransaction({{other, "4", eur_}, {cash_, "-4", eur_}});
  // Only one of the three splits is on the deleted account, yet the whole transaction has to go,
  // or the rest would no longer add up to 0. Afterwards the other account holds 4 and cash -4,
  // both from the kept transaction alone.
  uint32_t gone = addTransaction({{account, "7", eur_}, {other, "-3", eur_}, {cash_, "-4", eur_}});
  // Two splits lead to the same transaction. It may be deleted only once, since a second attempt
  // would no longer find it.
  uint32_t twice =
      addTransaction({{account, "1", eur_}, {account, "1", eur_}, {cash_, "-2", eur_}});
  uint32_t job = addJob(0, 0, gone);
  uint32_t statement = addStatement(0);
  BE_STATEMENT *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadStatement(book(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, statement, &raw));
  // The link runs from the statement to the transaction here, the reverse of a transaction that
  // names its statement. The statement must stay and only lose the link.
  BE_Statement_SetTransactionId(raw, twice);
  ASSERT_EQ(0, BE_Book_WriteStatement(book(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, raw, 1));
  BE_Statement_free(raw);

  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_ACCOUNT, account));
  ASSERT_EQ(2u, passes_.size());  // the account's references, then the transactions' ones
  EXPECT_EQ(std::vector<uint32_t>{kept}, ids(BE_BOOK_TABLE_TYPE_TRANSACTION));
  EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_JOB, job, "transactionId"));
  EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_BANKSTATEMENT, statement, "transactionId"));
  expectSound();
}

// Splits in another currency than the parent's are never moved there: the deletion offers to
// delete their transactions with the account instead.
TEST_F(DeletionFlowTest, SplitsAreNotMovedIntoAnotherCommodity) {
  // Apart from the commodity this is the setup in which splits move to the parent: the account has
  // one, but it is kept in dollars and the splits in euros.
  uint32_t parent = addAccount(0, usd_, "dollars");
  uint32_t account = addAccount(parent, eur_, "euros");
  addTransaction({{account, "10", eur_}, {cash_, "-10", eur_}});
  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_ACCOUNT, account));
  EXPECT_EQ(std::vector<uint32_t>{}, ids(BE_BOOK_TABLE_TYPE_TRANSACTION));
  // The parent survives without taking anything over; the ids are expected in the order of
  // creation, with cash from the fixture first.
  EXPECT_EQ((std::vector<uint32_t>{cash_, parent}), ids(BE_BOOK_TABLE_TYPE_ACCOUNT));
  expectSound();
}

TEST_F(DeletionFlowTest, TaskTakesItsJobsAndTheirItems) {
  uint32_t task = addTask(0);
  uint32_t job = addJob(task);
  // The items refer to the job and not to the task, so they are reached only once the job itself
  // is up for deletion.
  addItem(job);
  addItem(job);
  // A job without a task and its item show that nothing outside the deleted task is touched.
  uint32_t otherJob = addJob(0);
  uint32_t otherItem = addItem(otherJob);
  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_TASK, task));
  EXPECT_EQ(std::vector<uint32_t>{otherJob}, ids(BE_BOOK_TABLE_TYPE_JOB));
  EXPECT_EQ(std::vector<uint32_t>{otherItem}, ids(BE_BOOK_TABLE_TYPE_ITEM));
  expectSound();
}

// Statements fetched around the query loop's batch edge: every count gives the same result.
class BatchFlowTest : public DeletionFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(BatchFlowTest, EveryStatementAndTransactionIsResolved) {
  const int n = GetParam();
  uint32_t bankAccount = addBankAccount();
  uint32_t asset = addAccount(0, eur_, "giro");
  std::vector<uint32_t> transactions;
  for (int i = 0; i < n; i++)
    transactions.push_back(
        addTransaction({{asset, "1", eur_}, {cash_, "-1", eur_}}, addStatement(bankAccount)));
  // Created after the records, so that it observes the deletion only. Without an argument it does
  // not abort.
  ProgressGui gui;
  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount));
  EXPECT_TRUE(ids(BE_BOOK_TABLE_TYPE_BANKSTATEMENT).empty());
  // The transactions must be complete beyond the first batch: with 33 statements, a loop that
  // stopped after one batch would leave 17 links uncleared.
  EXPECT_EQ(transactions, ids(BE_BOOK_TABLE_TYPE_TRANSACTION));
  for (uint32_t t : transactions)
    EXPECT_EQ(0, field(BE_BOOK_TABLE_TYPE_TRANSACTION, t, "statementId"));
  expectSound();

  // The statements' deletion advanced its progress once per statement.
  bool found = false;
  // Other steps have displays too, so the one of interest is picked by its text.
  for (const ProgressGui::Display &d : gui.displays()) {
    if (d.text != "Deleting statements")
      continue;
    found = true;
    EXPECT_EQ(static_cast<uint64_t>(n), d.total);
    // The size is asserted before the last entry is read. With 17 statements there are 17
    // advances, the last of them at 17, equal to the total.
    ASSERT_EQ(static_cast<size_t>(n), d.advances.size());
    EXPECT_EQ(static_cast<uint64_t>(n), d.advances.back());
  }
  // Without this a missing display would pass, as the checks inside the loop would never run.
  EXPECT_TRUE(found);
  EXPECT_EQ(0, gui.openDisplays());
}

INSTANTIATE_TEST_SUITE_P(BatchEdge, BatchFlowTest, ::testing::Values(16, 17, 33));

// A user abort anywhere in a long cascade leaves the book exactly as it was.
TEST_F(DeletionFlowTest, UserAbortRollsTheWholeCascadeBack) {
  uint32_t bankAccount = addBankAccount();
  uint32_t asset = addAccount(0, eur_, "giro");
  for (int i = 0; i < 20; i++)
    addTransaction({{asset, "1", eur_}, {cash_, "-1", eur_}}, addStatement(bankAccount));
  // Taken before the first attempt; every aborted run must lead back to exactly this state, which
  // also lets the next one start from the same book.
  std::string before = snapshot();

  // A full run advances 81 times: the statements' check (20), removing each statement from
  // its transaction (20), deleting the statements (20) and running the 21 conflicts (21).
  for (int abortAt : {1, 15, 22, 40, 61, 81}) {
    // A new object per round starts counting at zero again and has no display left from the round
    // before.
    ProgressGui gui(abortAt);
    EXPECT_EQ(VELK_ERROR_USER_ABORTED,
              deleteWithConflicts(BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount))
        << abortAt;
    EXPECT_EQ(before, snapshot()) << abortAt;
    EXPECT_EQ(0, gui.openDisplays()) << abortAt;
  }
  // The 82nd advance never comes, so this run succeeds. It confirms that a full run has no more
  // than 81 advances and that the aborted ones left the book usable.
  ProgressGui gui(82);
  EXPECT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount));
  expectSound();
}

TEST_F(DeletionFlowTest, StatementDeletionReportsEachStepAndStopsAtAnAbort) {
  uint32_t bankAccount = addBankAccount();
  for (int i = 0; i < 3; i++)
    addStatement(bankAccount);
  // The solution is run by hand here, without the helper that drives a full deletion, so the test
  // opens and closes the edit itself.
  ASSERT_EQ(0, BE_Book_BeginEdit(book(), 0));
  ConflictList list(BE_DbConflict_List_new());
  ASSERT_EQ(0, BE_Book_GetConflicts(book(), 2, BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount,
                                    list.get()));
  BE_DBCONFLICT *c = BE_DbConflict_List_First(list.get());
  // With the initial index of 0 no solution would be selected, and the call below would have none
  // to run.
  BE_DbConflict_SetSelectedSolutionIndex(c, 1);
  {
    // The abort comes at the second of three advances. A statement is deleted before its advance
    // is reported, so two are gone by then and the third is never tried.
    ProgressGui gui(2);
    EXPECT_EQ(VELK_ERROR_USER_ABORTED,
              BE_DbConflictSolution_Exec(BE_DbConflict_GetSelectedSolution(c), c));
    ASSERT_EQ(1u, gui.displays().size());
    const ProgressGui::Display &d = gui.displays()[0];
    EXPECT_EQ("Deleting statements", d.text);
    EXPECT_EQ(3u, d.total);
    EXPECT_EQ((std::vector<uint64_t>{1, 2}), d.advances);
    EXPECT_EQ(std::vector<std::string>{"Aborted by user"}, d.log);
    // An aborted step has to close its display as well.
    EXPECT_TRUE(d.ended);
  }
  EXPECT_EQ(1u, ids(BE_BOOK_TABLE_TYPE_BANKSTATEMENT).size());  // within the edit
  // The solution does not undo its own partial work; ending the edit with the abort flag brings
  // the two deleted statements back.
  ASSERT_EQ(0, BE_Book_EndEdit(book(), BE_BOOK_FLAGS_ABORT));
  EXPECT_EQ(3u, ids(BE_BOOK_TABLE_TYPE_BANKSTATEMENT).size());
}

TEST_F(DeletionFlowTest, EmptyIdListShowsNoProgress) {
  uint32_t bankAccount = addBankAccount();
  addStatement(bankAccount);
  ConflictList list(BE_DbConflict_List_new());
  ASSERT_EQ(0, BE_Book_GetConflicts(book(), 2, BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount,
                                    list.get()));
  BE_DBCONFLICT *c = BE_DbConflict_List_First(list.get());
  BE_DbConflict_SetSelectedSolutionIndex(c, 1);
  // The conflict keeps its solution but loses its ids, so there is nothing to work on although a
  // statement exists.
  BE_DbConflict_SetIdList(c, VELK_IdList64_new());
  ConflictList raised(BE_DbConflict_List_new());
  ProgressGui gui;
  BE_DBCONFLICTSOLUTION *s = BE_DbConflict_GetSelectedSolution(c);
  EXPECT_EQ(0, BE_DbConflictSolution_CheckConflicts(s, c, raised.get()));
  // No edit is open and none is needed: with no ids both calls return 0 without showing a display,
  // and the statement stays.
  EXPECT_EQ(0, BE_DbConflictSolution_Exec(s, c));
  EXPECT_TRUE(gui.displays().empty());
  EXPECT_EQ(1u, ids(BE_BOOK_TABLE_TYPE_BANKSTATEMENT).size());
}

TEST_F(DeletionFlowTest, AVanishedRecordStopsTheSolutionWithNotFound) {
  uint32_t parent = addAccount(0, eur_, "parent");
  uint32_t account = addAccount(parent, eur_, "account");
  // The order matters: first is handled before second, so one move succeeds before the missing
  // record is met.
  uint32_t first = addAccount(account, eur_, "first");
  uint32_t second = addAccount(account, eur_, "second");
  ASSERT_EQ(0, BE_Book_BeginEdit(book(), 0));
  ConflictList list(BE_DbConflict_List_new());
  ASSERT_EQ(0, BE_Book_GetConflicts(book(), 2, BE_BOOK_TABLE_TYPE_ACCOUNT, account, list.get()));
  BE_DBCONFLICT *c = BE_DbConflict_List_First(list.get());
  BE_DbConflict_SetSelectedSolutionIndex(c, 1);
  BE_ACCOUNT *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, second, &raw));
  // Deleted after the conflict was collected, so its id is still in the list although the record
  // is gone.
  ASSERT_EQ(0, BE_Book_DeleteAccount(book(), BE_BOOK_TABLE_TYPE_ACCOUNT, raw, 0));
  BE_Account_free(raw);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND,
            BE_DbConflictSolution_Exec(BE_DbConflict_GetSelectedSolution(c), c));
  // The move made before the error is still visible inside the edit. The caller has to end the
  // edit with the abort flag to get rid of it.
  EXPECT_EQ(parent, field(BE_BOOK_TABLE_TYPE_ACCOUNT, first, "parentId"));
  ASSERT_EQ(0, BE_Book_EndEdit(book(), BE_BOOK_FLAGS_ABORT));
}

// Banking jobs of a deleted bank account go with it; transfers and standing orders of a
// deleted partner forget the partner.
TEST_F(DeletionFlowTest, BankingJobsFollowTheirBankAccountAndForgetTheirPartner) {
  const int jobTypes[] = {BE_BOOK_TABLE_TYPE_BANKTRANSFER, BE_BOOK_TABLE_TYPE_BANKDEBITNOTE,
                          BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED,
                          BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, BE_BOOK_TABLE_TYPE_STANDINGORDER};
  uint32_t bankAccount = addBankAccount();
  uint32_t otherBankAccount = addBankAccount();
  uint32_t partner = addPartner();
  std::map<int, uint32_t> kept;
  for (int type : jobTypes) {
    // Each type gets one job on the bank account to be deleted and one on the other, with only the
    // latter naming the partner. The two deletions can thus be checked one after the other on
    // separate records.
    addStatement(bankAccount, 0, type);
    kept[type] = addStatement(otherBankAccount, partner, type);
  }

  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccount));
  for (int type : jobTypes)
    EXPECT_EQ(std::vector<uint32_t>{kept[type]}, ids(type)) << type;
  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_PARTNER, partner));
  // Only these two types are checked for the partner; the final check looks for references to it
  // that were left anywhere.
  for (int type : {BE_BOOK_TABLE_TYPE_BANKTRANSFER, BE_BOOK_TABLE_TYPE_STANDINGORDER})
    EXPECT_EQ(0, field(type, kept[type], "partnerId")) << type;
  expectSound();
}

// Item templates keep buy, sell and cost accounts that exist: the parent of a deleted
// account, none for a top-level one.
TEST_F(DeletionFlowTest, ItemTemplatesMoveToTheParentOfADeletedAccount) {
  uint32_t parent = addAccount(0, eur_, "parent");
  // The first round has a parent to move to, the second has 0, where the field must be cleared
  // instead. Both expect the same thing: the deleted account's own parent id.
  for (uint32_t parentOfDeleted : {parent, 0u}) {
    SCOPED_TRACE(parentOfDeleted);
    uint32_t account = addAccount(parentOfDeleted, eur_, "account");
    // Each template names the account in a different one of the three fields, so a field that was
    // forgotten fails on its own line.
    uint32_t buying = addItemTemplate(account, cash_, 0);
    uint32_t selling = addItemTemplate(0, account, 0);
    uint32_t costing = addItemTemplate(cash_, cash_, account);
    ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_ACCOUNT, account));
    const int type = BE_BOOK_TABLE_TYPE_ITEMTEMPLATES;
    EXPECT_EQ(parentOfDeleted, field(type, buying, "buyAccountId"));
    EXPECT_EQ(parentOfDeleted, field(type, selling, "sellAccountId"));
    EXPECT_EQ(parentOfDeleted, field(type, costing, "costOfSalesAccountId"));
    // A field that names another account must keep its value when a neighbouring field of the same
    // template is changed.
    EXPECT_EQ(cash_, field(type, costing, "sellAccountId"));
    expectSound();
  }
}

// An account nothing refers to raises no conflict; its stored balance goes with it in the
// same edit.
TEST_F(DeletionFlowTest, UnreferencedAccountTakesItsBalanceSilently) {
  uint32_t account = addAccount(0, eur_, "empty");
  uint32_t kept = addAccount(0, eur_, "kept");
  // This test books nothing, so the balances are stored by hand. The second one, of an account
  // that stays, shows that only the matching balance is removed.
  for (uint32_t a : {account, kept}) {
    be::AccountBalancePtr balance(BE_AccountBalance_new());
    BE_AccountBalance_SetAccountId(balance.get(), a);
    ASSERT_EQ(0, BE_Book_AddAccountBalance(book(), BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE,
                                           balance.get(), 1));
  }
  ConflictList conflicts(BE_DbConflict_List_new());
  ASSERT_EQ(0, BE_Book_GetConflicts(book(), BE_BOOK_CONFLICT_OPERATION_DELETE,
                                    BE_BOOK_TABLE_TYPE_ACCOUNT, account, conflicts.get()));
  // An empty list means that the user is asked nothing, so the balance has to be removed along
  // with the account itself and not by a solution.
  EXPECT_EQ(nullptr, BE_DbConflict_List_First(conflicts.get()));

  ASSERT_EQ(0, deleteWithConflicts(BE_BOOK_TABLE_TYPE_ACCOUNT, account));
  // Asserted before the first id is read below; the one balance left must belong to the kept
  // account.
  ASSERT_EQ(1u, ids(BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE).size());
  EXPECT_EQ(kept, field(BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE,
                        ids(BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE)[0], "accountId"));
  expectSound();
}
