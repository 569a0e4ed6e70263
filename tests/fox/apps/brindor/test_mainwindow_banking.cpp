// File > Import File: a CSV statement file (UTF-8, Windows-1252 or UTF-16) read through the
// banking layer's importer dialog (its real widgets, run by the FOX dialog runner) lands in
// the book once, however often it is imported, and its statements are booked after the
// check dialog; the importer's choices are kept for the next import. File > Import From
// Hestrel does the same with the older program's files below the banking layer's user data
// folder. Extra > Online Banking Setup shows the banking layer's setup dialog; Extra > Assign
// Partners gives stored transfers and statements their partners.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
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
#include <zentavo/banking.h>
#include <widgora/action.h>

#include <dialogs/ff_edittransactions.h>
#include <dialogs/tan/ff_flickerdialog.h>

#include "app_user_steps.h"
#include "foxbook.h"
#include "mainwindow.h"
#include "user_windows.h"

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
    testsupport::writeFile(file_,
                           "12030000;1234567890;20260301;-12.5;Bakery\n"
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
  // finished; the check dialog of new statements, when it shows, is accepted (or cancelled,
  // and the question answered Yes) → whether it showed.
  bool importFile(bool typeFile, bool accept = true) {
    return runAcceptingCheckDialog(
        "Import File",
        [this, typeFile](FOX16_DialogRunner *runner) {
          EXPECT_EQ(FXString("Import Transactions"), runner->getTitle());
          if (typeFile) usersteps::retype(runner->widget("file"), file_);
          usersteps::press(runner, FOX16_DialogRunner::ID_NEXT);
          usersteps::press(runner, FOX16_DialogRunner::ID_NEXT);
          ASSERT_EQ(2, runner->getPage());
          usersteps::ok(runner);
        },
        accept);
  }
  // Chooses the entry of the File menu; first answers the dialog the entry opens with before
  // (when given), then accepts the check dialog of new statements when it shows → whether it
  // showed.
  bool runAcceptingCheckDialog(const char *fileEntry, const std::function<void(FOX16_DialogRunner *)> &before = nullptr,
                               bool accept = true) {
    auto watch = std::make_shared<CheckDialogWatch>();
    watch->accept = accept;
    if (before)
      guitest::laterWithModal<FOX16_DialogRunner>([before, watch](FOX16_DialogRunner *runner) {
        before(runner);
        acceptCheckDialog(watch);
      });
    else
      acceptCheckDialog(watch);
    appsteps::choose(win, "File", {fileEntry});
    // Queued looks for the check dialog end once the command returned.
    watch->done = true;
    toldNothingNew = watch->nothingNew;
    return watch->checked;
  }
  struct CheckDialogWatch {
    bool accept = true;
    bool checked = false;
    bool nothingNew = false;
    bool done = false;
  };
  static void acceptCheckDialog(const std::shared_ptr<CheckDialogWatch> &watch) {
    guitest::later([watch] {
      if (watch->done) return;
      // A file whose statements are all in the book says so; the user takes note with Return.
      if (auto *box = dynamic_cast<FXMessageBox *>(guitest::findModal()); box && box->getTitle() == "Nothing New") {
        watch->nothingNew = true;
        guitest::user::key(KEY_Return);
        return;
      }
      auto *edit = dynamic_cast<FF_EditTransactions *>(guitest::findModal());
      if (edit == nullptr) {
        acceptCheckDialog(watch);
        return;
      }
      watch->checked = true;
      if (watch->accept) {
        usersteps::ok(edit);
        return;
      }
      guitest::laterWithModal<FXMessageBox>(
          [](FXMessageBox *question) { usersteps::press(question, FXMessageBox::ID_CLICKED_YES); });
      usersteps::cancel(edit);
    });
  }
  // Whether the last command said that nothing in its file was new.
  bool toldNothingNew = false;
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
  // The categories of the stored statements, by purpose.
  std::map<std::string, std::string> statementCategories() {
    be::StatementListPtr list(BE_Statement_List_new());
    BE_Book_ReadStatementList(win->getBook(), BE_BOOK_TABLE_TYPE_BANKSTATEMENT, list.get());
    std::map<std::string, std::string> categories;
    for (BE_STATEMENT *st = BE_Statement_List_First(list.get()); st; st = BE_Statement_List_Next(st)) {
      const char *purpose = BE_Statement_GetPurpose(st);
      const char *category = BE_Statement_GetCategory(st);
      categories[purpose ? purpose : ""] = category ? category : "";
    }
    return categories;
  }
  // The path of the account named name ("Expenses/Car"), empty when there is none.
  std::string accountPath(const char *name) {
    be::AccountListPtr list(BE_Account_List_new());
    BE_Book_ReadAccountList(win->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, list.get());
    for (BE_ACCOUNT *a = BE_Account_List_First(list.get()); a; a = BE_Account_List_Next(a)) {
      if (BE_Account_GetName(a) == nullptr || std::string(BE_Account_GetName(a)) != name) continue;
      std::string path = name;
      for (BE_ACCOUNT *p = BE_Account_List_GetById(list.get(), BE_Account_GetParentId(a)); p;
           p = BE_Account_List_GetById(list.get(), BE_Account_GetParentId(p)))
        path = std::string(BE_Account_GetName(p)) + "/" + path;
      return path;
    }
    return std::string();
  }

  std::unique_ptr<FOX16_Gui> gui_;
  VELK_GUI *previousGui_ = nullptr;
  std::string file_;
  MainWindow *win = nullptr;
};

// The older program's files (fixture: one account with a transfer, nested categories, two
// statement files in nested folders) below the banking layer's user data folder.
class ImportHestrelTest : public ImportFileTest {
protected:
  void SetUp() override {
    ImportFileTest::SetUp();
    velk::BufferPtr folder = velk::newBuffer(256);
    ASSERT_EQ(0, ZV_Banking_GetUserDataDir(foxtest::app()->getBanking(), folder.get()));
    hestrel_ = std::string(VELK_Buffer_GetStart(folder.get())) + "/apps/hestrel";
    std::filesystem::create_directories(hestrel_);
    std::filesystem::copy(testsupport::dataPath("fox/hestrel/apps/hestrel"), hestrel_,
                          std::filesystem::copy_options::recursive);
  }
  std::string hestrel_;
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
  EXPECT_TRUE(toldNothingNew);
  EXPECT_EQ(2u, statements());
  EXPECT_EQ(booked, transactions());
}

// Cancel in the check dialog discards the statements with their bookings; the same file then
// offers them again.
TEST_F(ImportFileTest, ACancelledImportLeavesNothingAndTheFileIsOfferedAgain) {
  const uint32_t accountsBefore =
      count<be::AccountListPtr, BE_Account_List_new, BE_Book_ReadAccountList, BE_Account_List_GetCount>(
          BE_BOOK_TABLE_TYPE_ACCOUNT);
  EXPECT_TRUE(importFile(true, false));
  EXPECT_EQ(0u, statements());
  EXPECT_EQ(0u, transactions());
  EXPECT_EQ(accountsBefore,
            (count<be::AccountListPtr, BE_Account_List_new, BE_Book_ReadAccountList, BE_Account_List_GetCount>(
                BE_BOOK_TABLE_TYPE_ACCOUNT)));

  EXPECT_TRUE(importFile(false));
  EXPECT_EQ(2u, statements());
  EXPECT_LE(2u, transactions());
}

// A statement file written in Windows-1252 (umlauts, the euro sign at 0x80) lands with the
// texts in UTF-8.
TEST_F(ImportFileTest, AWindows1252FileLandsWithItsUmlauts) {
  testsupport::writeFile(file_,
                         "12030000;1234567890;20260301;-12.5;B\xe4"
                         "ckerei M\xfcller\n"
                         "12030000;1234567890;20260302;100;Gehalt M\xe4rz \x80 Stra\xdf"
                         "e\n");
  EXPECT_TRUE(importFile(true));
  std::vector<std::string> purposes;
  for (const auto &[purpose, category] : statementCategories()) purposes.push_back(purpose);
  EXPECT_EQ((std::vector<std::string>{"B\u00e4ckerei M\u00fcller", "Gehalt M\u00e4rz \u20ac Stra\u00dfe"}), purposes);
}

// A statement file written in UTF-16 with its byte order mark, as some banks export, lands
// like any other although the profile names another character set.
TEST_F(ImportFileTest, AUtf16FileLandsWithItsUmlauts) {
  std::string file = "\xFF\xFE";
  for (const char16_t unit : std::u16string(u"12030000;1234567890;20260301;-12.5;B\u00e4ckerei \u20ac\r\n")) {
    file += char(unit & 0xFF);
    file += char(unit >> 8);
  }
  testsupport::writeFile(file_, file);
  EXPECT_TRUE(importFile(true));
  std::vector<std::string> purposes;
  for (const auto &[purpose, category] : statementCategories()) purposes.push_back(purpose);
  EXPECT_EQ((std::vector<std::string>{"B\u00e4ckerei \u20ac"}), purposes);
}

TEST_F(ImportFileTest, OnlineBankingSetupShowsTheBankingLayersSetupDialog) {
  bool shown = false;
  guitest::laterWithModal<FOX16_DialogRunner>([&shown](FOX16_DialogRunner *runner) {
    shown = true;
    EXPECT_EQ(FXString("Online Banking Setup"), runner->getTitle());
    EXPECT_NE(nullptr, runner->widget("user"));
    usersteps::cancel(runner);
  });
  appsteps::choose(win, "Extra", {"Online Banking Setup"});
  EXPECT_TRUE(shown);
}

// Extra > HBCI... > Setup a PIN/TAN User opens the online-banking setup; the entries of what
// the program does not have are shown disabled, with a book open or not.
TEST_F(ImportFileTest, PinTanUserOpensTheSetupAndTheEntriesOfMissingMeansAreDisabled) {
  std::string shown;
  guitest::laterWithModal<FOX16_DialogRunner>([&shown](FOX16_DialogRunner *runner) {
    shown = runner->getTitle().text();
    usersteps::cancel(runner);
  });
  appsteps::choose(win, "Extra", {"HBCI...", "Setup a PIN/TAN User"});
  EXPECT_EQ("Online Banking Setup", shown);

  const char *const missing[] = {"fileImportTransfers", "mkExistingChipCardUser", "mkExistingKeyFileUser",
                                 "loadCellPhone"};
  for (bool open : {true, false}) {
    if (!open) win->closeDb();
    for (const char *action : missing) {
      FXXAction *a = win->getAction(action);
      ASSERT_NE(nullptr, a) << action;
      EXPECT_FALSE(a->isEnabled()) << action << " " << open;
    }
    EXPECT_EQ(open, win->getAction("mkExistingPinTanUser")->isEnabled());
  }
}

TEST_F(ImportFileTest, AssignPartnersGivesTheStoredRecordsOfItsTablePartners) {
  const struct {
    const char *entry;  // of Extra > Database Maintenance...; NULL: the command has no menu entry
    int command;
    int tableType;
  } cases[] = {
      {"Assign Partners to Transfers", MainWindow::ID_EXTRA_ASSIGN_PARTNERS_TRANSFERS, BE_BOOK_TABLE_TYPE_BANKTRANSFER},
      {nullptr, MainWindow::ID_EXTRA_ASSIGN_PARTNERS_STATEMENTS, BE_BOOK_TABLE_TYPE_BANKSTATEMENT},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tableType);
    be::StatementPtr stored(BE_Statement_new());
    BE_Statement_SetRemoteName(stored.get(), "Corner Bakery");
    ASSERT_EQ(0, BE_Book_AddStatement(win->getBook(), c.tableType, stored.get(), 1));
    if (c.entry)
      appsteps::choose(win, "Extra", {"Database Maintenance...", c.entry});
    else
      guitest::command(win, c.command);  // not a user's step: the command is in no menu; its handler is tested
    be::StatementListPtr list(BE_Statement_List_new());
    ASSERT_EQ(0, BE_Book_ReadStatementList(win->getBook(), c.tableType, list.get()));
    ASSERT_EQ(1u, BE_Statement_List_GetCount(list.get()));
    EXPECT_NE(0u, BE_Statement_GetPartnerId(BE_Statement_List_First(list.get())));
  }
}

TEST_F(ImportHestrelTest, StatementsLandOnceWithTheirCategories) {
  EXPECT_TRUE(runAcceptingCheckDialog("Import From Hestrel"));
  const std::map<std::string, std::string> expected = {
      {"Inspection", "expense:Expenses/Car"}, {"Salary January", "income:Salary"}, {"Bread", ""}};
  EXPECT_EQ(expected, statementCategories());
  // Booking made the accounts the categories name.
  EXPECT_EQ("Expenses/Car", accountPath("Car"));
  EXPECT_EQ("Salary", accountPath("Salary"));
  const uint32_t booked = transactions();
  EXPECT_LE(3u, booked);

  // A second run finds nothing new and says so in one box.
  foxtest::MessageBoxes boxes;
  EXPECT_FALSE(runAcceptingCheckDialog("Import From Hestrel"));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Nothing New", boxes.boxes()[0].title);
  EXPECT_EQ(3u, statements());
  EXPECT_EQ(booked, transactions());
}

TEST_F(ImportHestrelTest, MissingOrUnreadableDataIsShownInOneBoxAndNothingIsImported) {
  const struct {
    const char *file;
    const char *content;  // NULL: the file is removed
    const char *title;
    const char *message;
  } cases[] = {
      {"settings.conf", nullptr, "Import Error", "No Hestrel data was found in \""},
      {"settings.conf", "prg {\n  accounts {\n", "IO Error", "Error reading Hestrel settings ("},
      {"data/categories.db", "categories {\n  category = \"unclosed\n", "IO Error",
       "Error reading Hestrel category file ("},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.content ? " damaged" : " missing"));
    std::filesystem::remove_all(hestrel_);
    std::filesystem::copy(testsupport::dataPath("fox/hestrel/apps/hestrel"), hestrel_,
                          std::filesystem::copy_options::recursive);
    const std::string path = hestrel_ + "/" + c.file;
    if (c.content)
      testsupport::writeFile(path, c.content);
    else
      std::filesystem::remove(path);
    foxtest::MessageBoxes boxes;
    EXPECT_FALSE(runAcceptingCheckDialog("Import From Hestrel"));
    // One box, saying what went wrong.
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ(c.title, boxes.boxes()[0].title);
    EXPECT_EQ(0u, boxes.boxes()[0].text.find(c.message)) << boxes.boxes()[0].text;
    EXPECT_EQ(0u, statements());
  }
}

// Extra > HBCI > Test Flicker Graphic shows the flicker dialog on its fixed code.
TEST_F(ImportFileTest, TestFlickerGraphicShowsTheFlickerDialog) {
  bool shown = false;
  guitest::laterWithModal<FF_FlickerDialog>([&shown](FF_FlickerDialog *dialog) {
    shown = true;
    usersteps::cancel(dialog);
  });
  foxtest::MessageBoxes boxes;
  appsteps::choose(win, "Extra", {"HBCI...", "Test Flicker Graphic"});
  EXPECT_TRUE(shown);
  EXPECT_TRUE(boxes.boxes().empty());  // no "Not Available"
}

TEST_F(ImportHestrelTest, WithoutABookNothingHappens) {
  ASSERT_EQ(0, win->closeDb());
  foxtest::MessageBoxes boxes;
  // A user finds the entry disabled; the command itself does nothing either.
  EXPECT_FALSE(win->getAction("fileImportFromHst")->isEnabled());
  // not a user's step: a disabled entry sends nothing; the command's own guard is tested
  guitest::command(win, MainWindow::ID_FILE_IMPORT_FROM_HST);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(nullptr, foxtest::app()->getBook());
}
