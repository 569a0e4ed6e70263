// The transfers module against the scripted test bank: new, repeated and planned transfers
// go through the transfer dialog (a stub that fills it as a user would), are stored and
// queued, and the outbox sends them; the sent-transfer page groups, deletes and changes
// statuses; the planned page colours and executes; the standing-order page queues requests,
// a new order as a SEPA order unless the bank offers only the domestic one, and stores the
// order the bank reports back.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <dialogs/ff_builtindialogs.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_statement.h>
#include <flows/ff_gui.h>
#include <flows/ff_outbox.h>
#include <modules/ff_modulemanager.h>
#include <modules/outbox/fm_outbox.h>
#include <modules/transfers/fm_transferpage.h>
#include <modules/transfers/fm_transferplannedpage.h>
#include <modules/transfers/fm_transfers.h>
#include <modules/transfers/fm_transferstmpage.h>
#include <modules/transfers/fm_transferstopage.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <views/ff_transfertree.h>
#include <zentavo/accountspec.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>
#include <zentavo/value.h>

#include <app/ff_dialogentries.h>
#include <dialogs/transfers/ff_edittransfer.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_recurrenceedit.h>
#include <editors/ff_transferedit.h>
#include <engine/lib/book/be_recurrence.h>
#include <widgora/theme.h>

#include "../../dialogs/user_steps.h"
#include "../page_user_steps.h"
#include "user_actions.h"
#include "first_announcement.h"
#include "foxbank.h"
#include "session_answers.h"
#include "testsupport.h"

namespace {

// What the transfer dialog stub saw on one call.
struct DialogCall {
  std::string entry;
  std::string title;
  int mode;
  FXuint opts;
  std::string date;
};

class TransfersTest : public foxtest::BankSessionTest {
protected:
  void SetUp() override {
    BankSessionTest::SetUp();
    FF_DialogEntries &d = ffDialogs();
    d.editTransfer = stub("editTransfer");
    d.editInternalTransfer = stub("editInternalTransfer");
    d.editSepaTransfer = stub("editSepaTransfer");
    d.editNewStandingOrder = stub("editNewStandingOrder");
    d.editStandingOrder = stub("editStandingOrder");
    d.editNewSepaStandingOrder = stub("editNewSepaStandingOrder");
    d.editSepaStandingOrder = stub("editSepaStandingOrder");
  }
  void addModules(FF_ModuleManager *mm) override {
    module_ = new FM_Transfers(mm);
    mm->addModule(module_);
    outbox_ = new FM_Outbox(mm);
    mm->addModule(outbox_);
  }

  // A transfer dialog that records its call and, when accept is set, fills the form as the
  // user would: the book's bank account, a payee, the amount and a purpose.
  FF_EditTransferEntry stub(const char *entry) {
    return [this, entry](FF_App *, int mode, FXWindow *, const FXString &title, BE_STATEMENT *st, FXuint opts) {
      calls_.push_back({entry, title.text(), mode, opts, brindortest::text(BE_Statement_GetDate(st))});
      if (!accept_) return false;
      BE_Statement_SetBankAccountId(st, bankAccountId);
      BE_Statement_SetLocalIban(st, "DE45120300001234567890");
      BE_Statement_SetRemoteName(st, "Home Rentals");
      BE_Statement_SetRemoteIban(st, "DE12500105170648489890");
      BE_Statement_SetPurpose(st, purpose_.c_str());
      BE_Statement_SetValue(st, brindortest::value(amount_.c_str()).get());
      BE_Statement_SetCurrency(st, "EUR");
      return true;
    };
  }

  FM_TransferPage *book() { return module_->getPage(); }
  // Shows the tab (which activates and reloads its page).
  void showTab(int tab) {
    foxtest::moduleManager()->selectModule(FF_MODULE_ID_TRANSFERS);
    book()->setCurrentPage(book()->getPageAt(tab));
    foxtest::app()->signalTableChanged(0);
    guitest::flush();
  }
  FM_TransferStmPage *sentPage() { return book()->getTransferPage(); }
  FM_TransferPlannedPage *plannedPage() { return book()->getPlannedPage(); }
  FM_TransferStoPage *stoPage() { return book()->getStandingOrderPage(); }

  std::vector<ZV_TRANSACTION *> jobs() {
    std::vector<ZV_TRANSACTION *> out;
    for (ZV_TRANSACTION *t = ZV_Transaction_List_First(foxtest::app()->getOutbox()); t; t = ZV_Transaction_List_Next(t))
      out.push_back(t);
    return out;
  }
  // The statements of a table, in book order.
  std::vector<be::StatementPtr> stored(int tableType) {
    be::StatementListPtr list(BE_Statement_List_new());
    EXPECT_EQ(0, BE_Book_ReadStatementList(book_.get(), tableType, list.get()));
    std::vector<be::StatementPtr> out;
    while (BE_STATEMENT *st = BE_Statement_List_First(list.get())) {
      BE_Statement_List_Del(st);
      out.emplace_back(st);
    }
    return out;
  }
  uint32_t addRecord(int tableType, uint32_t kind, const char *purpose, const VELK_DATE *date,
                     uint32_t bankAccount = UINT32_MAX, uint32_t groupId = 0) {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetFlags(st.get(), kind);
    BE_Statement_SetBankAccountId(st.get(), bankAccount == UINT32_MAX ? bankAccountId : bankAccount);
    BE_Statement_SetLocalIban(st.get(), "DE45120300001234567890");
    BE_Statement_SetRemoteName(st.get(), "Home Rentals");
    BE_Statement_SetRemoteIban(st.get(), "DE12500105170648489890");
    BE_Statement_SetPurpose(st.get(), purpose);
    BE_Statement_SetValue(st.get(), brindortest::value("120").get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    BE_Statement_SetDate(st.get(), date);
    BE_Statement_SetGroupId(st.get(), groupId);
    EXPECT_EQ(0, BE_Book_AddStatement(book_.get(), tableType, st.get(), 1));
    return BE_Statement_GetId(st.get());
  }
  // Rows of a page's tree: group names, transfers as "- " and their purpose, indented.
  std::vector<std::string> rows(FF_TransferTree *tree) {
    std::vector<std::string> out;
    for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
      std::string indent(i->getParent() ? 2 : 0, ' ');
      auto *t = dynamic_cast<FF_TransferTreeItem *>(i);
      out.push_back(indent + (t ? "- " + brindortest::text(BE_Statement_GetPurpose(t->getTransfer()))
                                : std::string(i->getText().text())));
    }
    return out;
  }
  // Clicks Send All on the outbox page, then shows the transfers again.
  void sendAll() {
    foxtest::moduleManager()->selectModule(FF_MODULE_ID_OUTBOX);  // the module list is not under test
    EXPECT_TRUE(usersteps::press(outbox_->getPage(), FM_OutboxPage::ID_SEND_ALL));
    foxtest::moduleManager()->selectModule(FF_MODULE_ID_TRANSFERS);
  }
  // Clicks the transfer's row in tree, which makes it current.
  static void clickTransfer(FF_TransferTree *tree, uint32_t id) {
    ASSERT_TRUE(pagesteps::clickLabel(tree, tree->findTransferItemById((int)id)));
  }
  // Clicks the standing-order page's button "Create Order" as a user.
  void clickCreateOrder() {
    clickOnOrderPage(guitest::findChild<FXButton>(stoPage(), [](FXButton *b) {
      return b->getText() == "Create Order" && b->getSelector() == FM_TransferStoPage::ID_CREATE;
    }));
  }
  // Clicks a button of the standing-order page as a user.
  void clickOnOrderPage(FXButton *button) {
    ASSERT_NE(nullptr, button);
    // The module manager lays the page out once the window is shown again.
    foxtest::moduleManager()->show();
    guitest::showWindow(window_);
    ASSERT_GT(stoPage()->getWidth(), button->getX() + button->getWidth());
    ASSERT_TRUE(button->isEnabled());
    guitest::user::click(button);
  }
  // The book's bank account bound to an online account the banking layer does not know: the
  // outbox refuses its transfers.
  void bindToUnknownOnlineAccount() {
    BE_BANKACCOUNT *raw = nullptr;
    ASSERT_EQ(0, BE_Book_ReadBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccountId, &raw));
    be::BankAccountPtr ba(raw);
    BE_BankAccount_SetBankingId(ba.get(), accountSpecId + 100);
    ASSERT_EQ(0, BE_Book_WriteBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
  }
  // The SEPA form takes the own account's BIC from the book's bank account.
  void giveOwnAccountBic() {
    BE_BANKACCOUNT *raw = nullptr;
    ASSERT_EQ(0, BE_Book_ReadBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccountId, &raw));
    be::BankAccountPtr own(raw);
    BE_BankAccount_SetBic(own.get(), "TESTDEFFXXX");
    ASSERT_EQ(0, BE_Book_WriteBankAccount(book_.get(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, own.get(), 1));
  }
  // Types text over what a field of the form holds, after clicking it.
  static void typeInto(FXTextField *field, const char *text) {
    // The first click after a list closed by a key only ends that list's press.
    for (int tries = 0; tries < 2 && !field->hasFocus(); tries++) guitest::user::click(field);
    ASSERT_TRUE(guitest::user::waitForFocus(field));
    guitest::user::key(KEY_a, CONTROLMASK);
    guitest::user::key(KEY_Delete);
    guitest::user::type(text);
    EXPECT_EQ(text, std::string(field->getText().text()));
  }
  // Fills the form of a new order as a user (own account, payee, purpose, 750 from
  // 2027/01/15, monthly on the 15th every so many months) and clicks Ok.
  static void fillNewOrder(FF_EditTransfer *d, const char *every) {
    FF_TransferEdit *form = d->getForm();
    ThemeComboBox *own = form->getLocalAccountCombo();
    ASSERT_EQ(2, own->getNumItems());
    ASSERT_TRUE(usersteps::pick(own, own->getItem(1).text()));
    typeInto(form->getRemoteNameField(), "Home Rentals");
    typeInto(form->getRemoteAccountField(), "DE89370400440532013000");
    typeInto(form->getRemoteBankField(), "COBADEFFXXX");
    typeInto(form->getPurposeField(0), "Rent");
    typeInto(form->getAmountField(), "750");
    typeInto(form->getDateEdit(), "2027/01/15");
    FF_RecurrenceEdit *schedule = form->getRecurrenceEdit();
    ASSERT_NE(nullptr, schedule);
    ASSERT_TRUE(usersteps::pick(schedule->getPeriodCombo(), "month(s)"));
    ASSERT_TRUE(usersteps::pick(schedule->getEveryCombo(), every));
    ASSERT_TRUE(usersteps::pick(schedule->getOnCombo(), "15"));
    usersteps::clickToClose(d, usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
  }
  // Offers (or withdraws) a command for the test bank's account; with a schedule, monthly
  // orders every one or three months on the 1st or 15th, as a bank lists them.
  void offer(int command, bool on, bool schedule = false) {
    ZV_ACCOUNTSPEC *raw = nullptr;
    ASSERT_EQ(0, ZV_Banking_GetAccountSpecByUniqueId(foxtest::app()->getBanking(), accountSpecId, &raw));
    zv::AccountSpecPtr spec(raw);
    zv::TransactionLimitsPtr limits(ZV_TransactionLimits_new());
    if (schedule) {
      const uint8_t cycles[] = {1, 3}, days[] = {1, 15};
      ZV_TransactionLimits_SetValuesCycleMonth(limits.get(), cycles, 2);
      ZV_TransactionLimits_SetValuesExecutionDayMonth(limits.get(), days, 2);
    }
    ZV_AccountSpec_SetTransactionLimitsForCommand(spec.get(), command, on ? limits.get() : nullptr);
    ASSERT_EQ(0, ZV_Banking_AddAccountSpec(foxtest::app()->getBanking(), spec.get()));
  }

  FF_DialogEntriesScope entries_;
  FM_Transfers *module_ = nullptr;
  FM_Outbox *outbox_ = nullptr;
  std::vector<DialogCall> calls_;
  bool accept_ = true;
  std::string amount_ = "450";
  std::string purpose_ = "Rent";
};

// A new SEPA or internal transfer is stored with status 1 and queued as one job of its
// command; the test bank accepts it, or rejects one above its limit.
TEST_F(TransfersTest, NewTransfersAreStoredQueuedAndAnsweredByTheBank) {
  const struct {
    FXSelector button;
    const char *entry;
    const char *title;
    int command;
    const char *amount;
    int finalStatus;
  } cases[] = {
      {FM_TransferStmPage::ID_NEW_SEPA, "editSepaTransfer", "SEPA Transfer", ZV_Transaction_CommandSepaTransfer, "450",
       BE_Statement_Status_Accepted},
      {FM_TransferStmPage::ID_NEW_INTERNAL, "editInternalTransfer", "Internal Bank Transfer",
       ZV_Transaction_CommandInternalTransfer, "450", BE_Statement_Status_Accepted},
      {FM_TransferStmPage::ID_NEW_SEPA, "editSepaTransfer", "SEPA Transfer", ZV_Transaction_CommandSepaTransfer, "3000",
       BE_Statement_Status_Rejected},
  };
  showTab(FM_TransferPage::TAB_TRANSFERS);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.amount + std::string(" ") + c.entry);
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    calls_.clear();
    amount_ = c.amount;
    ASSERT_TRUE(usersteps::press(sentPage(), c.button));
    ASSERT_EQ(1u, calls_.size());
    EXPECT_EQ(c.entry, calls_[0].entry);
    EXPECT_EQ(c.title, calls_[0].title);
    EXPECT_EQ(0, calls_[0].mode);
    EXPECT_EQ(0u, calls_[0].opts & FF_TRANSFEREDIT_WITH_DATE);
    std::vector<ZV_TRANSACTION *> queued = jobs();
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(c.command, ZV_Transaction_GetCommand(queued[0]));
    const uint32_t id = ZV_Transaction_GetIdForApplication(queued[0]);
    EXPECT_EQ(BE_Statement_Status_Enqueued, transferStatus(id));
    EXPECT_NE(nullptr, sentPage()->getTree()->findTransferItemById((int)id));

    foxtest::SessionAnswers answers;
    sendAll();
    EXPECT_EQ(c.finalStatus, transferStatus(id));
  }
  EXPECT_EQ(3u, stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER).size());
}

TEST_F(TransfersTest, ACancelledDialogStoresAndQueuesNothing) {
  accept_ = false;
  EXPECT_FALSE(module_->createTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
  EXPECT_TRUE(stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER).empty());
  EXPECT_TRUE(jobs().empty());
  // A planned transfer whose dialog was cancelled counts as done, and stores nothing.
  EXPECT_TRUE(module_->createPlannedTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
  EXPECT_TRUE(stored(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED).empty());
}

TEST_F(TransfersTest, ATransferTheOutboxRefusesIsKeptAsAborted) {
  ASSERT_NO_FATAL_FAILURE(bindToUnknownOnlineAccount());
  foxtest::MessageBoxes boxes;
  EXPECT_FALSE(module_->createTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
  EXPECT_TRUE(boxes.any("Banking Error"));
  EXPECT_TRUE(jobs().empty());
  std::vector<be::StatementPtr> transfers = stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  ASSERT_EQ(1u, transfers.size());
  EXPECT_EQ(BE_Statement_Status_Aborted, BE_Statement_GetStatus(transfers[0].get()));
}

// Another program changes the new transfer after it was added and before its status is
// stored, while it is queued (or while the box says the outbox refused it). The status goes
// onto the transfer as the book then holds it: another payee stays; a status the other program
// set stays, the job is dropped, and a box says why in words. The book stays sound for `check`.
TEST_F(TransfersTest, TheNewTransfersStatusKeepsAnotherProgramsChange) {
  ASSERT_NO_FATAL_FAILURE(giveEuroItsSmallestUnit());
  const struct Case {
    const char *name;
    bool outboxRefuses;
    const char *field;
    bool created;
    int status;  // stored afterwards
    int job;     // status of the job afterwards, -100 without one
    const char *box;
  } cases[] = {
      {"queued, payee renamed", false, "name", true, BE_Statement_Status_Enqueued, ZV_Transaction_StatusNone, nullptr},
      {"queued, aborted elsewhere", false, "status", false, BE_Statement_Status_Aborted, ZV_Transaction_StatusAborted,
       "Database Error"},
      {"refused by the outbox, payee renamed", true, "name", false, BE_Statement_Status_Aborted, -100, "Banking Error"},
  };
  const std::string book = url("book");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    if (c.outboxRefuses) ASSERT_NO_FATAL_FAILURE(bindToUnknownOnlineAccount());
    testsupport::RunResult other;
    const std::string value =
        std::string(c.field) == "name" ? "Renamed Elsewhere" : std::to_string(BE_Statement_Status_Aborted);
    auto change = [&] {
      const std::string id = std::to_string(BE_Statement_GetId(stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER).back().get()));
      other = testsupport::run({FOXTEST_OTHER_WRITER, book, "transfer", id, c.field, value});
    };
    foxtest::MessageBoxes boxes;
    std::optional<foxtest::OnFirstAnnouncement> announced;
    // Refused by the outbox, the other program writes while the user reads the box.
    if (c.outboxRefuses)
      boxes.answer("Banking Error", FXMessageBox::ID_CLICKED_OK, change);
    else
      announced.emplace(BE_BOOK_TABLE_TYPE_BANKTRANSFER, change);
    EXPECT_EQ(c.created, module_->createTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
    announced.reset();
    ASSERT_EQ(0, other.status) << other.err;

    const std::vector<be::StatementPtr> transfers = stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
    const BE_STATEMENT *made = transfers.back().get();
    EXPECT_EQ(c.status, BE_Statement_GetStatus(made));
    if (std::string(c.field) == "name") EXPECT_STREQ("Renamed Elsewhere", BE_Statement_GetRemoteName(made));
    std::vector<ZV_TRANSACTION *> queued = jobs();
    EXPECT_EQ(c.job, queued.empty() ? -100 : ZV_Transaction_GetStatus(queued[0]));
    const std::string shown = testing::PrintToString(boxes.shown());
    if (c.box) {
      ASSERT_EQ(1u, boxes.boxes().size()) << shown;
      EXPECT_EQ(c.box, boxes.boxes()[0].title);
    } else {
      EXPECT_TRUE(boxes.boxes().empty()) << shown;
    }
    if (std::string(c.field) == "status") EXPECT_NE(std::string::npos, shown.find("another program")) << shown;
  }
  const testsupport::RunResult check = testsupport::run({testsupport::binPath("brindor-cli"), "check", "-D", book});
  EXPECT_EQ(0, check.status) << check.out << check.err;
}

TEST_F(TransfersTest, WithoutBankingNothingIsAskedOrStored) {
  foxtest::app()->signalBookClosing();
  foxtest::app()->setBook(nullptr);
  foxtest::MessageBoxes boxes;
  EXPECT_FALSE(module_->createTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
  EXPECT_FALSE(module_->createPlannedTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
  EXPECT_TRUE(calls_.empty());
  ASSERT_EQ(2u, boxes.boxes().size());
  EXPECT_EQ("Banking Error", boxes.boxes()[0].title);
  EXPECT_EQ("Database not open or Zentavo not available", boxes.boxes()[0].text);
}

// Two transfers in one session; the user aborts at the second TAN: the first is at the bank
// and accepted, the second stays queued and enqueued, and a second send completes it.
TEST_F(TransfersTest, AnAbortAtTheSecondTanKeepsBookAndOutboxConsistent) {
  ASSERT_TRUE(module_->createTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
  ASSERT_TRUE(module_->createTransfer(window_, BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER));
  std::vector<ZV_TRANSACTION *> queued = jobs();
  ASSERT_EQ(2u, queued.size());
  const uint32_t first = ZV_Transaction_GetIdForApplication(queued[0]);
  const uint32_t second = ZV_Transaction_GetIdForApplication(queued[1]);
  {
    foxtest::SessionAnswers answers;
    int tans = 0;
    answers.state().onShown = [&](FXDialogBox *) {
      if (answers.state().seen.size() >= 1) answers.state().cancelTan = ++tans > 1;
    };
    sendAll();
  }
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(first));
  EXPECT_EQ(BE_Statement_Status_Enqueued, transferStatus(second));
  EXPECT_EQ(ZV_Transaction_StatusAccepted, ZV_Transaction_GetStatus(queued[0]));
  EXPECT_TRUE(ffIsCancellableStatus(ZV_Transaction_GetStatus(queued[1])));

  foxtest::SessionAnswers answers;
  sendAll();
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(first));
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(second));
}

TEST_F(TransfersTest, ClosingTheBookMarksTheTransfersOfNewJobsAborted) {
  ASSERT_TRUE(module_->createTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
  const uint32_t id = ZV_Transaction_GetIdForApplication(jobs()[0]);
  foxtest::app()->signalBookClosing();
  EXPECT_EQ(BE_Statement_Status_Aborted, transferStatus(id));
  EXPECT_TRUE(jobs().empty());
}

// Executing stores the sent transfer and removes the planned one in one edit, then queues
// it; a cancelled dialog, or a store that fails, leaves the planned transfer and queues
// nothing.
TEST_F(TransfersTest, APlannedTransferExecutesOnce) {
  velk::DatePtr nextMonth(VELK_Date_AddDays(velk::DatePtr(VELK_Date_CurrentDate()).get(), 30));
  const uint32_t plannedId =
      addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "Tax", nextMonth.get());
  showTab(FM_TransferPage::TAB_PLANNED);
  FF_TransferTree *tree = plannedPage()->getTree();

  // Nothing selected: the transfer buttons are not offered; the user's click offers them.
  EXPECT_FALSE(plannedPage()->getEditButton()->isEnabled());
  EXPECT_FALSE(plannedPage()->getExecuteButton()->isEnabled());
  ASSERT_TRUE(usersteps::clickRow(tree, tree->findTransferItemById((int)plannedId)));
  EXPECT_TRUE(plannedPage()->getEditButton()->isEnabled());
  EXPECT_TRUE(plannedPage()->getExecuteButton()->isEnabled());

  accept_ = false;
  ASSERT_TRUE(usersteps::press(plannedPage(), FM_TransferPlannedPage::ID_EXECUTE));
  EXPECT_EQ(1u, stored(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED).size());
  EXPECT_TRUE(jobs().empty());

  clickTransfer(tree, plannedId);
  accept_ = true;
  calls_.clear();
  ASSERT_TRUE(usersteps::press(plannedPage(), FM_TransferPlannedPage::ID_EXECUTE));
  ASSERT_EQ(1u, calls_.size());
  EXPECT_EQ("SEPA Transfer", calls_[0].title);
  EXPECT_EQ(0, calls_[0].mode);
  // Sent today, not at the planned date.
  EXPECT_EQ(brindortest::text(velk::DatePtr(VELK_Date_CurrentDate()).get()), calls_[0].date);
  EXPECT_TRUE(stored(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED).empty());
  std::vector<be::StatementPtr> sent = stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(BE_Statement_Status_Enqueued, BE_Statement_GetStatus(sent[0].get()));
  EXPECT_EQ(1u, jobs().size());
  EXPECT_EQ(nullptr, tree->findTransferItemById((int)plannedId));

  // Nothing current any more: Execute is not offered, and a click on it does nothing.
  EXPECT_FALSE(usersteps::press(plannedPage(), FM_TransferPlannedPage::ID_EXECUTE));
  EXPECT_EQ(1u, jobs().size());
  EXPECT_EQ(1u, stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER).size());
}

TEST_F(TransfersTest, APlannedTransferThatCannotBeRemovedIsNotSent) {
  // A planned transfer the book no longer has (removed meanwhile elsewhere).
  be::StatementPtr planned(BE_Statement_new());
  BE_Statement_SetFlags(planned.get(), BE_STATEMENT_FLAGS_JOB_SEPATRANSFER);
  BE_Statement_SetId(planned.get(), 77);
  BE_Statement_SetDbId(planned.get(), 4242);
  foxtest::MessageBoxes boxes;
  EXPECT_FALSE(module_->executePlannedTransfer(window_, planned.get()));
  EXPECT_TRUE(boxes.any("Database Error"));
  EXPECT_TRUE(stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER).empty());
  EXPECT_TRUE(jobs().empty());
}

TEST_F(TransfersTest, PreparedTransfersAreStoredAsPlanned) {
  showTab(FM_TransferPage::TAB_PLANNED);
  ASSERT_TRUE(usersteps::press(plannedPage(), FM_TransferPlannedPage::ID_NEW_INTERNAL));
  ASSERT_EQ(1u, calls_.size());
  EXPECT_EQ("Prepare Internal Bank Transfer", calls_[0].title);
  EXPECT_EQ(1, calls_[0].mode);
  EXPECT_NE(0u, calls_[0].opts & FF_TRANSFEREDIT_WITH_DATE);
  std::vector<be::StatementPtr> planned = stored(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED);
  ASSERT_EQ(1u, planned.size());
  EXPECT_EQ(51, BE_Statement_GetTextKey(planned[0].get()));
  EXPECT_TRUE(jobs().empty());
  EXPECT_EQ((std::vector<std::string>{"- Rent"}), rows(plannedPage()->getTree()));
}

TEST_F(TransfersTest, PlannedTransfersAreColouredByDueDate) {
  velk::DatePtr today(VELK_Date_CurrentDate());
  const struct {
    int days;  // 1000: no date
    FXColor back;
  } cases[] = {{-3, FXRGB(255, 127, 0)},
               {2, FXRGB(255, 127, 0)},
               {3, FXRGB(247, 248, 96)},
               {9, FXRGB(247, 248, 96)},
               {10, 0},
               {1000, 0}};
  std::vector<uint32_t> ids;
  for (const auto &c : cases) {
    velk::DatePtr d(c.days == 1000 ? nullptr : VELK_Date_AddDays(today.get(), c.days));
    ids.push_back(addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER,
                            std::to_string(c.days).c_str(), d.get()));
  }
  showTab(FM_TransferPage::TAB_PLANNED);
  for (size_t i = 0; i < ids.size(); i++) {
    SCOPED_TRACE(cases[i].days);
    FF_TransferTreeItem *item = plannedPage()->getTree()->findTransferItemById((int)ids[i]);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(cases[i].back != 0, (bool)item->getUseColors());
    if (cases[i].back) {
      EXPECT_EQ(cases[i].back, item->getBackColor());
    }
  }
}

TEST_F(TransfersTest, SentTransfersAreGroupedByMonth) {
  addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "March a", brindortest::date("20240305").get());
  addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "December", brindortest::date("20231201").get());
  addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "March b", brindortest::date("20240320").get());
  addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "From statement", nullptr);
  showTab(FM_TransferPage::TAB_TRANSFERS);
  sentPage()->getTree()->expandAll();
  std::vector<std::string> shown = rows(sentPage()->getTree());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ((std::vector<std::string>{"  - December", "  - March a", "  - March b", "- From statement",
                                      "2023/12 - December 2023", "2024/03 - March 2024"}),
            shown);

  // A search narrows the list; clearing it brings all back, expanded.
  usersteps::retype(sentPage()->getFilterField(), "march");
  EXPECT_EQ((std::vector<std::string>{"2024/03 - March 2024", "  - March a", "  - March b"}),
            rows(sentPage()->getTree()));
  for (int i = 0; i < 5; i++) guitest::user::key(KEY_BackSpace);
  EXPECT_EQ(6u, rows(sentPage()->getTree()).size());
  EXPECT_TRUE(sentPage()->getTree()->getFirstItem()->isExpanded());
}

// Typing in the search field filters what was read: the book is read again only on its
// broadcasts.
TEST_F(TransfersTest, SearchingReadsNothingFromTheBook) {
  addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "March a", brindortest::date("20240305").get());
  showTab(FM_TransferPage::TAB_TRANSFERS);
  addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "March b", brindortest::date("20240306").get());
  usersteps::retype(sentPage()->getFilterField(), "mar");
  EXPECT_EQ((std::vector<std::string>{"2024/03 - March 2024", "  - March a"}), rows(sentPage()->getTree()));
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  EXPECT_EQ(3u, rows(sentPage()->getTree()).size());
}

// A page reloads at once only while shown; a hidden one reloads when it is shown next.
TEST_F(TransfersTest, HiddenPagesReloadWhenShown) {
  showTab(FM_TransferPage::TAB_PLANNED);
  addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "Later", brindortest::date("20240305").get());
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  EXPECT_TRUE(rows(sentPage()->getTree()).empty());
  EXPECT_TRUE(sentPage()->getNeedsReload());
  showTab(FM_TransferPage::TAB_TRANSFERS);
  EXPECT_EQ(2u, rows(sentPage()->getTree()).size());
  // Transfer groups count for the sent page.
  addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "Other", brindortest::date("20240306").get());
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP);
  EXPECT_EQ(3u, rows(sentPage()->getTree()).size());
}

TEST_F(TransfersTest, StatusChangesWriteEverySelectedTransfer) {
  const uint32_t a = addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "A", brindortest::date("20240305").get());
  const uint32_t b = addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "B", brindortest::date("20240306").get());
  const uint32_t c = addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, 2, "C", brindortest::date("20240307").get());
  const int untouched = transferStatus(c);
  showTab(FM_TransferPage::TAB_TRANSFERS);
  FF_TransferTree *tree = sentPage()->getTree();
  ASSERT_TRUE(pagesteps::selectRows(tree, {tree->findTransferItemById((int)a), tree->findTransferItemById((int)b)}));
  ASSERT_TRUE(pagesteps::chooseCommand(tree, sentPage(), FM_TransferStmPage::ID_STATUS_REVOKED));
  EXPECT_EQ(BE_Statement_Status_Revoked, transferStatus(a));
  EXPECT_EQ(BE_Statement_Status_Revoked, transferStatus(b));
  EXPECT_EQ(untouched, transferStatus(c));
  // The page reloaded from the broadcast and kept the current transfer.
  ASSERT_NE(nullptr, tree->getCurrentTransfer());
  EXPECT_EQ(b, BE_Statement_GetId(tree->getCurrentTransfer()));
  EXPECT_EQ(BE_Statement_Status_Revoked, BE_Statement_GetStatus(tree->getCurrentTransfer()));
}

// Deleting a transfer whose job still waits in the outbox aborts that job; a job already at
// the bank keeps its status.
TEST_F(TransfersTest, DeletingASentTransferAbortsItsWaitingJob) {
  ASSERT_TRUE(module_->createTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
  ASSERT_TRUE(module_->createTransfer(window_, BE_STATEMENT_FLAGS_JOB_SEPATRANSFER));
  std::vector<ZV_TRANSACTION *> queued = jobs();
  ASSERT_EQ(2u, queued.size());
  ZV_Transaction_SetStatus(queued[1], ZV_Transaction_StatusSent);
  showTab(FM_TransferPage::TAB_TRANSFERS);
  FF_TransferTree *tree = sentPage()->getTree();
  auto rowOf = [tree](ZV_TRANSACTION *job) {
    return tree->findTransferItemById((int)ZV_Transaction_GetIdForApplication(job));
  };
  ASSERT_TRUE(pagesteps::selectRows(tree, {rowOf(queued[0]), rowOf(queued[1])}));
  for (FXuint answer : {FXMessageBox::ID_CLICKED_NO, FXMessageBox::ID_CLICKED_YES}) {
    guitest::laterWithModal<FXMessageBox>([answer](FXMessageBox *box) { useractions::press(box, answer); });
    ASSERT_TRUE(pagesteps::chooseCommand(tree, sentPage(), FM_TransferStmPage::ID_DELETE));
    if (answer == FXMessageBox::ID_CLICKED_NO) {
      EXPECT_EQ(2u, stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER).size());
      EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(queued[0]));
    }
  }
  EXPECT_TRUE(stored(BE_BOOK_TABLE_TYPE_BANKTRANSFER).empty());
  EXPECT_EQ(ZV_Transaction_StatusAborted, ZV_Transaction_GetStatus(queued[0]));
  EXPECT_EQ(ZV_Transaction_StatusSent, ZV_Transaction_GetStatus(queued[1]));
  EXPECT_TRUE(rows(tree).empty());
}

TEST_F(TransfersTest, RepeatingAndCopyingKeepTheParties) {
  const uint32_t id = addRecord(BE_BOOK_TABLE_TYPE_BANKTRANSFER, BE_STATEMENT_FLAGS_JOB_TRANSFER, "Rent",
                                brindortest::date("20240305").get(), UINT32_MAX, 7);
  showTab(FM_TransferPage::TAB_TRANSFERS);
  FF_TransferTree *tree = sentPage()->getTree();
  clickTransfer(tree, id);
  ASSERT_TRUE(usersteps::press(sentPage(), FM_TransferStmPage::ID_REPEAT));
  ASSERT_EQ(1u, calls_.size());
  EXPECT_EQ("editTransfer", calls_[0].entry);
  EXPECT_EQ("Bank Transfer", calls_[0].title);
  EXPECT_EQ(1u, jobs().size());
  EXPECT_EQ(ZV_Transaction_CommandTransfer, ZV_Transaction_GetCommand(jobs()[0]));

  clickTransfer(tree, id);
  ASSERT_TRUE(usersteps::press(sentPage(), FM_TransferStmPage::ID_COPY_AS_PLANNED));
  EXPECT_EQ("Create Planned Bank Transfer", calls_.back().title);
  std::vector<be::StatementPtr> planned = stored(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED);
  ASSERT_EQ(1u, planned.size());
  EXPECT_EQ(7u, BE_Statement_GetGroupId(planned[0].get()));

  clickTransfer(tree, id);
  ASSERT_TRUE(pagesteps::chooseCommand(tree, sentPage(), FM_TransferStmPage::ID_SAVE_TEMPLATE));
  std::vector<be::StatementPtr> templates = stored(BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
  ASSERT_EQ(1u, templates.size());
  EXPECT_EQ(0u, BE_Statement_GetGroupId(templates[0].get()));
  EXPECT_EQ("Rent", brindortest::text(BE_Statement_GetPurpose(templates[0].get())));
}

// A domestic order (payee by bank code and account number) is changed and deleted with the
// domestic jobs, an order of the payee's IBAN with the SEPA jobs and the SEPA form.
TEST_F(TransfersTest, StandingOrderRequestsQueueTheirJobs) {
  const uint32_t sepaId =
      addRecord(BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "Rent", nullptr);
  const uint32_t domesticId =
      addRecord(BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "Gym", nullptr);
  BE_STATEMENT *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_STANDINGORDER, domesticId, &raw));
  be::StatementPtr domestic(raw);
  BE_Statement_SetRemoteIban(domestic.get(), nullptr);
  BE_Statement_SetRemoteBankCode(domestic.get(), "50010517");
  BE_Statement_SetRemoteAccountNumber(domestic.get(), "648489890");
  ASSERT_EQ(0, BE_Book_WriteStatement(book_.get(), BE_BOOK_TABLE_TYPE_STANDINGORDER, domestic.get(), 1));
  // A bank that offers the domestic orders and the SEPA changes, but no new SEPA order.
  offer(ZV_Transaction_CommandSepaCreateStandingOrder, false);
  for (int command : {ZV_Transaction_CommandCreateStandingOrder, ZV_Transaction_CommandModifyStandingOrder,
                      ZV_Transaction_CommandDeleteStandingOrder, ZV_Transaction_CommandSepaModifyStandingOrder,
                      ZV_Transaction_CommandSepaDeleteStandingOrder})
    offer(command, true);
  showTab(FM_TransferPage::TAB_STANDING_ORDERS);
  FF_TransferTree *tree = stoPage()->getTree();
  foxtest::MessageBoxes boxes;
  clickCreateOrder();
  for (uint32_t id : {domesticId, sepaId}) {
    clickTransfer(tree, id);
    ASSERT_TRUE(usersteps::press(stoPage(), FM_TransferStoPage::ID_MODIFY));
    clickTransfer(tree, id);
    ASSERT_TRUE(usersteps::press(stoPage(), FM_TransferStoPage::ID_DELETE));
  }
  std::vector<int> commands;
  for (ZV_TRANSACTION *job : jobs()) commands.push_back(ZV_Transaction_GetCommand(job));
  EXPECT_EQ((std::vector<int>{ZV_Transaction_CommandCreateStandingOrder, ZV_Transaction_CommandModifyStandingOrder,
                              ZV_Transaction_CommandDeleteStandingOrder, ZV_Transaction_CommandSepaModifyStandingOrder,
                              ZV_Transaction_CommandSepaDeleteStandingOrder}),
            commands);
  ASSERT_EQ(5u, boxes.boxes().size());
  EXPECT_EQ("Online Banking", boxes.boxes()[4].title);
  // The book is unchanged: requests only.
  EXPECT_EQ(2u, stored(BE_BOOK_TABLE_TYPE_STANDINGORDER).size());
  std::vector<std::string> entries, titles;
  for (const DialogCall &call : calls_) {
    entries.push_back(call.entry);
    titles.push_back(call.title);
  }
  EXPECT_EQ((std::vector<std::string>{"editNewStandingOrder", "editStandingOrder", "editSepaStandingOrder"}), entries);
  EXPECT_EQ((std::vector<std::string>{"Create Standing Order", "Modify Standing Order", "Modify SEPA Standing Order"}),
            titles);
}

// "Create Order" opens the SEPA form unless the bank offers only domestic orders, and queues
// the job the form was for; a bank offering neither is told so after the form.
TEST_F(TransfersTest, ANewOrderIsASepaOrderUnlessTheBankOffersOnlyTheDomesticOne) {
  const struct {
    bool sepa, domestic;
    const char *entry;
    const char *title;
    int command;  // 0: none queued
  } cases[] = {
      {true, true, "editNewSepaStandingOrder", "Create SEPA Standing Order",
       ZV_Transaction_CommandSepaCreateStandingOrder},
      {true, false, "editNewSepaStandingOrder", "Create SEPA Standing Order",
       ZV_Transaction_CommandSepaCreateStandingOrder},
      {false, true, "editNewStandingOrder", "Create Standing Order", ZV_Transaction_CommandCreateStandingOrder},
      {false, false, "editNewSepaStandingOrder", "Create SEPA Standing Order", 0},
  };
  showTab(FM_TransferPage::TAB_STANDING_ORDERS);
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.entry) + (c.domestic ? " domestic offered" : ""));
    offer(ZV_Transaction_CommandSepaCreateStandingOrder, c.sepa);
    offer(ZV_Transaction_CommandCreateStandingOrder, c.domestic);
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    calls_.clear();
    foxtest::MessageBoxes boxes;
    clickCreateOrder();
    ASSERT_EQ(1u, calls_.size());
    EXPECT_EQ(c.entry, calls_[0].entry);
    EXPECT_EQ(c.title, calls_[0].title);
    EXPECT_EQ(0, calls_[0].mode);
    ASSERT_EQ(1u, boxes.boxes().size());
    if (c.command == 0) {
      EXPECT_TRUE(jobs().empty());
      EXPECT_EQ("Banking Error", boxes.boxes()[0].title);
      EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("SEPA Standing Order")) << boxes.boxes()[0].text;
      continue;
    }
    EXPECT_EQ("Online Banking", boxes.boxes()[0].title);
    std::vector<ZV_TRANSACTION *> queued = jobs();
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(c.command, ZV_Transaction_GetCommand(queued[0]));
    EXPECT_STREQ("DE12500105170648489890", ZV_Transaction_GetRemoteIban(queued[0]));
  }
  EXPECT_TRUE(stored(BE_BOOK_TABLE_TYPE_STANDINGORDER).empty());
}

// A SEPA standing order as a user makes one: "Create Order" clicked, the program's form
// filled by clicks and typing, Ok; the job waits in the outbox while the list stays empty.
// The bank accepts it when the outbox is sent, and the order it reports back is stored with
// its schedule and shown in the list.
TEST_F(TransfersTest, ASepaStandingOrderIsMadeByTheUserSentAndStoredAsTheBankReportsIt) {
  ffDialogs().editNewSepaStandingOrder = ffBuiltInDialogs().editNewSepaStandingOrder;
  offer(ZV_Transaction_CommandSepaCreateStandingOrder, true, true);
  showTab(FM_TransferPage::TAB_STANDING_ORDERS);
  giveOwnAccountBic();
  int jobType = -1;
  foxtest::MessageBoxes boxes;
  guitest::laterWithModal<FF_EditTransfer>([&](FF_EditTransfer *d) {
    jobType = d->getForm()->getJobType();
    fillNewOrder(d, "01");
    EXPECT_FALSE(d->FXWindow::shown()) << (boxes.boxes().empty() ? "" : boxes.boxes().back().text);
  });
  clickCreateOrder();
  EXPECT_EQ(FF_TransferEdit::JobTypeSepaCreateStandingOrder, jobType);
  std::vector<ZV_TRANSACTION *> queued = jobs();
  ASSERT_EQ(1u, queued.size());
  EXPECT_EQ(ZV_Transaction_CommandSepaCreateStandingOrder, ZV_Transaction_GetCommand(queued[0]));
  EXPECT_STREQ("DE89370400440532013000", ZV_Transaction_GetRemoteIban(queued[0]));
  EXPECT_TRUE(stored(BE_BOOK_TABLE_TYPE_STANDINGORDER).empty());
  EXPECT_TRUE(rows(stoPage()->getTree()).empty());

  {
    foxtest::SessionAnswers answers;
    sendAll();
  }
  std::vector<be::StatementPtr> orders = stored(BE_BOOK_TABLE_TYPE_STANDINGORDER);
  ASSERT_EQ(1u, orders.size());
  BE_STATEMENT *order = orders[0].get();
  EXPECT_EQ(0u, brindortest::text(BE_Statement_GetFiId(order)).find("SO"));
  EXPECT_EQ(bankAccountId, BE_Statement_GetBankAccountId(order));
  EXPECT_STREQ("Home Rentals", BE_Statement_GetRemoteName(order));
  EXPECT_STREQ("DE89370400440532013000", BE_Statement_GetRemoteIban(order));
  EXPECT_EQ("Rent", brindortest::text(BE_Statement_GetPurpose(order)));
  ASSERT_EQ(0, BE_Book_ReadBankStandingOrderSubObjects(book_.get(), order));
  const BE_RECURRENCE *r = BE_Statement_GetRecurrence(order);
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(BE_Recurrence_Period_Months, BE_Recurrence_GetPeriod(r));
  EXPECT_EQ(1, BE_Recurrence_GetEvery(r));
  EXPECT_EQ(15, BE_Recurrence_GetOn(r));
  EXPECT_EQ((std::vector<std::string>{"Testbank/Giro", "  - Rent"}), rows(stoPage()->getTree()));
}

// A bank whose limits of the SEPA order list neither intervals nor execution days leaves
// them all open: the user chooses every three months on the 15th and the order is queued.
TEST_F(TransfersTest, AnOrderIsMadeWhenTheBankListsNoIntervals) {
  ffDialogs().editNewSepaStandingOrder = ffBuiltInDialogs().editNewSepaStandingOrder;
  offer(ZV_Transaction_CommandSepaCreateStandingOrder, true);
  showTab(FM_TransferPage::TAB_STANDING_ORDERS);
  giveOwnAccountBic();
  bool closed = false;
  foxtest::MessageBoxes boxes;
  guitest::laterWithModal<FF_EditTransfer>([&](FF_EditTransfer *d) {
    fillNewOrder(d, "03");
    closed = !d->FXWindow::shown();
  });
  clickCreateOrder();
  EXPECT_TRUE(closed) << (boxes.boxes().empty() ? "" : boxes.boxes().back().text);
  std::vector<ZV_TRANSACTION *> queued = jobs();
  ASSERT_EQ(1u, queued.size());
  EXPECT_EQ(ZV_Transaction_CommandSepaCreateStandingOrder, ZV_Transaction_GetCommand(queued[0]));
  EXPECT_EQ(ZV_Transaction_PeriodMonthly, ZV_Transaction_GetPeriod(queued[0]));
  EXPECT_EQ(3, ZV_Transaction_GetCycle(queued[0]));
  EXPECT_EQ(15, ZV_Transaction_GetExecutionDay(queued[0]));
}

// A SEPA order as the bank lists it (the test bank's answer to the job fetching SEPA orders,
// sent from the outbox) is changed and deleted with the SEPA jobs, though the bank offers the
// domestic ones too: "Modify Order" opens the SEPA form filled from the order, the user types
// a new amount and clicks Ok; "Delete Order" queues the deletion.
TEST_F(TransfersTest, ASepaOrderOfTheBankIsModifiedAndDeletedWithTheSepaJobs) {
  std::string script = foxtest::testBankScript();
  const std::string lastStatement = "purpose = \"Electricity\"\n    }\n";
  ASSERT_NE(std::string::npos, script.find(lastStatement));
  script.insert(script.find(lastStatement) + lastStatement.size(), R"(    standingOrder {
      fiId = "SO-4711"
      date = "20261101"
      value {
        value = "120"
        currency = "EUR"
      }
      remoteName = "Home Rentals"
      remoteIban = "DE89370400440532013000"
      remoteBic = "COBADEFFXXX"
      purpose = "Rent"
      period = 1
      cycle = 1
      executionDay = 15
      firstDate = "20261115"
    }
)");
  testsupport::writeFile(home_.file("bank.conf"), script);
  ffDialogs().editStandingOrder = ffBuiltInDialogs().editStandingOrder;
  ffDialogs().editSepaStandingOrder = ffBuiltInDialogs().editSepaStandingOrder;
  for (int command : {ZV_Transaction_CommandModifyStandingOrder, ZV_Transaction_CommandDeleteStandingOrder,
                      ZV_Transaction_CommandSepaModifyStandingOrder, ZV_Transaction_CommandSepaDeleteStandingOrder})
    offer(command, true);
  giveOwnAccountBic();
  ffEnqueueTransaction(foxtest::app(), newRequest(ZV_Transaction_CommandGetSepaStandingOrders));
  {
    foxtest::SessionAnswers answers;
    sendAll();
  }
  std::vector<be::StatementPtr> orders = stored(BE_BOOK_TABLE_TYPE_STANDINGORDER);
  ASSERT_EQ(1u, orders.size());
  const int orderId = (int)BE_Statement_GetId(orders[0].get());
  ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
  showTab(FM_TransferPage::TAB_STANDING_ORDERS);
  FF_TransferTree *tree = stoPage()->getTree();

  struct {
    int jobType = -1;
    std::string title, iban;
  } seen;
  foxtest::MessageBoxes boxes;
  guitest::laterWithModal<FF_EditTransfer>([&](FF_EditTransfer *d) {
    FF_TransferEdit *form = d->getForm();
    seen.jobType = form->getJobType();
    seen.title = d->getTitle().text();
    seen.iban = form->getRemoteAccountField()->getText().text();
    typeInto(form->getAmountField(), "95");
    usersteps::clickToClose(d, usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
    EXPECT_FALSE(d->FXWindow::shown()) << (boxes.boxes().empty() ? "" : boxes.boxes().back().text);
  });
  // Nothing selected: the order buttons are not offered.
  EXPECT_FALSE(stoPage()->getModifyButton()->isEnabled());
  EXPECT_FALSE(stoPage()->getDeleteButton()->isEnabled());
  ASSERT_TRUE(usersteps::clickRow(tree, tree->findTransferItemById(orderId)));
  EXPECT_TRUE(stoPage()->getModifyButton()->isEnabled());
  clickOnOrderPage(stoPage()->getModifyButton());
  ASSERT_TRUE(usersteps::clickRow(tree, tree->findTransferItemById(orderId)));
  clickOnOrderPage(stoPage()->getDeleteButton());

  EXPECT_EQ(FF_TransferEdit::JobTypeSepaModifyStandingOrder, seen.jobType);
  EXPECT_EQ("Modify SEPA Standing Order", seen.title);
  EXPECT_EQ("DE89370400440532013000", seen.iban);
  std::vector<ZV_TRANSACTION *> queued = jobs();
  ASSERT_EQ(2u, queued.size());
  EXPECT_EQ(ZV_Transaction_CommandSepaModifyStandingOrder, ZV_Transaction_GetCommand(queued[0]));
  EXPECT_EQ(ZV_Transaction_CommandSepaDeleteStandingOrder, ZV_Transaction_GetCommand(queued[1]));
  zv::ValuePtr changed(ZV_Value_fromString("95"));
  ASSERT_NE(nullptr, ZV_Transaction_GetValue(queued[0]));
  EXPECT_EQ(0, ZV_Value_Compare(changed.get(), ZV_Transaction_GetValue(queued[0])));
  // The schedule as the bank keeps it, its first execution included.
  EXPECT_EQ(ZV_Transaction_PeriodMonthly, ZV_Transaction_GetPeriod(queued[0]));
  EXPECT_EQ(1, ZV_Transaction_GetCycle(queued[0]));
  EXPECT_EQ(15, ZV_Transaction_GetExecutionDay(queued[0]));
  EXPECT_EQ("20261115", brindortest::text(ZV_Transaction_GetFirstDate(queued[0])));
  for (ZV_TRANSACTION *job : queued) {
    EXPECT_STREQ("SO-4711", ZV_Transaction_GetFiId(job));
    EXPECT_STREQ("DE89370400440532013000", ZV_Transaction_GetRemoteIban(job));
  }
  ASSERT_EQ(2u, boxes.boxes().size());
  EXPECT_EQ("Online Banking", boxes.boxes()[1].title);
}

TEST_F(TransfersTest, StandingOrderRequestsTheBankDoesNotOfferAreRefused) {
  const uint32_t orderId =
      addRecord(BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "Rent", nullptr);
  BE_STATEMENT *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_STANDINGORDER, orderId, &raw));
  be::StatementPtr order(raw);
  offer(ZV_Transaction_CommandDeleteStandingOrder, false);
  foxtest::MessageBoxes boxes;
  EXPECT_EQ(VELK_ERROR_NOT_SUPPORTED, stoPage()->deleteStandingOrder(order.get()));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Banking Error", boxes.boxes()[0].title);
  EXPECT_TRUE(jobs().empty());

  BE_Statement_SetBankAccountId(order.get(), 999);
  EXPECT_EQ(VELK_ERROR_NOT_FOUND, stoPage()->deleteStandingOrder(order.get()));
  EXPECT_EQ("Database Error", boxes.boxes().back().title);
}

// Orders sit under their bank account; one without bank account sits at the root even when
// its transfer group id equals a bank account's id, and so does one of an unknown account.
TEST_F(TransfersTest, StandingOrdersAreGroupedByBankAccount) {
  addRecord(BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "Rent", nullptr);
  addRecord(BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "Gym", nullptr);
  addRecord(BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "No account", nullptr, 0,
            bankAccountId);
  addRecord(BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "Unknown account", nullptr, 999);
  showTab(FM_TransferPage::TAB_STANDING_ORDERS);
  std::vector<std::string> shown = rows(stoPage()->getTree());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ((std::vector<std::string>{"  - Gym", "  - Rent", "- No account", "- Unknown account", "Testbank/Giro"}),
            shown);
  // The order table itself does not reload the page; its recurrences do.
  addRecord(BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_STATEMENT_FLAGS_JOB_STANDINGORDER, "New", nullptr);
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_STANDINGORDER);
  EXPECT_EQ(5u, rows(stoPage()->getTree()).size());
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_STORECURRENCE);
  EXPECT_EQ(6u, rows(stoPage()->getTree()).size());
}

TEST_F(TransfersTest, SettingsOfThePagesAreKept) {
  showTab(FM_TransferPage::TAB_TRANSFERS);
  sentPage()->getTree()->setHeaderSize(1, 321);
  sentPage()->getTree()->setHeaderArrowDir(2, TRUE);
  stoPage()->getTree()->setHeaderSize(0, 123);
  velk::DbNodePtr group(VELK_DB_Group_new("transfers"));
  book()->storeSettings(group.get());
  sentPage()->getTree()->setHeaderSize(1, 50);
  sentPage()->getTree()->setHeaderArrowDir(2, MAYBE);
  stoPage()->getTree()->setHeaderSize(0, 50);
  book()->restoreSettings(group.get());
  EXPECT_EQ(321, sentPage()->getTree()->getHeaderSize(1));
  EXPECT_EQ(TRUE, sentPage()->getTree()->getHeaderArrowDir(2));
  EXPECT_EQ(123, stoPage()->getTree()->getHeaderSize(0));
}

TEST_F(TransfersTest, StatementMenuOffersTransfersForPaymentsOnly) {
  const struct {
    const char *value;
    bool enabled;
  } cases[] = {{"-84.60", true}, {"2850", false}, {"0", false}, {nullptr, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value ? c.value : "none");
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetValue(st.get(), brindortest::value(c.value).get());
    FXMenuPane pane(window_);
    foxtest::moduleManager()->addStatementMenuEntries(nullptr, &pane, st.get());
    auto *entry = dynamic_cast<FXMenuCommand *>(pane.getFirst());
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(c.enabled, (bool)entry->isEnabled());
    // The handler finds the statement on the entry.
    EXPECT_EQ(static_cast<void *>(st.get()), entry->getUserData());
  }
}

TEST_F(TransfersTest, ATransferFromAStatementPaysItsAmountAgain) {
  be::StatementPtr st(BE_Statement_new());
  BE_Statement_SetValue(st.get(), brindortest::value("-84.60").get());
  BE_Statement_SetDate(st.get(), brindortest::date("20261127").get());
  BE_Statement_SetFlags(st.get(), BE_STATEMENT_FLAGS_JOB_TRANSFER);
  BE_STATEMENT *seen = nullptr;
  ffDialogs().editSepaTransfer = [&](FF_App *, int, FXWindow *, const FXString &, BE_STATEMENT *t, FXuint) {
    seen = BE_Statement_dup(t);
    return false;
  };
  EXPECT_FALSE(module_->createTransferFromStatement(window_, st.get()));
  be::StatementPtr copy(seen);
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(nullptr, BE_Statement_GetDate(copy.get()));
  EXPECT_EQ(brindortest::valueText("84.60"), brindortest::text(BE_Statement_GetValue(copy.get())));
  EXPECT_EQ((uint32_t)BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, BE_Statement_GetFlags(copy.get()) & 0xF);
}

}  // namespace
