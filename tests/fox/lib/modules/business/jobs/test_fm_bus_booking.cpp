// Booking invoices and payments from the task page, the transaction dialog answered by a
// stub: the splits and the balances of each kind of booking, the job's link to its
// transaction, editing the booking, a planned transfer, and a failure injected into each
// edit, after which the book and the page's row are as they were.
#include <functional>
#include <string>
#include <vector>

#include <dialogs/transfers/ff_transferentries.h>
#include <engine/lib/book/be_account_fns.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>

#include "jobpage_fixture.h"

namespace {

using brindortest::valueText;
using jobtest::JobPageTest;
using Page = FM_BusinessTaskPage;

// Sets every split's amount to amount, keeping its sign.
void setSplitAmounts(BE_TRANSACTION *t, const char *amount) {
  // A split with a zero amount counts as not negative and gets the positive value. A balanced pair
  // stays balanced, since both sides get the same size with opposite signs: -119.00 and 119.00
  // become -100.00 and 100.00.
  for (BE_SPLIT *s = BE_Transaction_GetFirstSplit(t); s; s = BE_Split_List_Next(s)) {
    stv::ValuePtr v = brindortest::value(amount);
    if (STV_Value_IsNegative(BE_Split_GetAmount(s))) STV_Value_Negate(v.get());
    BE_Split_SetAmount(s, v.get());
  }
}

// What the transaction dialog was handed.
struct Shown {
  // Plain copies, so a test can still check them after the command has returned and without
  // holding on to the transaction.
  std::string title;
  std::string memo;
  std::string date;
  int splits = 0;
  bool balanced = false;
  // Starts true and is cleared by one split with account id 0. It also stays true when there are
  // no splits at all, so it only means something together with the split count.
  bool everySplitHasAccount = true;
};

// Puts a stub in place of the transaction dialog. Each pass is recorded in shown_, may change the
// transaction through onDialog_, and is answered with accept_. Tests set these members before
// sending a command, then compare the book, the page's row and the announced events.
class BookingTest : public JobPageTest {
protected:
  void SetUp() override {
    JobPageTest::SetUp();
    ffDialogs().editTransaction = [this](FF_App *, FXWindow *, const FXString &title, BE_TRANSACTION *t) {
      Shown s;
      s.title = title.text();
      s.memo = brindortest::text(BE_Transaction_GetMemo(t));
      s.date = brindortest::text(BE_Transaction_GetDate(t));
      // Summing the signed amounts shows the balance: -119.00 plus 119.00 gives zero.
      stv::ValuePtr sum(STV_Value_new());
      for (BE_SPLIT *sp = BE_Transaction_GetFirstSplit(t); sp; sp = BE_Split_List_Next(sp)) {
        s.splits++;
        STV_Value_AddValue(sum.get(), BE_Split_GetAmount(sp));
        if (BE_Split_GetAccountId(sp) == 0) s.everySplitHasAccount = false;
      }
      s.balanced = STV_Value_IsZero(sum.get()) != 0;
      // Recorded before onDialog_ runs, so shown_ holds what the page handed over and not what the
      // callback made of it.
      shown_.push_back(s);
      if (onDialog_) onDialog_(t);
      // Read after onDialog_, so a callback can still decide the answer of the pass it runs in.
      // EditFailures depends on this to cancel its second pass.
      return accept_;
    };
  }

  // The temporary job lives until the end of the full expression, so the id is read before the job
  // is released.
  uint32_t storedTransactionId(uint32_t jobId) { return BE_Job_GetTransactionId(storedJob(jobId).get()); }
  // The returned pointer takes ownership of the transaction read. A failed read is recorded but
  // does not stop the helper, because ASSERT cannot be used in a function that returns a value.
  be::TransactionPtr storedTransaction(uint32_t id) {
    BE_TRANSACTION *t = nullptr;
    EXPECT_EQ(0, BE_Book_ReadTransaction(book_.get(), BE_BOOK_TABLE_TYPE_TRANSACTION, id, &t));
    return be::TransactionPtr(t);
  }
  // Books the job on its side through the menu command.
  void book(bool buys, uint32_t jobId) {
    // The command names no job and works on the current row, so the job has to be picked first.
    pick(buys, jobId);
    command(buys, Page::ID_CREATE_BOOKING_TRANSACTION);
  }
  // A booking cancelled in the dialog: the partner's and the cash account it needs exist
  // afterwards (each made with its opening balance transaction), nothing else is written.
  void makeAccountsFor(bool buys, uint32_t jobId) {
    // Cancels just this one booking. Afterwards accept_ is true whatever it was before, and shown_
    // is emptied so that the next dialog is again shown_[0].
    accept_ = false;
    book(buys, jobId);
    accept_ = true;
    shown_.clear();
  }
  // The splits of the book on the account.
  int splitsOn(uint32_t accountId) {
    // Reads the whole split table and counts the matches, so splits of opening balance
    // transactions on this account would count too.
    be::SplitListPtr splits(BE_Split_List_new());
    EXPECT_EQ(0, BE_Book_ReadSplitList(book_.get(), BE_BOOK_TABLE_TYPE_SPLIT, splits.get()));
    int n = 0;
    for (BE_SPLIT *s = BE_Split_List_First(splits.get()); s; s = BE_Split_List_Next(s))
      if (BE_Split_GetAccountId(s) == accountId) n++;
    return n;
  }

  bool accept_ = true;
  // Empty by default, in which case the dialog stub leaves the transaction as it was handed over.
  std::function<void(BE_TRANSACTION *)> onDialog_;
  // One entry per pass of the dialog, in order. A dialog that comes back after a failure adds a
  // second one.
  std::vector<Shown> shown_;
};

// One kind of booking: the job to create, followed by what the dialog and the balances must show
// for it.
struct BookingCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
  const char *name;
  bool buys;
  int type;
  const char *code;
  const char *memo;
  const char *title;
  const char *expectedMemo;
  // Compared as a whole map, so a balance on an account type not listed here fails the test as
  // well.
  std::map<int, std::string> balances;  // by account type, after the booking
};

class BookingKinds : public BookingTest, public ::testing::WithParamInterface<BookingCase> {};

TEST_P(BookingKinds, BalancedTransactionLinkedToTheJobInOneCommand) {
  const BookingCase &c = GetParam();
  const uint32_t jobId = addJob(c.buys, c.type, "119.00", 0, c.code, c.memo);
  // The accounts and their opening balance transactions must exist before the counts are taken.
  // Otherwise the +1 transaction and +2 splits expected below would include them.
  makeAccountsFor(c.buys, jobId);
  const int transactionsBefore = count(BE_BOOK_TABLE_TYPE_TRANSACTION);
  const int splitsBefore = count(BE_BOOK_TABLE_TYPE_SPLIT);
  // Drops the announcements caused by adding the job and making the accounts, leaving those of the
  // booking.
  events_.clear();
  book(c.buys, jobId);

  // An assertion that stops the test, because shown_[0] is read right after it.
  ASSERT_EQ(1u, shown_.size());
  EXPECT_EQ(c.title, shown_[0].title);
  EXPECT_EQ(c.expectedMemo, shown_[0].memo);
  EXPECT_EQ("20261201", shown_[0].date);
  EXPECT_EQ(2, shown_[0].splits);
  EXPECT_TRUE(shown_[0].balanced);
  EXPECT_TRUE(shown_[0].everySplitHasAccount);

  const uint32_t transactionId = storedTransactionId(jobId);
  // Id 0 means that the job has no transaction, and the next line would have nothing to read.
  ASSERT_NE(0u, transactionId);
  EXPECT_EQ(c.expectedMemo, brindortest::text(BE_Transaction_GetMemo(storedTransaction(transactionId).get())));
  EXPECT_EQ(transactionsBefore + 1, count(BE_BOOK_TABLE_TYPE_TRANSACTION));
  EXPECT_EQ(splitsBefore + 2, count(BE_BOOK_TABLE_TYPE_SPLIT));
  EXPECT_EQ(c.balances, balancesByType());

  // The row shows the booking and stays current; the menu then offers its editing.
  const BE_JOB *row = rowJob(c.buys, jobId);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(transactionId, BE_Job_GetTransactionId(row));
  EXPECT_TRUE(side(c.buys)->getJobTree()->findJobItemById((int)jobId)->getFlags() & FF_JobTreeItem::FLAG_BOOKED_FULL);
  EXPECT_EQ(jobId, BE_Job_GetId(side(c.buys)->getJobTree()->getCurrentJob()));

  // Every table written is announced once the edit is kept.
  EXPECT_EQ((std::vector<std::string>{"rec:tableChanged4", "rec:tableChanged5", "rec:tableChanged30",
                                      "rec:tableChanged10", "rec:tableChanged11"}),
            events_);
}

// Balances are compared as text, so the expected amounts go through valueText to be written in the
// same form.
const std::string k119 = valueText("119.00");
const std::string kMinus119 = valueText("-119.00");

// An invoice and its payment move the partner's account in opposite directions: a received invoice
// puts -119.00 on the payable account and the outgoing payment puts 119.00 there, which together
// give zero. The memos show the order of choice: the job's own memo wins even when there is a code
// ("Paid by card" with P-1), then the kind with the code ("Invoice R-7"), then the kind alone
// ("Invoice").
INSTANTIATE_TEST_SUITE_P(
    Kinds, BookingKinds,
    ::testing::Values(BookingCase{"receivedInvoice",
                                  true,
                                  BE_Job_Type_Invoice,
                                  "R-7",
                                  nullptr,
                                  "Create Transaction for Received Invoice",
                                  "Invoice R-7",
                                  {{BE_AccountType_Payable, kMinus119}, {BE_AccountType_Expense, k119}}},
                      BookingCase{"sentInvoice",
                                  false,
                                  BE_Job_Type_Invoice,
                                  nullptr,
                                  nullptr,
                                  "Create Transaction for Sent Invoice",
                                  "Invoice",
                                  {{BE_AccountType_Receivable, k119}, {BE_AccountType_Income, kMinus119}}},
                      BookingCase{"outgoingPayment",
                                  true,
                                  BE_Job_Type_Payment,
                                  "P-1",
                                  "Paid by card",
                                  "Create Transaction for Outgoing Payment",
                                  "Paid by card",
                                  {{BE_AccountType_Payable, k119}, {BE_AccountType_Cash, kMinus119}}},
                      BookingCase{"incomingPayment",
                                  false,
                                  BE_Job_Type_Payment,
                                  "P-2",
                                  nullptr,
                                  "Create Transaction for Incoming Payment",
                                  "Payment P-2",
                                  {{BE_AccountType_Receivable, kMinus119}, {BE_AccountType_Cash, k119}}}),
    [](const ::testing::TestParamInfo<BookingCase> &info) { return std::string(info.param.name); });

TEST_F(BookingTest, EditingTheBookingMovesTheBalancesByTheDifference) {
  const uint32_t invoiceId = addJob(true, BE_Job_Type_Invoice, "119.00");
  book(true, invoiceId);
  const uint32_t transactionId = storedTransactionId(invoiceId);
  ASSERT_NE(0u, transactionId);
  // Counted after the booking, so an edit that stored a second transaction or further splits would
  // show as a difference.
  const int transactionsBefore = count(BE_BOOK_TABLE_TYPE_TRANSACTION);
  const int splitsBefore = count(BE_BOOK_TABLE_TYPE_SPLIT);

  onDialog_ = [](BE_TRANSACTION *t) { setSplitAmounts(t, "100.00"); };
  events_.clear();
  // No pick before this command: it relies on the invoice still being the current row after the
  // booking.
  command(true, Page::ID_EDIT_BOOKING_TRANSACTION);
  // The first entry comes from creating the booking, the second from editing it.
  ASSERT_EQ(2u, shown_.size());
  EXPECT_EQ("Edit Transaction", shown_[1].title);
  EXPECT_EQ(2, shown_[1].splits);  // the stored splits were shown
  EXPECT_EQ(transactionId, storedTransactionId(invoiceId));
  EXPECT_EQ(transactionsBefore, count(BE_BOOK_TABLE_TYPE_TRANSACTION));
  EXPECT_EQ(splitsBefore, count(BE_BOOK_TABLE_TYPE_SPLIT));
  // The balances must move by 19.00 each, from -119.00 to -100.00 and from 119.00 to 100.00.
  // Adding the edited splits on top of the old ones would give -219.00 and 219.00.
  EXPECT_EQ((std::map<int, std::string>{{BE_AccountType_Payable, valueText("-100.00")},
                                        {BE_AccountType_Expense, valueText("100.00")}}),
            balancesByType());
  // The same list as for a new booking but without tableChanged11. The vectors are compared
  // element by element, so the order counts too.
  EXPECT_EQ(
      (std::vector<std::string>{"rec:tableChanged4", "rec:tableChanged5", "rec:tableChanged30", "rec:tableChanged10"}),
      events_);
  EXPECT_EQ(invoiceId, BE_Job_GetId(side(true)->getJobTree()->getCurrentJob()));
}

// The accounts a booking makes hold the book's currency, so that the branches above them sum
// them; folders an older release stored without a currency sum them as well.
class BranchBalances : public BookingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BranchBalances, HoldTheAccountsBookingsMake) {
  const bool olderBook = GetParam();
  const uint32_t assets = addAccount(BE_AccountType_Asset, "Assets");
  addAccountWith({.name = "Giro", .type = BE_AccountType_Bank, .parent = assets, .commodity = eur_});
  // The older book brings its own folders without a commodity. In the new book only the asset
  // folder and the bank account exist here, so the other folders looked up below must come from
  // the bookings.
  if (olderBook) {
    addAccountWith({.name = "Receivable", .type = BE_AccountType_Receivable, .parent = assets});
    const uint32_t liability = addAccountWith({.name = "Liability", .type = BE_AccountType_Liability});
    addAccountWith({.name = "Payable", .type = BE_AccountType_Payable, .parent = liability});
  }
  // A sale of 68.50 and a purchase of 48.50: different amounts, so that a sum landing in the wrong
  // branch is noticed.
  book(false, addJob(false, BE_Job_Type_Invoice, "68.50"));
  book(true, addJob(true, BE_Job_Type_Invoice, "48.50"));

  be::AccountTreePtr tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book_.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  // The accounts' own balances must be in the tree before the branch sums are calculated from
  // them.
  ASSERT_EQ(0, BE_Book_ReadAccountTreeBalances(book_.get(), tree.get()));
  BE_Account_Tree_CalcBranchBalances(tree.get());
  // Finds the first account of the type that belongs to no partner, which is the folder and not a
  // partner's account below it. The text returned when there is none makes the comparison fail
  // with a readable message.
  auto branchOf = [&](int type) {
    for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree.get()); a; a = BE_Account_Tree_GetBelow(a))
      if (BE_Account_GetType(a) == type && BE_Account_GetPartnerId(a) == 0)
        return brindortest::text(BE_AccountBalance_GetValue(BE_Account_GetBranchBalance(a)));
    return std::string("(no account)");
  };
  EXPECT_EQ(valueText("68.50"), branchOf(BE_AccountType_Receivable));
  // The bank account below the assets has no booking, so the branch holds just the receivable
  // amount.
  EXPECT_EQ(valueText("68.50"), branchOf(BE_AccountType_Asset));
  EXPECT_EQ(valueText("-48.50"), branchOf(BE_AccountType_Payable));
  EXPECT_EQ(valueText("-48.50"), branchOf(BE_AccountType_Liability));
  // Checked for the new book only, since the older one has folders deliberately stored without a
  // commodity.
  if (!olderBook) {
    for (BE_ACCOUNT *a = BE_Account_Tree_GetFirst(tree.get()); a; a = BE_Account_Tree_GetBelow(a))
      EXPECT_EQ(eur_, BE_Account_GetPrimaryCommodityId(a)) << BE_Account_GetName(a);
  }
}

INSTANTIATE_TEST_SUITE_P(Books, BranchBalances, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "older" : "new"; });

TEST_F(BookingTest, CancelledBookingStoresNothing) {
  const uint32_t invoiceId = addJob(false, BE_Job_Type_Invoice, "50");
  accept_ = false;
  book(false, invoiceId);
  // The dialog did open, so the empty results below come from the cancel and not from a command
  // that never ran.
  EXPECT_EQ(1u, shown_.size());
  EXPECT_EQ(0u, storedTransactionId(invoiceId));
  // Checks the income account instead of the number of transactions, because a cancelled booking
  // may still leave new accounts with their opening balance transactions.
  EXPECT_EQ(0, splitsOn(incomeAccount_));
  EXPECT_TRUE(balancesByType().empty());
}

// Commands on a row they do not apply to: the menu does not offer them; sent all the same,
// a box, no dialog, nothing written.
TEST_F(BookingTest, WrongRowsAreRefusedWithABox) {
  const uint32_t orderId = addJob(true, BE_Job_Type_Order, "10");
  const uint32_t paymentId = addJob(true, BE_Job_Type_Payment, "10");
  const uint32_t invoiceId = addJob(true, BE_Job_Type_Invoice, "10");
  bool transferShown = false;
  // Answers with true, so a transfer dialog opened by mistake would go on to store a transfer and
  // be caught by the count at the end as well.
  ffDialogs().editTransfer = [&](FF_App *, int, FXWindow *, const FXString &, BE_STATEMENT *, FXuint) {
    transferShown = true;
    return true;
  };
  const struct {
    uint32_t jobId;
    FXSelector command;
    const char *title;
    const char *text;
  } cases[] = {
      {orderId, Page::ID_CREATE_BOOKING_TRANSACTION, "Selection Error", "Please select an invoice or a payment"},
      {orderId, Page::ID_EDIT_BOOKING_TRANSACTION, "Selection Error", "Please select an invoice or a payment"},
      {invoiceId, Page::ID_EDIT_BOOKING_TRANSACTION, "Internal Error", "No transaction stored for this job."},
      {paymentId, Page::ID_CREATE_TRANSFER, "Not an Invoice", "Please select an invoice to create a transfer for."},
  };
  for (const auto &c : cases) {
    // Created anew for each case, so that exactly one box is expected every time.
    foxtest::MessageBoxes boxes;
    pick(true, c.jobId);
    EXPECT_FALSE(command(true, c.command)) << c.title;  // the menu does not offer it on this row
    // Sent past the menu, to reach the check in the command's own handler.
    sendCommand(true, c.command);
    ASSERT_EQ(1u, boxes.boxes().size()) << c.title;
    EXPECT_EQ(c.title, boxes.boxes()[0].title);
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find(c.text)) << boxes.boxes()[0].text;
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(transferShown);
  EXPECT_EQ(0, splitsOn(expenseAccount_));
  EXPECT_EQ(0, count(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED));
}

TEST_F(BookingTest, PlannedTransferPaysAReceivedInvoice) {
  const uint32_t invoiceId = addJob(true, BE_Job_Type_Invoice, "119.00", 0, "R-9", "Office chairs");
  // Filled by the stub and overwritten on each pass, which lets the second invoice below reuse it.
  struct {
    std::string title, value, currency, purpose;
    uint32_t partnerId = 0;
    int textKey = 0;
    FXuint opts = 0;
  } handed;
  ffDialogs().editTransfer = [&](FF_App *, int, FXWindow *, const FXString &title, BE_STATEMENT *st, FXuint opts) {
    handed.title = title.text();
    handed.value = brindortest::text(BE_Statement_GetValue(st));
    handed.currency = brindortest::text(BE_Statement_GetCurrency(st));
    handed.purpose = brindortest::text(BE_Statement_GetPurpose(st));
    handed.partnerId = BE_Statement_GetPartnerId(st);
    handed.textKey = BE_Statement_GetTextKey(st);
    handed.opts = opts;
    // Changed inside the dialog, and looked for in the stored transfer below to prove that the
    // edited statement is the one written.
    BE_Statement_SetRemoteName(st, "Miller Ltd");  // what the user typed
    return true;
  };
  // Picked before the events are cleared, so that nothing announced by the selection is counted as
  // coming from the transfer.
  pick(true, invoiceId);
  events_.clear();
  command(true, Page::ID_CREATE_TRANSFER);

  EXPECT_EQ("Create Bank Transfer", handed.title);
  EXPECT_EQ(valueText("119.00"), handed.value);  // the open sum
  EXPECT_EQ("EUR", handed.currency);
  EXPECT_EQ("Office chairs", handed.purpose);  // no purpose: the memo
  EXPECT_EQ(partner_, handed.partnerId);
  EXPECT_EQ(51, handed.textKey);
  EXPECT_EQ(DECOR_ALL | FF_EDITTRANSFER_LOAD_TEMPLATE | FF_EDITTRANSFER_SAVE_TEMPLATE, handed.opts);

  be::StatementListPtr planned(BE_Statement_List_new());
  ASSERT_EQ(0,
            BE_Book_QueryStatementList(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, 0, nullptr, planned.get()));
  // Stops the test unless there is exactly one transfer, so the first entry read next exists.
  ASSERT_EQ(1u, BE_Statement_List_GetCount(planned.get()));
  EXPECT_STREQ("Miller Ltd", BE_Statement_GetRemoteName(BE_Statement_List_First(planned.get())));
  EXPECT_EQ(std::vector<std::string>{"rec:tableChanged18"}, events_);

  // An invoice without purpose and memo: its number tells the payee what is paid.
  const uint32_t bare = addJob(true, BE_Job_Type_Invoice, "50.00", 0, "R-10");
  pick(true, bare);
  command(true, Page::ID_CREATE_TRANSFER);
  // The last step of the fallback. The first invoice had the code R-9 too, but its memo came
  // before it.
  EXPECT_EQ("R-10", handed.purpose);
}

// A failure injected into each edit: the book keeps nothing of it, the user sees
// "Database Error" with the failed step, the dialog comes back with what was typed (the user
// then cancels it), and the row shows the book's state.
struct FailureCase {
  const char *name;
  FXSelector command;
  // Editing needs a booking that is already linked to the job, while creating one starts without a
  // link.
  bool bookedBefore;
  int refusedTable;  // a trigger refuses this table's operation; 0: the book is held in an edit
  // The SQL operation the trigger refuses. It stays empty and unused when refusedTable is 0.
  const char *operation;
  // Part of the box's text that names the failed step. It is searched for, so the box may say
  // more.
  const char *step;
};

class EditFailures : public BookingTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EditFailures, LeaveTheBookAsItWas) {
  const FailureCase &c = GetParam();
  const uint32_t invoiceId = addJob(true, BE_Job_Type_Invoice, "119.00");
  // Both ways leave the needed accounts in place, so that the counts taken below cannot change
  // because accounts are made during the failing command.
  if (c.bookedBefore)
    book(true, invoiceId);
  else
    makeAccountsFor(true, invoiceId);
  pick(true, invoiceId);
  // Set up only after the preparation, whose own writes to the same tables have to succeed.
  if (c.refusedTable != 0) refuseWrites(c.refusedTable, c.operation);

  bool held = false;
  std::vector<std::string> amountsShown;  // the first split's amount, in each pass
  // The first pass types 100.00 and accepts, which leads into the failure. The second records what
  // the returning dialog shows and cancels, which ends the retry.
  onDialog_ = [&](BE_TRANSACTION *t) {
    amountsShown.push_back(brindortest::text(BE_Split_GetAmount(BE_Transaction_GetFirstSplit(t))));
    if (amountsShown.size() > 1) {
      accept_ = false;  // shown again after the box: the user cancels
      return;
    }
    setSplitAmounts(t, "100.00");
    // The edit is opened while the dialog is up, so the page finds the book held when it tries to
    // store. held is set only if this succeeded, so that only an edit really begun is ended later.
    if (c.refusedTable == 0) held = BE_Book_BeginEdit(book_.get(), 0) == 0;
  };
  int transferPasses = 0;
  ffDialogs().editTransfer = [&](FF_App *, int, FXWindow *, const FXString &, BE_STATEMENT *, FXuint) {
    // The same two passes for the transfer dialog: accepted the first time, cancelled the second.
    return ++transferPasses == 1;
  };

  // The state to return to, taken before the command: link 0 for a job not yet booked, the
  // existing transaction's id for the edit cases.
  const uint32_t linkBefore = storedTransactionId(invoiceId);
  const int transactionsBefore = count(BE_BOOK_TABLE_TYPE_TRANSACTION);
  const int splitsBefore = count(BE_BOOK_TABLE_TYPE_SPLIT);
  const std::map<int, std::string> balancesBefore = balancesByType();
  foxtest::MessageBoxes boxes;
  command(true, c.command);
  // The test's own edit must be ended before the book is read again. It is aborted, so it adds
  // nothing to the comparison.
  if (held) {
    ASSERT_EQ(0, BE_Book_EndEdit(book_.get(), BE_BOOK_FLAGS_ABORT));
  }

  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find(c.step)) << boxes.boxes()[0].text;
  if (c.command == Page::ID_CREATE_TRANSFER) {
    EXPECT_EQ(2, transferPasses);
  } else {
    // Entry 0 is the amount before typing and entry 1 the one shown after the box. Getting 119.00
    // there would mean that the user's input was lost.
    ASSERT_EQ(2u, amountsShown.size());
    // The typed amount shown again (with the split's sign).
    EXPECT_TRUE(amountsShown[1] == valueText("100.00") || amountsShown[1] == valueText("-100.00")) << amountsShown[1];
  }
  // For an edit case this also proves that the old link was not cleared, and not only that no new
  // one appeared.
  EXPECT_EQ(linkBefore, storedTransactionId(invoiceId));
  EXPECT_EQ(transactionsBefore, count(BE_BOOK_TABLE_TYPE_TRANSACTION));
  EXPECT_EQ(splitsBefore, count(BE_BOOK_TABLE_TYPE_SPLIT));
  EXPECT_EQ(balancesBefore, balancesByType());
  EXPECT_EQ(0, count(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED));
  // No row keeps a link the book refused (a later "Edit Job" would write it back).
  const BE_JOB *row = rowJob(true, invoiceId);
  ASSERT_NE(nullptr, row);
  // Checks the copy in the page's tree, which is separate from the stored job compared above.
  EXPECT_EQ(linkBefore, BE_Job_GetTransactionId(row));
}

// The expected step is not always named after the refused table: refused splits and refused
// balances both surface as "Could not store transaction", because they are written while the
// transaction is stored.
INSTANTIATE_TEST_SUITE_P(
    Edits, EditFailures,
    ::testing::Values(FailureCase{"bookingWhileTheBookIsHeld", Page::ID_CREATE_BOOKING_TRANSACTION, false, 0, "",
                                  "Could not lock database"},
                      FailureCase{"bookingWithRefusedSplits", Page::ID_CREATE_BOOKING_TRANSACTION, false,
                                  BE_BOOK_TABLE_TYPE_SPLIT, "INSERT", "Could not store transaction"},
                      FailureCase{"bookingWithRefusedJobWrite", Page::ID_CREATE_BOOKING_TRANSACTION, false,
                                  BE_BOOK_TABLE_TYPE_JOB, "UPDATE", "Could not store job"},
                      FailureCase{"editWithRefusedBalances", Page::ID_EDIT_BOOKING_TRANSACTION, true,
                                  BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, "UPDATE", "Could not store transaction"},
                      FailureCase{"editWhileTheBookIsHeld", Page::ID_EDIT_BOOKING_TRANSACTION, true, 0, "",
                                  "Could not lock database"},
                      FailureCase{"transferWithRefusedTable", Page::ID_CREATE_TRANSFER, false,
                                  BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, "INSERT", "Could not add transfer"}),
    [](const ::testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

}  // namespace
