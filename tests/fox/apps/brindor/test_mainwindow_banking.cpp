// File > Import File: a CSV statement file read through the banking layer's importer
// dialog (its real widgets, run by the FOX dialog runner) lands in the book once, however
// often it is imported, and its statements are booked after the check dialog; the
// importer's choices are kept for the next import. Extra > Online Banking Setup shows the
// banking layer's setup dialog; Extra > Assign Partners gives stored transfers and
// statements their partners.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <velkano/gui.h>
#include <velkano/holders.h>
#include <velkgui/fox16_gui.h>
#include <velkgui/fox16_runner.h>

#include <dialogs/ff_edittransactions.h>

#include "foxbook.h"
#include "mainwindow.h"

namespace {

class ImportFileTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    gui_ = std::make_unique<FOX16_Gui>(foxtest::app());
    previousGui_ = VELK_Gui_GetGui();
    VELK_Gui_SetGui(gui_->getCInterface());
    const std::string profiles = home_.file("zentavo") + "/profiles/csv";
    std::filesystem::create_directories(profiles);
    testsupport::writeFile(profiles + "/simple.conf",
                           "profile {\n name = \"simple\"\n columns = \"localBankCode\", \"localAccountNumber\", "
                           "\"date\", \"value\", \"purpose\"\n}\n");
    file_ = home_.file("march.csv");
    testsupport::writeFile(file_, "12030000;1234567890;20260301;-12.5;Bakery\n"
                                  "12030000;1234567890;20260302;100;Salary\n");
    win = new MainWindow(foxtest::app(), "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600);
    win->create();
    ASSERT_EQ(0, win->openDb(makeBook().c_str()));
    be::CommodityPtr eur(BE_Commodity_new());
    BE_Commodity_SetCode(eur.get(), "EUR");
    ASSERT_EQ(0, BE_Book_AddCommodity(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1));
    be::BankAccountPtr own(BE_BankAccount_new());
    BE_BankAccount_SetBankCode(own.get(), "12030000");
    BE_BankAccount_SetAccountNumber(own.get(), "1234567890");
    BE_BankAccount_SetCurrency(own.get(), "EUR");
    ASSERT_EQ(0, BE_Book_AddBankAccount(win->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, own.get(), 1));
    // The profile chosen at an earlier import.
    velk::DbNodePtr presets(VELK_DB_Group_new("generic"));
    VELK_DB_SetCharValue(presets.get(), 0, "profile", "simple");
    ASSERT_EQ(0, foxtest::app()->setConfigGroup("importprefs", "generic", presets.get(), true, true));
  }
  void TearDown() override {
    delete win;
    VELK_Gui_SetGui(previousGui_);
    gui_.reset();
    BookTest::TearDown();
  }

  // Runs File > Import File: the importer wizard gets the file (typed unless preset) and is
  // finished; the check dialog of new statements, when it shows, is accepted → whether it
  // showed.
  bool importFile(bool typeFile) {
    auto watch = std::make_shared<CheckDialogWatch>();
    guitest::later([this, typeFile, watch] {
      guitest::flush();
      auto *runner = dynamic_cast<FOX16_DialogRunner *>(guitest::findModal());
      ASSERT_NE(nullptr, runner);
      EXPECT_EQ(FXString("Import Transactions"), runner->getTitle());
      if (typeFile)
        guitest::type(runner->widget("file"), file_);
      guitest::command(runner, FOX16_DialogRunner::ID_NEXT);
      guitest::command(runner, FOX16_DialogRunner::ID_NEXT);
      ASSERT_EQ(2, runner->getPage());
      acceptCheckDialog(watch);
      guitest::command(runner, FXDialogBox::ID_ACCEPT);
    });
    guitest::command(win, MainWindow::ID_FILE_IMPORT);
    // Queued looks for the check dialog end once the command returned.
    watch->done = true;
    return watch->checked;
  }
  struct CheckDialogWatch {
    bool checked = false;
    bool done = false;
  };
  static void acceptCheckDialog(const std::shared_ptr<CheckDialogWatch> &watch) {
    guitest::later([watch] {
      if (watch->done)
        return;
      auto *edit = dynamic_cast<FF_EditTransactions *>(guitest::findModal());
      if (edit == nullptr) {
        acceptCheckDialog(watch);
        return;
      }
      watch->checked = true;
      guitest::command(edit, FXDialogBox::ID_ACCEPT);
    });
  }
  template <class List, auto New, auto Read, auto Count>
  uint32_t count(int tableType) {
    List list(New());
    Read(win->getBook(), tableType, list.get());
    return Count(list.get());
  }
  uint32_t statements() {
    return count<be::StatementListPtr, BE_Statement_List_new, BE_Book_ReadStatementList, BE_Statement_List_GetCount>(
        BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  }
  uint32_t transactions() {
    return count<be::TransactionListPtr, BE_Transaction_List_new, BE_Book_ReadTransactionList,
                 BE_Transaction_List_GetCount>(BE_BOOK_TABLE_TYPE_TRANSACTION);
  }

  std::unique_ptr<FOX16_Gui> gui_;
  VELK_GUI *previousGui_ = nullptr;
  std::string file_;
  MainWindow *win = nullptr;
};

}  // namespace

TEST_F(ImportFileTest, StatementsLandOnceAndAreBookedAfterTheCheckDialog) {
  EXPECT_TRUE(importFile(true));
  EXPECT_EQ(2u, statements());
  // Every new statement became a booked transaction (besides the opening balances of the
  // accounts the booking made).
  const uint32_t booked = transactions();
  EXPECT_LE(2u, booked);

  // The importer's choices were kept: the file is preset the second time.
  velk::DbNodePtr presets(foxtest::app()->getConfigGroup("importprefs", "generic", true, true));
  ASSERT_TRUE(presets);
  EXPECT_EQ(file_, VELK_DB_GetCharValue(presets.get(), "file", 0, ""));
  EXPECT_STREQ("simple", VELK_DB_GetCharValue(presets.get(), "profile", 0, ""));

  EXPECT_FALSE(importFile(false));  // nothing new to check
  EXPECT_EQ(2u, statements());
  EXPECT_EQ(booked, transactions());
}

TEST_F(ImportFileTest, OnlineBankingSetupShowsTheBankingLayersSetupDialog) {
  bool shown = false;
  guitest::later([&shown] {
    guitest::flush();
    auto *runner = dynamic_cast<FOX16_DialogRunner *>(guitest::findModal());
    ASSERT_NE(nullptr, runner);
    shown = true;
    EXPECT_EQ(FXString("Online Banking Setup"), runner->getTitle());
    EXPECT_NE(nullptr, runner->widget("user"));
    guitest::command(runner, FXDialogBox::ID_CANCEL);
  });
  guitest::command(win, MainWindow::ID_EXTRA_ONLINE_SETUP);
  EXPECT_TRUE(shown);
}

TEST_F(ImportFileTest, AssignPartnersGivesTheStoredRecordsOfItsTablePartners) {
  const struct {
    int command;
    int tableType;
  } cases[] = {
      {MainWindow::ID_EXTRA_ASSIGN_PARTNERS_TRANSFERS, BE_BOOK_TABLE_TYPE_BANKTRANSFER},
      {MainWindow::ID_EXTRA_ASSIGN_PARTNERS_STATEMENTS, BE_BOOK_TABLE_TYPE_BANKSTATEMENT},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tableType);
    be::StatementPtr stored(BE_Statement_new());
    BE_Statement_SetRemoteName(stored.get(), "Corner Bakery");
    ASSERT_EQ(0, BE_Book_AddStatement(win->getBook(), c.tableType, stored.get(), 1));
    guitest::command(win, c.command);
    be::StatementListPtr list(BE_Statement_List_new());
    ASSERT_EQ(0, BE_Book_ReadStatementList(win->getBook(), c.tableType, list.get()));
    ASSERT_EQ(1u, BE_Statement_List_GetCount(list.get()));
    EXPECT_NE(0u, BE_Statement_GetPartnerId(BE_Statement_List_First(list.get())));
  }
}
