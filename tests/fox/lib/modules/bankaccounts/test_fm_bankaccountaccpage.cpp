// The bank account overview: the online update queues a transactions and a balance request
// per selected linked account (none twice, with the first date from the latest statement
// or the date picker), the flags column marks accounts with waiting jobs, the tree keeps
// its current account over reloads, and the commands that add, edit and import bank
// accounts go through the dialog entries.
#include "bankaccounts_fixture.h"

#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <editors/ff_dateedit.h>
#include <velkano/date.h>
#include <zentavo/transaction.h>

namespace {

using bankaccountstest::BankAccountsTest;

// One queued job, as the tests compare them.
struct Job {
  int command;
  uint32_t account;
  std::string firstDate;  // YYYYMMDD, empty when none
  // All three fields count, so comparing two vectors of jobs checks commands, accounts, first
  // dates and the order of the queue at once.
  bool operator==(const Job &o) const {
    return command == o.command && account == o.account && firstDate == o.firstDate;
  }
};

// googletest finds this operator by argument-dependent lookup and uses it to print both job lists
// when a comparison fails.
std::ostream &operator<<(std::ostream &os, const Job &j) {
  return os << "{" << j.command << ", " << j.account << ", \"" << j.firstDate << "\"}";
}

// Gives the form that Job::firstDate uses, padded with zeros: FXDate(2026, 1, 5) becomes
// "20260105", which fits the buffer with its terminator.
std::string dateText(const FXDate &d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year(), d.month(), d.day());
  return buf;
}

class OverviewTest : public BankAccountsTest {
protected:
  // Copies the application's outbox into plain values in list order, so a result stays usable
  // after the outbox is changed or cleared.
  std::vector<Job> outbox() const {
    std::vector<Job> jobs;
    for (ZV_TRANSACTION *j = ZV_Transaction_List_First(foxtest::app()->getOutbox()); j;
         j = ZV_Transaction_List_Next(j)) {
      std::string first;
      // A job without a first date gives a null pointer here; its text then stays empty, which is
      // what "" means in the expected lists.
      if (const VELK_DATE *d = ZV_Transaction_GetFirstDate(j)) {
        FXDate fx;
        FF_DateEdit::velkDateToFxDate(d, fx);
        first = dateText(fx);
      }
      jobs.push_back({ZV_Transaction_GetCommand(j), ZV_Transaction_GetUniqueAccountId(j), first});
    }
    return jobs;
  }
  // The page's "Online Update" button, or the entry with date of the right-click menu.
  void onlineUpdate(bool withDate = false) {
    // The menu is opened by a right click on the current row, so select() has to run first; the
    // row it clicks last is the current one.
    if (withDate)
      chooseInOverview("Online Update (with date)");
    else
      usersteps::press(overview(), FM_BankAccountAccPage::ID_ONLINE_UPDATE);
  }
  // Looks the row up by id on each call, so that no item pointer is kept across a reload of the
  // tree.
  int shownFlags(uint32_t bankAccount) const {
    return tree()->getItemFlags(tree()->findBankAccountItemById((int)bankAccount));
  }
  static constexpr int kTransactions = ZV_Transaction_CommandGetTransactions;
  static constexpr int kBalance = ZV_Transaction_CommandGetBalance;
};

TEST_F(OverviewTest, OnlineUpdateQueuesTwoJobsPerLinkedAccountOnce) {
  // A banking id of 0 means that no online account is linked, so this account must get neither
  // jobs nor a mark.
  const uint32_t unlinked = addBankAccount("Cash Box", "999", nullptr, 0);
  // addBankAccount() writes to the book without a broadcast; the tree needs this signal to show
  // the new row before select() clicks it.
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  select({bankAccountId, unlinked});
  onlineUpdate();
  // No statement yet: the bank decides where the download starts.
  EXPECT_EQ((std::vector<Job>{{kTransactions, accountSpecId, ""}, {kBalance, accountSpecId, ""}}), outbox());
  // The update also clears the selection, which is why the account is selected again before the
  // second update.
  EXPECT_EQ(nullptr, tree()->getFirstSelectedBankAccount());
  EXPECT_EQ(FM_BankAccountAccPage::FLAG_DOWNLOAD_QUEUED, shownFlags(bankAccountId));
  EXPECT_EQ(0, shownFlags(unlinked));

  // Again before sending: nothing is added.
  select({bankAccountId});
  onlineUpdate();
  EXPECT_EQ(2u, outbox().size());

  // Once the jobs are on their way, the mark goes.
  for (ZV_TRANSACTION *j = ZV_Transaction_List_First(foxtest::app()->getOutbox()); j; j = ZV_Transaction_List_Next(j))
    ZV_Transaction_SetStatus(j, ZV_Transaction_StatusEnqueued);
  // Setting the status on the jobs directly notifies nobody; the signal makes the overview work
  // out its flags again, and enqueued jobs no longer count.
  foxtest::app()->signalOutboxChanged();
  EXPECT_EQ(0, shownFlags(bankAccountId));
}

TEST_F(OverviewTest, TheDownloadStartsAtTheLatestStatementButNeverInTheFuture) {
  // The second bank account needs an online account of its own, as the jobs are told apart by the
  // online account's id.
  const uint32_t secondSpec = addOnlineAccount("555");
  const uint32_t future = addBankAccount("Future", "555", nullptr, secondSpec);
  addStatement(bankAccountId, "20260301", "5", "old");
  // Two dated statements on one account show that the later one decides: of 20260301 and 20260514
  // the download takes 20260514.
  addStatement(bankAccountId, "20260514", "5", "latest");
  // A latest statement in the year 2999 would give a start date ahead of today, so today is
  // expected in its place.
  addStatement(future, "29990101", "5", "dated ahead");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  select({bankAccountId, future});
  onlineUpdate();
  const std::string today = dateText(FF_DateEdit::currentDate());
  // The jobs come account by account in the order of the rows, the transactions request first; the
  // balance request carries no first date even where statements exist.
  EXPECT_EQ((std::vector<Job>{{kTransactions, accountSpecId, "20260514"},
                              {kBalance, accountSpecId, ""},
                              {kTransactions, secondSpec, today},
                              {kBalance, secondSpec, ""}}),
            outbox());
}

// "Online Update (with date)": the picked date within 1900-01-01 .. 2500-12-30 is the first
// date; "No date" (1800-01-01) and any other date leave the bank to decide.
TEST_F(OverviewTest, ThePickedStartDateIsTakenWhenItIsAUsableDate) {
  // The cases probe the edges: 1900-01-01 is the first date accepted, 2500-12-31 lies one day past
  // the last, and 1850-06-01 is too early without being the "No date" value.
  const struct {
    FXDate picked;
    const char *expected;
  } cases[] = {{FXDate(2026, 1, 5), "20260105"},
               {FXDate(1900, 1, 1), "19000101"},
               {FXDate(1800, 1, 1), ""},
               {FXDate(1850, 6, 1), ""},
               {FXDate(2500, 12, 31), ""}};
  // With this statement stored, an empty expected date also shows that a rejected pick does not
  // fall back to the latest statement.
  addStatement(bankAccountId, "20260514", "5", "latest");
  for (const auto &c : cases) {
    // Jobs left from the previous round would still be waiting, and the update adds none twice, so
    // the new date would never show up.
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    FF_DialogEntriesScope scope;
    FXDate offeredLast;
    // Takes the place of the date picker: it notes the last date offered, hands back the date of
    // the case and answers as if Ok was pressed.
    ffDialogs().pickStartDate = [&](FXWindow *, const FXString &, const FXDate &, const FXDate &last, int,
                                    FXDate *result) {
      offeredLast = last;
      *result = c.picked;
      return true;
    };
    foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
    select({bankAccountId});
    onlineUpdate(true);
    EXPECT_EQ((std::vector<Job>{{kTransactions, accountSpecId, c.expected}, {kBalance, accountSpecId, ""}}), outbox())
        << c.expected;
    // The picker is offered the latest statement's date, whichever date is then picked.
    EXPECT_EQ("20260514", dateText(offeredLast));
  }
}

TEST_F(OverviewTest, CancellingThePickerEndsTheUpdateKeepingEarlierJobs) {
  // Three linked accounts are needed: one that is accepted, one that is cancelled, and one after
  // it that must not be asked about.
  const uint32_t spec2 = addOnlineAccount("555");
  const uint32_t spec3 = addOnlineAccount("666");
  const uint32_t second = addBankAccount("Second", "555", nullptr, spec2);
  const uint32_t third = addBankAccount("Third", "666", nullptr, spec3);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  FF_DialogEntriesScope scope;
  int asked = 0;
  ffDialogs().pickStartDate = [&](FXWindow *, const FXString &, const FXDate &, const FXDate &, int, FXDate *result) {
    *result = FXDate(1800, 1, 1);
    // The first call counts to 1 and accepts; the second counts to 2 and cancels.
    return ++asked < 2;
  };
  select({bankAccountId, second, third});
  onlineUpdate(true);
  // A count of 2 shows that the cancel ended the whole update, as going on to the third account
  // would have made it 3.
  EXPECT_EQ(2, asked);
  EXPECT_EQ((std::vector<Job>{{kTransactions, accountSpecId, ""}, {kBalance, accountSpecId, ""}}), outbox());
  // The outbox change was signalled: the first account is marked.
  EXPECT_EQ(FM_BankAccountAccPage::FLAG_DOWNLOAD_QUEUED, shownFlags(bankAccountId));
}

// The marks of waiting jobs by command and status; internal transfers of both commands
// count as transfers.
// Until the user's widths are stored, the headers show their whole texts, also on the page
// of a book without bank accounts.
TEST_F(OverviewTest, AnEmptyBooksHeadersShowTheirWholeTexts) {
  be::BankAccountListPtr accounts(BE_Book_ReadBankAccountsWithBalances(
      book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, BE_BOOK_TABLE_TYPE_BOOKEDBALANCE, BE_BOOK_TABLE_TYPE_NOTEDBALANCE));
  ASSERT_NE(nullptr, accounts);
  // Each pass takes the first entry, deletes it from the book and takes it off the list before
  // freeing it; otherwise the list's holder would free it a second time.
  while (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts.get())) {
    ASSERT_EQ(0, BE_Book_DeleteBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba, 1));
    BE_BankAccount_List_Del(ba);
    BE_BankAccount_free(ba);
  }
  FXHeader *header = tree()->getHeader();
  // The page shown as after opening a book: the columns fit when it is laid out.
  foxtest::moduleManager()->show();
  window_->layout();
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  guitest::flush();
  // Makes sure that the reload has emptied the tree, so the widths below are those of a page
  // without bank accounts.
  ASSERT_EQ(nullptr, tree()->findBankAccountItemById((int)bankAccountId));
  for (FXint i = 0; i < tree()->getNumHeaders(); i++)
    EXPECT_GE(tree()->getHeaderSize(i), header->getItem(i)->getWidth(header)) << header->getItemText(i).text();
}

// outboxFlags() needs only a job list and an account id, so this test runs without the fixture's
// window and book.
TEST(OutboxFlagsTest, MarksByCommandAndStatus) {
  const struct {
    // Flag 2 stands for waiting balance or transactions requests, 1 for waiting transfers; a
    // status of None or Unknown counts as waiting, Enqueued and Accepted do not.
    int command, status, flags;
  } cases[] = {
      {ZV_Transaction_CommandGetBalance, ZV_Transaction_StatusNone, 2},
      {ZV_Transaction_CommandGetTransactions, ZV_Transaction_StatusUnknown, 2},
      {ZV_Transaction_CommandGetTransactions, ZV_Transaction_StatusEnqueued, 0},
      {ZV_Transaction_CommandSepaTransfer, ZV_Transaction_StatusNone, 1},
      {ZV_Transaction_CommandTransfer, ZV_Transaction_StatusNone, 1},
      {ZV_Transaction_CommandInternalTransfer, ZV_Transaction_StatusNone, 1},
      {ZV_Transaction_CommandSepaInternalTransfer, ZV_Transaction_StatusNone, 1},
      {ZV_Transaction_CommandSepaInternalTransfer, ZV_Transaction_StatusAccepted, 0},
      {514, ZV_Transaction_StatusNone, 1},
      {515, ZV_Transaction_StatusNone, 0},
  };
  for (const auto &c : cases) {
    // Each case gets a list of its own, since a job of an earlier case would add its flag to the
    // result.
    zv::TransactionListPtr outbox(ZV_Transaction_List_new());
    ZV_TRANSACTION *job = ZV_Transaction_new();
    ZV_Transaction_SetCommand(job, c.command);
    ZV_Transaction_SetStatus(job, c.status);
    ZV_Transaction_SetUniqueAccountId(job, 7);
    ZV_Transaction_List_Add(outbox.get(), job);
    EXPECT_EQ(c.flags, FM_BankAccountAccPage::outboxFlags(outbox.get(), 7)) << c.command << "/" << c.status;
    // The same list asked for account 8 must give 0, as its only job belongs to account 7.
    EXPECT_EQ(0, FM_BankAccountAccPage::outboxFlags(outbox.get(), 8));
  }
}

TEST_F(OverviewTest, AddedAccountIsStoredAndTheCurrentAccountStaysSelected) {
  // Makes the fixture's account the current one, which the reload after the add has to preserve.
  select({bankAccountId});
  FF_DialogEntriesScope scope;
  FXString title;
  // Stands in for the edit dialog: it fills in the name and returns true for Ok, so the command
  // goes on to store the account.
  ffDialogs().editBankAccount = [&](FF_App *, FXWindow *, const FXString &t, FXuint, BE_BANKACCOUNT *ba) {
    title = t;
    BE_BankAccount_SetAccountName(ba, "Holiday");
    return true;
  };
  chooseInOverview("Add Account");
  EXPECT_EQ(FXString("Add Bank Account"), title);
  be::BankAccountListPtr stored(BE_BankAccount_List_new());
  ASSERT_EQ(0, BE_Book_ReadBankAccountList(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, stored.get()));
  EXPECT_EQ(2u, BE_BankAccount_List_GetCount(stored.get()));
  // The book started with one bank account, so the second entry of the list is the added one; it
  // must have its row in the tree already.
  EXPECT_NE(nullptr, tree()->findBankAccountItemById(
                         (int)BE_BankAccount_GetId(BE_BankAccount_List_Next(BE_BankAccount_List_First(stored.get())))));
  const BE_BANKACCOUNT *current = tree()->getCurrentBankAccount();
  ASSERT_NE(nullptr, current);
  EXPECT_EQ(bankAccountId, BE_BankAccount_GetId(current));
  EXPECT_TRUE(tree()->findBankAccountItemById((int)bankAccountId)->isSelected());
}

TEST_F(OverviewTest, ImportOffersOnlyOnlineAccountsNotYetLinked) {
  // The fixture's own online account is linked to a bank account, so this new one is the only one
  // left to offer.
  const uint32_t spare = addOnlineAccount("777");
  FF_DialogEntriesScope scope;
  std::vector<uint32_t> offered;
  ffDialogs().selectZvAccounts = [&](FF_App *, FXWindow *, const FXString &, const FXString &,
                                     const ZV_ACCOUNTSPEC_LIST *specs) -> BE_BANKACCOUNT_LIST * {
    // Cleared on every call, so the list shows what the latest call was offered; the check at the
    // end relies on this too.
    offered.clear();
    for (ZV_ACCOUNTSPEC *s = ZV_AccountSpec_List_First(specs); s; s = ZV_AccountSpec_List_Next(s))
      offered.push_back(ZV_AccountSpec_GetUniqueId(s));
    BE_BANKACCOUNT_LIST *chosen = BE_BankAccount_List_new();
    BE_BANKACCOUNT *ba = BE_BankAccount_new();
    BE_BankAccount_SetAccountNumber(ba, "777");
    // Links the imported account to the spare online account, which leaves nothing to offer when
    // the command is chosen again.
    BE_BankAccount_SetBankingId(ba, spare);
    // This list function takes the element first and the list second, the reverse of
    // ZV_Transaction_List_Add.
    BE_BankAccount_List_Add(ba, chosen);
    return chosen;
  };
  chooseInOverview("Import Online Accounts");
  EXPECT_EQ(std::vector<uint32_t>{spare}, offered);
  be::BankAccountListPtr stored(BE_BankAccount_List_new());
  ASSERT_EQ(0, BE_Book_ReadBankAccountList(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, stored.get()));
  EXPECT_EQ(2u, BE_BankAccount_List_GetCount(stored.get()));

  // Every online account linked: the command does nothing.
  offered = {12345};
  chooseInOverview("Import Online Accounts");
  // The marker 12345 would have been cleared had the selection dialog been called; finding it
  // intact proves that it was not.
  EXPECT_EQ(std::vector<uint32_t>{12345}, offered);
}

TEST_F(OverviewTest, AssignedOnlineAccountIsStored) {
  const uint32_t spare = addOnlineAccount("777");
  const uint32_t cash = addBankAccount("Cash Box", "999", nullptr, 0);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKACCOUNT);
  select({cash});
  FF_DialogEntriesScope scope;
  ffDialogs().selectZvAccount = [&](FF_App *, FXWindow *, const FXString &, uint32_t *id) {
    // The id works both ways: it comes in as the account's present link, 0 for none, and goes out
    // as the user's choice.
    EXPECT_EQ(0u, *id);
    *id = spare;
    return true;
  };
  chooseInOverview("Assign Online Account");
  BE_BANKACCOUNT *read = nullptr;
  // Reads the account from the book again, so the check sees what was stored and not merely what
  // the tree holds.
  ASSERT_EQ(0, BE_Book_ReadBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, cash, &read));
  be::BankAccountPtr stored(read);
  EXPECT_EQ(spare, BE_BankAccount_GetBankingId(stored.get()));
}

}  // namespace
