// Reconciliation of sent transfers with the booked statements that show them.
#include <utility>

#include <velkano/date.h>

#include <engine/lib/statements/be_reconcile.h>

#include "stm_test_support.h"

namespace stmtest {
namespace {

// Puts transfers and booked statements into two tables of one book, runs the reconciliation over
// that book and reads the records back by id, so the expectations see what was stored. A match
// shows on both sides: the statement carries the transfer's id, and the transfer's status becomes
// AutoReconciled. Transfers are entered with positive amounts and the statements that show them
// with negative ones, such as 100 and -100.
class ReconcileTest : public StmTest {
protected:
  // Tests fill this by position, as in {"20260310", "30", Pending, 7}, so changing the field order
  // silently changes what they store. Date and amount have no useful default.
  struct Entry {
    const char *date;
    const char *amount;
    int status = BE_Statement_Status_None;
    uint32_t groupId = 0;
    const char *remoteName = "Landlord";
  };
  uint32_t add(int tableType, const Entry &e) {
    Statement st(BE_Statement_new());
    Date d = date(e.date);
    BE_Statement_SetDate(st.get(), d.get());
    Value v = value(e.amount);
    BE_Statement_SetValue(st.get(), v.get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetStatus(st.get(), e.status);
    BE_Statement_SetGroupId(st.get(), e.groupId);
    BE_Statement_SetRemoteName(st.get(), e.remoteName);
    // Both tables get the same local account number, so a transfer and a statement agree on the
    // account; no bank account id is set here.
    BE_Statement_SetLocalAccountNumber(st.get(), kFirstBank.accountNumber);
    EXPECT_EQ(0, BE_Book_AddStatement(book_.get(), tableType, st.get(), 1));
    // The id is read after the store, since the new record has none before.
    return BE_Statement_GetId(st.get());
  }
  uint32_t transfer(const Entry &e) { return add(BE_BOOK_TABLE_TYPE_BANKTRANSFER, e); }
  uint32_t statement(const Entry &e) { return add(BE_BOOK_TABLE_TYPE_BANKSTATEMENT, e); }
  // Two pending transfers of 30 and 70 sent as one group on 10 March 2026 → their ids.
  std::pair<uint32_t, uint32_t> pendingGroup() {
    // The two amounts add up to 100, which a group statement of -100 has to meet; the ids come
    // back in the order of storing.
    const uint32_t first = transfer({"20260310", "30", BE_Statement_Status_Pending, 7});
    return {first, transfer({"20260310", "70", BE_Statement_Status_Pending, 7})};
  }
  Statement read(int tableType, uint32_t id) {
    BE_STATEMENT *st = nullptr;
    EXPECT_EQ(0, BE_Book_ReadStatement(book_.get(), tableType, id, &st));
    // The holder takes over the record that was read, so callers pass nothing back.
    return Statement(st);
  }
  // The temporary holder lives until the end of the full expression, long enough for the status to
  // be read from it.
  int transferStatus(uint32_t id) { return BE_Statement_GetStatus(read(BE_BOOK_TABLE_TYPE_BANKTRANSFER, id).get()); }
  // Gives 0 for a statement that is linked to no transfer.
  uint32_t linkedTransfer(uint32_t statementId) {
    return BE_Statement_GetTransferId(read(BE_BOOK_TABLE_TYPE_BANKSTATEMENT, statementId).get());
  }
};

// A single pending transfer of 100 and a statement of -100 some days later.
struct WindowCase {
  const char *statementDate;
  const char *remoteName;
  bool reconciled;
};

class SingleTransfer : public ReconcileTest, public ::testing::WithParamInterface<WindowCase> {};

// The transfer is dated 10 March, so 14 March is the last day that matches, while 15 March and the
// day before the transfer do not. Names are compared without regard to case, and a statement
// without a name still matches.
TEST_P(SingleTransfer, IsFoundWithinFourDaysWhenTheDataAgree) {
  const WindowCase c = GetParam();
  const uint32_t t = transfer({"20260310", "100", BE_Statement_Status_Pending});
  const uint32_t s = statement({c.statementDate, "-100", 0, 0, c.remoteName});
  ASSERT_EQ(0, BE_ReconTransfers_ReconTransfers(book_.get(), 1));
  EXPECT_EQ(c.reconciled ? t : 0u, linkedTransfer(s));
  EXPECT_EQ(c.reconciled ? BE_Statement_Status_AutoReconciled : BE_Statement_Status_Pending, transferStatus(t));
  // A reconciled transfer gets the day of the run as its valuta date, not the date of the
  // statement.
  if (c.reconciled) {
    Date today(VELK_Date_CurrentDate());
    EXPECT_EQ(text(today.get()), text(BE_Statement_GetValutaDate(read(BE_BOOK_TABLE_TYPE_BANKTRANSFER, t).get())));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleTransfer,
                         ::testing::Values(WindowCase{"20260313", "Landlord", true},   // three days
                                           WindowCase{"20260314", "LANDLORD", true},   // four days
                                           WindowCase{"20260315", "Landlord", false},  // five days
                                           WindowCase{"20260309", "Landlord", false},  // before
                                           WindowCase{"20260311", "Grocer", false},    // other name
                                           WindowCase{"20260311", nullptr, true}));     // no name

// Both transfers fit the one statement of -50. The first stored one takes it, which also shows
// that Accepted transfers take part, and the second stays Pending.
TEST_F(ReconcileTest, LinkedStatementIsNeverTakenAgain) {
  const uint32_t first = transfer({"20260310", "50", BE_Statement_Status_Accepted});
  const uint32_t second = transfer({"20260310", "50", BE_Statement_Status_Pending});
  const uint32_t s = statement({"20260311", "-50"});
  ASSERT_EQ(0, BE_ReconTransfers_ReconTransfers(book_.get(), 1));
  EXPECT_EQ(first, linkedTransfer(s));
  EXPECT_EQ(BE_Statement_Status_AutoReconciled, transferStatus(first));
  EXPECT_EQ(BE_Statement_Status_Pending, transferStatus(second));
}

// Counting the rejected and aborted transfers of group 7 would give 30 + 70 + 20 + 20 = 140 and
// miss the statement of -100. The statement is linked to the group's first transfer, and its
// differing name does not prevent the match.
TEST_F(ReconcileTest, GroupMarksOnlyTheSummedTransfers) {
  const auto [a, b] = pendingGroup();
  const uint32_t rejected = transfer({"20260310", "20", BE_Statement_Status_Rejected, 7});
  const uint32_t aborted = transfer({"20260310", "20", BE_Statement_Status_Aborted, 7});
  const uint32_t s = statement({"20260312", "-100", 0, 0, "Somebody else"});
  ASSERT_EQ(0, BE_ReconTransfers_ReconTransfers(book_.get(), 1));
  EXPECT_EQ(a, linkedTransfer(s));
  EXPECT_EQ(BE_Statement_Status_AutoReconciled, transferStatus(a));
  EXPECT_EQ(BE_Statement_Status_AutoReconciled, transferStatus(b));
  EXPECT_EQ(BE_Statement_Status_Rejected, transferStatus(rejected));
  EXPECT_EQ(BE_Statement_Status_Aborted, transferStatus(aborted));
}

// The statement is written first; the failing write of a transfer discards that as well.
TEST_F(ReconcileTest, FailedWriteDiscardsTheWholeGroup) {
  const auto [a, b] = pendingGroup();
  const uint32_t s = statement({"20260312", "-100", 0, 0, "Somebody else"});
  // Set after the group is stored and limited to updates, so the failure comes in the
  // reconciliation itself.
  refuseWrites(BE_BOOK_TABLE_TYPE_BANKTRANSFER, "UPDATE");
  EXPECT_LT(BE_ReconTransfers_ReconTransfers(book_.get(), 1), 0);
  EXPECT_EQ(0u, linkedTransfer(s));
  EXPECT_EQ(BE_Statement_Status_Pending, transferStatus(a));
  EXPECT_EQ(BE_Statement_Status_Pending, transferStatus(b));
}

// The statement of -30 takes the first transfer alone; the remaining 70 no longer meets the -100.
TEST_F(ReconcileTest, GroupMemberMatchedAloneLeavesTheGroupSum) {
  const auto [a, b] = pendingGroup();
  const uint32_t single = statement({"20260311", "-30"});
  const uint32_t total = statement({"20260311", "-100"});
  ASSERT_EQ(0, BE_ReconTransfers_ReconTransfers(book_.get(), 1));
  EXPECT_EQ(a, linkedTransfer(single));
  EXPECT_EQ(0u, linkedTransfer(total));  // the group now sums to 70 only
  EXPECT_EQ(BE_Statement_Status_Pending, transferStatus(b));
}

// Amount and account agree with the statement, so the missing date is what prevents the match; the
// run still reports success.
TEST_F(ReconcileTest, TransferWithoutDateIsSkipped) {
  Statement st(BE_Statement_new());
  Value v = value("10");
  BE_Statement_SetValue(st.get(), v.get());
  BE_Statement_SetStatus(st.get(), BE_Statement_Status_Pending);
  ASSERT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, st.get(), 1));
  statement({"20260311", "-10"});
  EXPECT_EQ(0, BE_ReconTransfers_ReconTransfers(book_.get(), 1));
  EXPECT_EQ(BE_Statement_Status_Pending, transferStatus(BE_Statement_GetId(st.get())));
}

}  // namespace
}  // namespace stmtest
