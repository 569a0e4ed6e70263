// Commands of the main window's menus: the XML dump written through the file chooser
// (owner-only, never into the book's folder) and read into a new book, the document
// templates, and the database check.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

#include <fx.h>
#include <fxkeys.h>

#include <FXPNGImage.h>

#include <fstream>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <print/br_print_table_descr.h>

#include <app/ff_dialogentries.h>
#include <dialogs/trade/ff_edittrade.h>
#include <engine/lib/book/be_bankaccount.h>
#include <views/ff_bankaccounttree2.h>

#include "app_user_steps.h"
#include "ff_textreport.h"
#include "foxbook.h"
#include "foxtest.h"
#include "mainwindow.h"

namespace {

// The main window with the dialogs of other parts answered by the test.
class TestWindow : public MainWindow {
public:
  using MainWindow::MainWindow;
  FXString newDbUrl;
  const char *templateName = nullptr;  // accepted with this name when set
  FXString editedTitle;

protected:
  FXString selectNewDb(const FXString &) override { return newDbUrl; }
  bool editPrintTemplate(const FXString &title, BR_PRINT_TABLEDESCR *descr) override {
    editedTitle = title;
    if (templateName) BR_PrintTableDescr_SetName(descr, templateName);
    return templateName != nullptr;
  }
};

class MainWindowCommandsTest : public foxtest::BookTest {
protected:
  void TearDown() override {
    delete win;
    BookTest::TearDown();
  }
  TestWindow *make() {
    win = new TestWindow(foxtest::app(), "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600);
    win->create();
    return win;
  }
  // Opens a new book holding the currency EUR.
  void openBookWithEuro() {
    ASSERT_EQ(0, win->openDb(makeBook("source").c_str()));
    be::CommodityPtr eur(BE_Commodity_new());
    BE_Commodity_SetCode(eur.get(), "EUR");
    ASSERT_EQ(0, BE_Book_AddCommodity(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, eur.get(), 1));
  }
  TestWindow *win = nullptr;
};

std::string firstLine(const std::string &path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

TEST_F(MainWindowCommandsTest, WriteXmlFromTheMenuMakesAnOwnerOnlyDumpThatANewBookReads) {
  make();
  openBookWithEuro();
  const std::string dump = home_.file("book.xml");
  foxtest::MessageBoxes boxes;
  appsteps::answerFileChooser(dump);
  appsteps::choose(win, "Extra", {"Database Maintenance...", "Write Database to XML"});
  // The user hears that the dump is done, and where it went.
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Write Database to XML", boxes.boxes()[0].title);
  EXPECT_EQ("The database was written to \"" + dump + "\".", boxes.boxes()[0].text);
  struct stat st;
  ASSERT_EQ(0, stat(dump.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>", firstLine(dump));

  // Create Database from XML: a new book, opened, filled from the dump.
  win->closeDb();
  win->newDbUrl = url("restored").c_str();
  appsteps::answerFileChooser(dump);
  appsteps::choose(win, "File", {"Create Database from XML"});
  ASSERT_NE(nullptr, win->getBook());
  EXPECT_EQ(win->newDbUrl, win->getLastOpened());
  be::CommodityListPtr restored(BE_Commodity_List_new());
  ASSERT_EQ(0, BE_Book_ReadCommodityList(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, restored.get()));
  EXPECT_NE(nullptr, BE_Commodity_List_GetByCode(restored.get(), "EUR"));
}

TEST_F(MainWindowCommandsTest, WriteXmlRefusesTheBooksFolderAndCancelWritesNothing) {
  make();
  openBookWithEuro();
  const std::string inside = home_.file("source") + "/dump.xml";
  foxtest::MessageBoxes boxes;
  appsteps::answerFileChooser(inside);
  appsteps::choose(win, "Extra", {"Database Maintenance...", "Write Database to XML"});
  struct stat st;
  EXPECT_NE(0, stat(inside.c_str(), &st));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);

  appsteps::answerFileChooser("");
  appsteps::choose(win, "Extra", {"Database Maintenance...", "Write Database to XML"});
  EXPECT_EQ(1u, boxes.boxes().size());
}

// A name typed for the dump that names an existing file: the file is replaced only after the
// user agrees; No offers the chooser again with the focus in its name field, where a name
// typed at once (no click) replaces the refused one, and leaves the file as it was.
TEST_F(MainWindowCommandsTest, WriteXmlAsksBeforeReplacingAFile) {
  make();
  openBookWithEuro();
  const std::string dump = home_.file("old.xml");
  const std::string other = home_.file("other.xml");
  std::ofstream(dump) << "kept\n";
  const std::string written = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  for (const bool replace : {false, true}) {
    foxtest::MessageBoxes boxes;
    boxes.answer("Replace File", replace ? FXMessageBox::ID_CLICKED_YES : FXMessageBox::ID_CLICKED_NO);
    bool typed = false, nameFocused = false;
    appsteps::answerFileChooser(dump, &typed);
    if (!replace)
      guitest::laterWithModal(
          [&](FXWindow *w) { return typed && dynamic_cast<FXFileDialog *>(w) != nullptr && w->shown(); },
          [&](FXWindow *w) {
            auto *name = guitest::findChild<FXTextField>(w, [](FXTextField *f) { return f->isEditable(); });
            ASSERT_NE(nullptr, name);
            // Where the chooser sends the keys it gets: its focus path's end.
            FXWindow *keys = w;
            while (keys->getFocus()) keys = keys->getFocus();
            nameFocused = keys == name;
            guitest::user::type(other);
            guitest::user::key(KEY_Return);
          });
    appsteps::choose(win, "Extra", {"Database Maintenance...", "Write Database to XML"});
    ASSERT_EQ(2u, boxes.boxes().size());  // the question, then where the dump went
    EXPECT_EQ("Replace File", boxes.boxes()[0].title);
    EXPECT_EQ(!replace, nameFocused);
    EXPECT_EQ(replace ? written : "kept", firstLine(dump));
    if (!replace) EXPECT_EQ(written, firstLine(other));
  }
}

TEST_F(MainWindowCommandsTest, AFailedXmlReadLeavesTheBookAsItWas) {
  make();
  openBookWithEuro();
  const std::string bad = home_.file("bad.xml");
  std::ofstream(bad) << "<?xml version=\"1.0\"?>\n<brindor><table name=\"commodity\"><object id=\"9\">"
                        "<column name=\"id\">9</column><column name=\"code\">USD</column></object>"
                        "<object><column name=\"id\">x</column></object></table></brindor>\n";
  foxtest::MessageBoxes boxes;
  EXPECT_GT(0, win->readXml(bad.c_str()));
  guitest::flush();
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Database Error", boxes.boxes()[0].title);
  be::CommodityListPtr stored(BE_Commodity_List_new());
  ASSERT_EQ(0, BE_Book_ReadCommodityList(win->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, stored.get()));
  EXPECT_EQ(1u, BE_Commodity_List_GetCount(stored.get()));
}

TEST_F(MainWindowCommandsTest, DocumentTemplatesAreStoredOnlyWhenTheEditorAccepts) {
  make();
  br::PrintTableDescrPtr initial(BR_PrintTableDescr_new());
  BR_PrintTableDescr_SetName(initial.get(), "initial");
  BE_SetPsOffer(initial.get());

  appsteps::choose(win, "Edit", {"Document Templates...", "Offers"});  // cancelled: nothing stored
  EXPECT_EQ(FXString("Template for Offers"), win->editedTitle);
  EXPECT_STREQ("initial", BR_PrintTableDescr_GetName(BE_GetPsOffer()));

  win->templateName = "edited";
  appsteps::choose(win, "Edit", {"Document Templates...", "Offers"});  // no book needed
  EXPECT_STREQ("edited", BR_PrintTableDescr_GetName(BE_GetPsOffer()));
}

TEST_F(MainWindowCommandsTest, DocumentTemplateEntriesOpenTheDescriptionEditor) {
  FF_DialogEntriesScope scope;
  std::vector<std::string> titles;
  ffDialogs().editPrintTableDescr = [&titles](FF_App *, FXWindow *, const FXString &title, BR_PRINT_TABLEDESCR *d) {
    titles.emplace_back(title.text());
    BR_PrintTableDescr_SetColumnList(d, "code");
    return titles.size() == 1;  // the first accepted, the second cancelled
  };
  br::PrintTableDescrPtr sellOrders(BR_PrintTableDescr_new());
  BR_PrintTableDescr_SetColumnList(sellOrders.get(), "name");
  BE_SetPsSellOrder(sellOrders.get());
  auto *plain = new MainWindow(foxtest::app(), "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600);
  plain->create();
  appsteps::choose(plain, "Edit", {"Document Templates...", "Invoices"});
  // not a user's step: the sell orders' template has a command but no menu entry
  guitest::command(plain, MainWindow::ID_EDIT_DOCTMPL_LAST);
  delete plain;
  EXPECT_EQ((std::vector<std::string>{"Template for Invoices", "Template for Sell Orders"}), titles);
  EXPECT_STREQ("code", BR_PrintTableDescr_GetColumnList(BE_GetPsInvoice()));
  EXPECT_STREQ("name", BR_PrintTableDescr_GetColumnList(BE_GetPsSellOrder()));
}

TEST_F(MainWindowCommandsTest, CheckDatabaseShowsTheReport) {
  make();
  foxtest::MessageBoxes boxes;
  appsteps::choose(win, "Extra", {"Database Maintenance...", "Check Database"});  // no book: nothing
  EXPECT_TRUE(boxes.boxes().empty());
  openBookWithEuro();
  // One line per table: the report scrolls in a box that fits a 768 pixel high screen.
  std::string title, report;
  FXint height = 0;
  guitest::laterWithModal<FF_TextReport>([&](FF_TextReport *dialog) {
    title = dialog->getTitle().text();
    report = dialog->getText()->getText().text();
    height = dialog->getHeight();
    usersteps::ok(dialog);
  });
  appsteps::choose(win, "Extra", {"Database Maintenance...", "Check Database"});
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ("Database Check", title);
  EXPECT_LT(40, std::count(report.begin(), report.end(), '\n'));
  EXPECT_GT(height, 0);
  EXPECT_LE(height, 600);
}

// A stored balance that its splits do not sum to (an account with a balance and no split)
// is listed in the report of the check, by account, and so is a split whose transaction is
// gone, by table and id.
TEST_F(MainWindowCommandsTest, CheckDatabaseListsAccountsWhoseBalanceDiffersFromTheirSplits) {
  make();
  openBookWithEuro();
  BE_BOOK *book = win->getBook();
  be::AccountPtr giro(BE_Account_new());
  BE_Account_SetName(giro.get(), "Giro");
  ASSERT_EQ(0, BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, giro.get(), 1));
  be::AccountTreePtr tree(BE_Account_Tree_new());
  ASSERT_EQ(0, BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get()));
  stv::ValuePtr amount(STV_Value_fromString("189.13"));
  ASSERT_EQ(0, BE_Account_Tree_AddToBalance(tree.get(), BE_Account_GetId(giro.get()), amount.get(),
                                            BE_Account_GetPrimaryCommodityId(giro.get())));
  ASSERT_EQ(0, BE_Book_WriteAccountTreeBalances(book, tree.get(), 1));
  be::SplitPtr orphan(BE_Split_new());
  BE_Split_SetTransactionId(orphan.get(), 77);
  BE_Split_SetAccountId(orphan.get(), BE_Account_GetId(giro.get()));
  BE_Split_SetCommodityId(orphan.get(), BE_Account_GetPrimaryCommodityId(giro.get()));
  ASSERT_EQ(0, BE_Book_AddSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, orphan.get(), 1));

  std::string report;
  guitest::laterWithModal<FF_TextReport>([&](FF_TextReport *dialog) {
    report = dialog->getText()->getText().text();
    usersteps::ok(dialog);
  });
  appsteps::choose(win, "Extra", {"Database Maintenance...", "Check Database"});
  EXPECT_NE(std::string::npos, report.find("\"Giro\"")) << report;
  EXPECT_NE(std::string::npos, report.find("189.13")) << report;
  EXPECT_NE(std::string::npos, report.find("table \"split\", id 1: its transaction 77 does not exist")) << report;
}

TEST_F(MainWindowCommandsTest, PrinterTestKeepsItsPictureInANewPrivateFile) {
  make();
  testsupport::ScopedEnv tmp("TMPDIR", home_.path().c_str());
  FXPrinter printer{};
  printer.name = home_.file("page.ps").c_str();
  printer.flags = PRINT_DEST_FILE;
  printer.mediawidth = 300;
  printer.mediaheight = 200;
  printer.leftmargin = printer.rightmargin = printer.topmargin = printer.bottommargin = 20;
  FXString first, second;
  ASSERT_EQ(0, win->printTestPage(printer, first));
  ASSERT_EQ(0, win->printTestPage(printer, second));
  EXPECT_NE(first, second);
  for (const FXString &picture : {first, second}) {
    EXPECT_EQ(0, picture.find((home_.path() + "/brindor-test-").c_str())) << picture.text();
    struct stat st;
    ASSERT_EQ(0, stat(picture.text(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);
    FXPNGImage loaded(foxtest::app());
    FXFileStream stream;
    ASSERT_TRUE(stream.open(picture, FXStreamLoad));
    ASSERT_TRUE(loaded.loadPixels(stream));
    EXPECT_EQ(260, loaded.getWidth());
    EXPECT_EQ(160, loaded.getHeight());
  }
  EXPECT_EQ(0, firstLine(home_.file("page.ps")).find("%!PS"));
}

TEST_F(MainWindowCommandsTest, BankAccountTestShowsEveryBankAccountOfTheBook) {
  make();
  openBookWithEuro();
  for (const char *number : {"1111", "2222"}) {
    be::BankAccountPtr ba(BE_BankAccount_new());
    BE_BankAccount_SetAccountNumber(ba.get(), number);
    ASSERT_EQ(0, BE_Book_AddBankAccount(win->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, ba.get(), 1));
  }
  int shown = -1;
  std::vector<std::string> headers;
  guitest::later([&shown, &headers] {
    FXWindow *dialog = guitest::findModal();
    ASSERT_NE(nullptr, dialog);
    auto *tree = guitest::findChild<FF_BankAccountTree2>(dialog);
    ASSERT_NE(nullptr, tree);
    shown = tree->getNumItems();
    // The columns are sized to their captions and content, each wide enough for its caption.
    FXHeader *header = tree->getHeader();
    for (int i = 0; i < tree->getNumHeaders(); i++) {
      headers.push_back(tree->getHeaderText(i).text());
      EXPECT_GE(tree->getHeaderSize(i), header->getFont()->getTextWidth(tree->getHeaderText(i))) << headers.back();
    }
    guitest::user::key(KEY_Escape);  // the dialog has no buttons
  });
  win->showBankAccountTest();
  EXPECT_EQ(2, shown);
  EXPECT_EQ((std::vector<std::string>{"Bank Name", "Account Name", "SWIFT BIC", "IBAN", "Booked Balance",
                                      "Noted Balance", "Enqueued"}),
            headers);
}

TEST_F(MainWindowCommandsTest, TradeTestOpensTheTradeDialogOnANewTradeOnlyWithABook) {
  testsupport::ScopedEnv debugMenu("BR_DEBUG_FNS", "1");  // the Debug menu holds the trade test
  make();
  EXPECT_FALSE(win->showTradeTest());  // no book: no dialog
  openBookWithEuro();
  std::vector<std::string> titles;
  for (FXSelector answer : {FXDialogBox::ID_ACCEPT, FXDialogBox::ID_CANCEL}) {
    guitest::laterWithModal<FF_EditTrade>([&titles, answer](FF_EditTrade *dialog) {
      titles.push_back(dialog->getTitle().text());
      usersteps::press(dialog, answer);
    });
    brindortest::LogCapture log;
    appsteps::choose(win, "Debug", {"Debug Fn 3"});
    EXPECT_EQ(answer == FXDialogBox::ID_ACCEPT, log.contains(VELK_LoggerLevel_Info, "EditTrade: Ok"));
  }
  EXPECT_EQ((std::vector<std::string>{"Edit Trade", "Edit Trade"}), titles);
}
