// A book file replaced under an open editor, as a sync tool does it (renamed over the book's
// file): the user turns to the main window while Edit Account is open and presses Ok there.
// Nothing is asked behind the editor, its store is refused in words and the dialog comes back
// with what was typed; once it is closed, the program asks whether to open the book at its
// place again and does so. Nothing of the editor lands in either file, the program goes on,
// and the book at the place checks sound.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <dialogs/accounts/ff_editaccount.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_check.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_open.h>
#include <modules/accounts/fm_accountaccpage.h>
#include <modules/accounts/fm_accountpage.h>
#include <modules/accounts/fm_accounts.h>
#include <modules/ff_modulemanager.h>
#include <strovia/db.h>
#include <strovia/sharing.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <views/ff_accounttree.h>

#include "../../lib/dialogs/user_steps.h"
#include "foxbook.h"
#include "foxtest.h"
#include "mainwindow.h"
#include "module_table.h"

namespace {

class ReplacedBookTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    const uint32_t eur = addCurrency("EUR");
    giro_ = addAccountWith({.name = "Giro", .type = BE_AccountType_Asset, .commodity = eur});
    foxtest::app()->setBook(nullptr);
    BE_Book_Close(book_.get(), 0);
    book_.reset();
    makeBook("incoming");
  }
  void TearDown() override {
    guitest::dropPendingActions();
    if (win_) {
      win_->closeDb();
      delete win_;
    }
    BookTest::TearDown();
  }

  // The main window on the book, the chart of accounts shown.
  void startProgram() {
    win_ = new MainWindow(foxtest::app(), "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 1000, 700);
    registerModules(foxtest::app(), win_->getModuleManager());
    win_->create();
    guitest::showWindow(win_);
    ASSERT_EQ(0, win_->openDb(url("book").c_str()));
    ASSERT_EQ(1, win_->getModuleManager()->selectModule(4));
    for (FF_Module *m : win_->getModuleManager()->getModules())
      if (auto *accounts = dynamic_cast<FM_Accounts *>(m)) tree_ = accounts->getPage()->getAccountsPage()->getTree();
    ASSERT_NE(nullptr, tree_);
    guitest::flush();
  }
  // The names of the accounts of the book at the place, read by a handle of the test's own,
  // after its check: both checks must pass.
  std::vector<std::string> accountsAtThePlace() {
    brindortest::Book checked = newBook("dir://", "book");
    EXPECT_TRUE(checked);
    if (!checked) return {};
    EXPECT_EQ(0, BE_Book_Open(checked.get(), BE_BOOK_FLAGS_READ));
    EXPECT_EQ(0, BE_Book_OpenTables(checked.get(), BE_BOOK_FLAGS_READ));
    velk::BufferPtr report(VELK_Buffer_new(nullptr, 256, 0, 1));
    EXPECT_EQ(0, STV_DB_Check(BE_Book_GetDataBase(checked.get()), report.get())) << VELK_Buffer_GetStart(report.get());
    EXPECT_EQ(0, BE_Book_CheckRecords(checked.get(), report.get())) << VELK_Buffer_GetStart(report.get());
    be::AccountListPtr list(BE_Account_List_new());
    EXPECT_EQ(0, BE_Book_ReadAccountList(checked.get(), BE_BOOK_TABLE_TYPE_ACCOUNT, list.get()));
    std::vector<std::string> names;
    for (BE_ACCOUNT *a = BE_Account_List_First(list.get()); a; a = BE_Account_List_Next(a))
      names.push_back(brindortest::text(BE_Account_GetName(a)));
    BE_Book_Close(checked.get(), 0);
    return names;
  }

  uint32_t giro_ = 0;
  MainWindow *win_ = nullptr;
  FF_AccountTree *tree_ = nullptr;
};

TEST_F(ReplacedBookTest, AnEditorOpenOverAReplacedFileStoresNothingAndTheReopenFollowsIt) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  foxtest::MessageBoxes boxes;
  boxes.answer("Book File Replaced", FXMessageBox::ID_CLICKED_YES);
  bool askedUnderTheEditor = false;
  std::string shownAgain;
  int passes = 0;
  // First pass: the file is replaced, the user turns to the main window and back, types a
  // name and presses Ok. Second pass (the refused store brings the dialog back): the name
  // shown is noted and the dialog cancelled.
  std::function<void(FF_EditAccount *)> pass = [&](FF_EditAccount *dialog) {
    if (++passes == 1) {
      ASSERT_EQ(0, rename(home_.file("incoming/strovia.db").c_str(), home_.file("book/strovia.db").c_str()));
      guitest::user::activate(win_);
      guitest::user::waitUntil([&] { return boxes.any("Book File Replaced"); }, 1000);
      askedUnderTheEditor = boxes.any("Book File Replaced");
      guitest::user::activate(dialog);
      usersteps::retype(dialog->getNameField(), "Renamed");
      guitest::laterWithModal<FF_EditAccount>(pass);
      usersteps::ok(dialog);
    } else {
      shownAgain = dialog->getNameField()->getText().text();
      usersteps::cancel(dialog);
    }
  };
  guitest::laterWithModal<FF_EditAccount>(pass);
  ASSERT_TRUE(usersteps::chooseFromMenu(tree_, tree_->findAccountItemById((int)giro_), "Edit Account"));
  ASSERT_TRUE(guitest::user::waitUntil([&] { return boxes.any("Book File Replaced"); }))
      << testing::PrintToString(boxes.shown());
  guitest::user::waitUntil([] { return guitest::findModal() == nullptr; });

  EXPECT_FALSE(askedUnderTheEditor) << "the question opened under the editor";
  EXPECT_EQ(2, passes);
  EXPECT_EQ("Renamed", shownAgain) << "the dialog did not come back with what was typed";
  const std::string shown = testing::PrintToString(boxes.shown());
  EXPECT_NE(std::string::npos, shown.find("replaced or removed by another program")) << shown;
  // The book at the place is open now, as it is: the incoming book without accounts.
  ASSERT_NE(nullptr, win_->getBook());
  EXPECT_FALSE(STV_DB_FileReplaced(BE_Book_GetDataBase(win_->getBook())));
  ASSERT_EQ(0, win_->closeDb());
  EXPECT_EQ(std::vector<std::string>{}, accountsAtThePlace());
}

}  // namespace
