// Jobs waiting in the outbox when the program ends, and transfers a former run left marked
// queued without a job: File > Quit asks whether to send, discard or stay, and opening a
// book asks whether to queue such transfers again or mark them aborted; the book is read
// back after each answer.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <functional>
#include <memory>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_open.h>
#include <engine/lib/book/be_statement.h>
#include <flows/ff_gui.h>
#include <flows/ff_outbox.h>
#include <modules/ff_modulemanager.h>
#include <modules/outbox/fm_outbox.h>
#include <velkano/gui.h>
#include <velkgui/fox16_dialogs.h>
#include <widgora/action.h>
#include <zentavo/transaction.h>

#include "foxbank.h"
#include "mainwindow.h"
#include "session_answers.h"
#include "testsupport.h"
#include "user_actions.h"
#include "user_windows.h"

namespace {

// The labels of the questions' buttons.
const char *const kSendNow = "Send Now";
const char *const kDiscard = "Discard";
const char *const kStay = "Stay";
const char *const kQueueAgain = "Queue Again";
const char *const kMarkAborted = "Mark Aborted";

FXButton *buttonLabelled(FXWindow *dialog, const char *label) {
  return guitest::findChild<FXButton>(dialog, [label](FXButton *b) { return b->getText() == label; });
}

class WaitingJobsTest : public foxtest::BankBookTest {
protected:
  void SetUp() override {
    BankBookTest::SetUp();
    openBook();
    setUpBank();
    gui_ = std::make_unique<FF_Gui>(foxtest::app(), BE_GetUserDataFolder());
    gui_->setPasswordDb(VELK_DB_Group_new("TempPasswords"), 0);
    previousGui_ = VELK_Gui_GetGui();
    VELK_Gui_SetGui(gui_->getCInterface());
    // Another main window, so that closing the program's window does not end the test's
    // application.
    other_ = guitest::newWindow("other", 100, 100);
    other_->create();
    win_ = new MainWindow(foxtest::app(), "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600);
    win_->getModuleManager()->addModule(new FM_Outbox(win_->getModuleManager()));
    win_->create();
    guitest::showWindow(win_);
  }
  void TearDown() override {
    guitest::dropPendingActions();
    delete win_;
    delete other_;
    ZV_Transaction_List_Clear(foxtest::app()->getOutbox());
    VELK_Gui_SetGui(previousGui_);
    gui_.reset();
    BankBookTest::TearDown();
  }
  // The program's window opens the test's book (its question, if any, answered by what the
  // test queued before). The test's own handle is closed meanwhile, so that the window is the
  // only program on the book when it opens; the test reads the book back through it afterwards.
  void openInWindow() {
    ASSERT_EQ(0, BE_Book_Close(book_.get(), 0));
    ASSERT_EQ(0, win_->openDb(url("book").c_str()));
    ASSERT_EQ(0, BE_Book_Open(book_.get(), BE_BOOK_FLAGS_READWRITE));
    ASSERT_EQ(0, BE_Book_OpenTables(book_.get(), BE_BOOK_FLAGS_READWRITE));
  }
  // A SEPA transfer stored as queued and its job in the outbox.
  uint32_t queueTransfer() {
    const uint32_t id = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-450", BE_Statement_Status_Enqueued);
    BE_STATEMENT *read = nullptr;
    EXPECT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, id, &read));
    be::StatementPtr transfer(read);
    EXPECT_EQ(0, ffEnqueueTransfer(foxtest::app(), win_, transfer.get(), id));
    return id;
  }
  // An entry of the File menu chosen with the mouse: the menu title, then the entry.
  void clickFileMenu(const char *entry) { foxtest::clickMenuEntry(win_->getMenuBar(), "File", entry); }
  // Answers the next question of the program by clicking the button labelled answer; the
  // question's title lands in *title.
  void answerWith(const char *answer, std::string *title, const std::function<void()> &before = nullptr) {
    guitest::laterWithModal<FOX16_MessageDialog>([answer, title, before](FOX16_MessageDialog *question) {
      *title = question->getTitle().text();
      if (before) before();
      FXButton *button = buttonLabelled(question, answer);
      ASSERT_NE(nullptr, button) << answer;
      guitest::user::click(button);
    });
  }
  // Whether the program's window still exists (Quit deletes it).
  bool windowOpen() {
    for (FXWindow *w = foxtest::app()->getRootWindow()->getFirst(); w; w = w->getNext())
      if (w == win_) return true;
    return false;
  }

  std::unique_ptr<FF_Gui> gui_;
  VELK_GUI *previousGui_ = nullptr;
  FXMainWindow *other_ = nullptr;
  MainWindow *win_ = nullptr;
};

// Stay keeps the program, the book and the job as they were; Discard ends the program and
// marks the transfer aborted.
TEST_F(WaitingJobsTest, QuitAsksAndStayKeepsTheJobWhileDiscardAbortsIt) {
  openInWindow();
  const uint32_t id = queueTransfer();
  std::string title;
  answerWith(kStay, &title);
  clickFileMenu("Quit");
  EXPECT_EQ("Jobs Waiting in the Outbox", title);
  ASSERT_TRUE(windowOpen());
  EXPECT_NE(nullptr, win_->getBook());
  ASSERT_EQ(1u, ZV_Transaction_List_GetCount(foxtest::app()->getOutbox()));
  EXPECT_EQ(ZV_Transaction_StatusNone, ZV_Transaction_GetStatus(ZV_Transaction_List_First(foxtest::app()->getOutbox())));
  EXPECT_EQ(BE_Statement_Status_Enqueued, transferStatus(id));

  title.clear();
  answerWith(kDiscard, &title);
  clickFileMenu("Quit");
  EXPECT_EQ("Jobs Waiting in the Outbox", title);
  EXPECT_FALSE(windowOpen());
  win_ = nullptr;  // the toolkit deleted the window
  EXPECT_EQ(0u, ZV_Transaction_List_GetCount(foxtest::app()->getOutbox()));
  EXPECT_EQ(BE_Statement_Status_Aborted, transferStatus(id));
}

// File > Close Database asks the same: Stay keeps the book open, Discard closes it.
TEST_F(WaitingJobsTest, CloseDatabaseAsksToo) {
  openInWindow();
  const uint32_t id = queueTransfer();
  std::string title;
  answerWith(kStay, &title);
  clickFileMenu("Close Database");
  EXPECT_EQ("Jobs Waiting in the Outbox", title);
  EXPECT_NE(nullptr, win_->getBook());
  EXPECT_EQ(BE_Statement_Status_Enqueued, transferStatus(id));
  title.clear();
  answerWith(kDiscard, &title);
  clickFileMenu("Close Database");
  EXPECT_EQ("Jobs Waiting in the Outbox", title);
  EXPECT_EQ(nullptr, win_->getBook());
  EXPECT_TRUE(windowOpen());
  EXPECT_EQ(BE_Statement_Status_Aborted, transferStatus(id));
}

// Send Now runs the online session before the program ends: the bank accepts the transfer.
TEST_F(WaitingJobsTest, QuitWithSendNowSendsTheJobsFirst) {
  openInWindow();
  const uint32_t id = queueTransfer();
  std::string title;
  std::unique_ptr<foxtest::SessionAnswers> answers;
  // The session's dialogs are answered once the question was answered.
  answerWith(kSendNow, &title, [&answers] { answers = std::make_unique<foxtest::SessionAnswers>(); });
  clickFileMenu("Quit");
  ASSERT_NE(nullptr, answers);
  EXPECT_EQ("Jobs Waiting in the Outbox", title);
  EXPECT_FALSE(windowOpen());
  win_ = nullptr;
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(id));
}

// Without waiting jobs Quit asks nothing.
TEST_F(WaitingJobsTest, QuitWithoutWaitingJobsAsksNothing) {
  openInWindow();
  std::string title;
  guitest::later([&title] {
    if (auto *question = dynamic_cast<FOX16_MessageDialog *>(guitest::findModal())) {
      title = question->getTitle().text();
      usersteps::press(question, FOX16_MessageDialog::ID_BUTTON3);
    }
  });
  clickFileMenu("Quit");
  EXPECT_EQ("", title);
  EXPECT_FALSE(windowOpen());
  win_ = nullptr;
}

// A transfer a former run stored as queued, without a job in the outbox: opening the book
// asks, and each answer leaves a state the user can act on.
struct OrphanCase {
  const char *answer;
  int status;       // of the transfer afterwards
  size_t jobs;      // in the outbox afterwards
};

class OrphanedTransfersTest : public WaitingJobsTest, public ::testing::WithParamInterface<OrphanCase> {};

TEST_P(OrphanedTransfersTest, OpeningTheBookAsksWhatBecomesOfThem) {
  const OrphanCase &c = GetParam();
  const uint32_t orphan = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-120", BE_Statement_Status_Enqueued);
  const uint32_t accepted = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-80", BE_Statement_Status_Accepted);
  std::string title;
  answerWith(c.answer, &title);
  openInWindow();
  EXPECT_EQ("Queued Transfers Without a Job", title);
  EXPECT_EQ(c.status, transferStatus(orphan));
  EXPECT_EQ(BE_Statement_Status_Accepted, transferStatus(accepted));
  ASSERT_EQ(c.jobs, ZV_Transaction_List_GetCount(foxtest::app()->getOutbox()));
  if (c.jobs > 0) {
    EXPECT_EQ(orphan, ZV_Transaction_GetIdForApplication(ZV_Transaction_List_First(foxtest::app()->getOutbox())));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, OrphanedTransfersTest,
                         ::testing::Values(OrphanCase{kQueueAgain, BE_Statement_Status_Enqueued, 1},
                                           OrphanCase{kMarkAborted, BE_Statement_Status_Aborted, 0}));

// While the question is open another program changes the transfer: it sends it (the bank
// accepted it) or renames its payee. The answer goes onto the transfer as the book holds it
// then: one sent meanwhile is neither aborted nor queued again and a box says so in words; a
// renamed one is aborted keeping the new payee, or queued as the book now holds it. The book
// stays sound for `check`.
struct ChangedMeanwhileCase {
  const char *answer;
  const char *field;  // what the other program changes: "status" or "name"
  int status;         // of the transfer afterwards
  size_t jobs;        // in the outbox afterwards
  bool told;          // a box says that another program changed it
};

class OrphanChangedMeanwhileTest : public WaitingJobsTest,
                                   public ::testing::WithParamInterface<ChangedMeanwhileCase> {};

TEST_P(OrphanChangedMeanwhileTest, TheAnswerKeepsWhatAnotherProgramDidMeanwhile) {
  const ChangedMeanwhileCase &c = GetParam();
  ASSERT_NO_FATAL_FAILURE(giveEuroItsSmallestUnit());
  const bool sent = std::string(c.field) == "status";
  const uint32_t orphan = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-120", BE_Statement_Status_Enqueued);
  const std::string book = url("book");
  const std::string value = sent ? std::to_string(BE_Statement_Status_Accepted) : "Renamed Elsewhere";
  testsupport::RunResult other;
  std::string title, told;
  answerWith(c.answer, &title, [&] {
    other = testsupport::run({FOXTEST_OTHER_WRITER, book, "transfer", std::to_string(orphan), c.field, value});
    if (!c.told) return;
    guitest::laterWithModal<FXMessageBox>([&told](FXMessageBox *box) {
      told = box->getTitle().text();
      if (auto *label = guitest::findChild<FXLabel>(box, [](FXLabel *l) { return l->getText().find("transfer") >= 0; }))
        told += std::string(": ") + label->getText().text();
      useractions::press(box, FXMessageBox::ID_CLICKED_OK);
    });
  });
  openInWindow();
  ASSERT_EQ(0, other.status) << other.err;
  EXPECT_EQ("Queued Transfers Without a Job", title);
  EXPECT_EQ(c.status, transferStatus(orphan));
  ASSERT_EQ(c.jobs, ZV_Transaction_List_GetCount(foxtest::app()->getOutbox()));
  // A job is made from the transfer as the book holds it, not as it was read before the question.
  if (c.jobs > 0)
    EXPECT_STREQ("Renamed Elsewhere",
                 ZV_Transaction_GetRemoteName(ZV_Transaction_List_First(foxtest::app()->getOutbox())));
  if (c.told) {
    EXPECT_NE(std::string::npos, told.find("Changed in Another Program")) << told;
    EXPECT_NE(std::string::npos, told.find("changed or deleted by another program")) << told;
  }
  BE_STATEMENT *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, orphan, &raw));
  be::StatementPtr stored(raw);
  if (!sent) EXPECT_STREQ("Renamed Elsewhere", BE_Statement_GetRemoteName(stored.get()));
  const testsupport::RunResult check = testsupport::run({testsupport::binPath("brindor-cli"), "check", "-D", book});
  EXPECT_EQ(0, check.status) << check.out << check.err;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OrphanChangedMeanwhileTest,
    ::testing::Values(ChangedMeanwhileCase{kMarkAborted, "status", BE_Statement_Status_Accepted, 0, true},
                      ChangedMeanwhileCase{kQueueAgain, "status", BE_Statement_Status_Accepted, 0, true},
                      ChangedMeanwhileCase{kMarkAborted, "name", BE_Statement_Status_Aborted, 0, false},
                      ChangedMeanwhileCase{kQueueAgain, "name", BE_Statement_Status_Enqueued, 1, false}));

// Closing the question without an answer marks them aborted: none stays queued for nothing.
TEST_F(WaitingJobsTest, OrphanQuestionClosedWithEscapeMarksThemAborted) {
  const uint32_t orphan = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-120", BE_Statement_Status_Enqueued);
  guitest::laterWithModal<FOX16_MessageDialog>([](FOX16_MessageDialog *question) {
    guitest::user::activate(question);
    guitest::user::key(KEY_Escape);
  });
  openInWindow();
  EXPECT_EQ(BE_Statement_Status_Aborted, transferStatus(orphan));
  EXPECT_EQ(0u, ZV_Transaction_List_GetCount(foxtest::app()->getOutbox()));
}

}  // namespace

// While another program holds the book, the transfers it queued may sit in its outbox: the
// window says the book is open elsewhere and leaves them as they are.
TEST_F(WaitingJobsTest, TransfersAnotherProgramHoldsAreLeftAloneAtOpen) {
  const uint32_t queued = addTransfer(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, "-120", BE_Statement_Status_Enqueued);
  foxtest::MessageBoxes boxes;
  ASSERT_EQ(0, win_->openDb(url("book").c_str()));  // the test's handle stays open: another program
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Book Open in Another Program", boxes.boxes()[0].title);
  EXPECT_EQ(BE_Statement_Status_Enqueued, transferStatus(queued));
}
