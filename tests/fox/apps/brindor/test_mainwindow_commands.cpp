// Commands of the main window's menus: the XML dump written through the file chooser
// (owner-only, never into the book's folder) and read into a new book, the document
// templates, and the database check.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <fx.h>
#include <fxkeys.h>

#include <FXPNGImage.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <print/br_print_table_descr.h>
#include <strovia/holders.h>
#include <strovia/value.h>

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
    be::CommodityPtr eur = brindortest::newCurrency("EUR");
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

// Every kind of document with a ready template has its entry, and the entry edits that kind.
TEST_F(MainWindowCommandsTest, DocumentTemplateEntriesOpenTheDescriptionEditor) {
  FF_DialogEntriesScope scope;
  std::vector<std::string> titles;
  ffDialogs().editPrintTableDescr = [&titles](FF_App *, FXWindow *, const FXString &title, BR_PRINT_TABLEDESCR *d) {
    titles.emplace_back(title.text());
    BR_PrintTableDescr_SetColumnList(d, "code");
    return titles.size() != 2;  // the second cancelled
  };
  const struct {
    const char *entry, *title;
    void (*set)(const BR_PRINT_TABLEDESCR *);
    BR_PRINT_TABLEDESCR *(*get)();
    bool stored;
  } kinds[] = {
      {"Invoices", "Template for Invoices", BE_SetPsInvoice, BE_GetPsInvoice, true},
      {"Orders", "Template for Buy Orders", BE_SetPsBuyOrder, BE_GetPsBuyOrder, false},
      {"Payment Confirmations", "Template for Payment Confirmations", BE_SetPsPayment, BE_GetPsPayment, true},
      {"Cancellations", "Template for Cancellations", BE_SetPsCancellation, BE_GetPsCancellation, true},
      {"Received Documents", "Template for Received Documents", BE_SetPsReceived, BE_GetPsReceived, true},
      {nullptr, "Template for Sell Orders", BE_SetPsSellOrder, BE_GetPsSellOrder, true},
  };
  br::PrintTableDescrPtr before(BR_PrintTableDescr_new());
  BR_PrintTableDescr_SetColumnList(before.get(), "name");
  for (const auto &k : kinds) k.set(before.get());
  auto *plain = new MainWindow(foxtest::app(), "Brindor", nullptr, nullptr, DECOR_ALL, 0, 0, 800, 600);
  plain->create();
  std::vector<std::string> expectedTitles;
  for (const auto &k : kinds) {
    if (k.entry != nullptr)
      appsteps::choose(plain, "Edit", {"Document Templates...", k.entry});
    else  // not a user's step: the sell orders' template has a command but no menu entry
      guitest::command(plain, MainWindow::ID_EDIT_DOCTMPL_LAST);
    expectedTitles.emplace_back(k.title);
  }
  delete plain;
  EXPECT_EQ(expectedTitles, titles);
  for (const auto &k : kinds)
    EXPECT_STREQ(k.stored ? "code" : "name", BR_PrintTableDescr_GetColumnList(k.get())) << k.title;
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

// The picture goes to a new private file, which is gone once the page is printed; the
// PostScript holds every pixel of the picture and asks for a copy, so that a reader shows the
// page (Ghostscript, where installed, draws it).
TEST_F(MainWindowCommandsTest, PrinterTestPrintsAPageAndLeavesNoPictureBehind) {
  make();
  testsupport::ScopedEnv tmp("TMPDIR", home_.path().c_str());
  FXPrinter printer{};
  printer.flags = PRINT_DEST_FILE;
  printer.mediawidth = 300;
  printer.mediaheight = 200;
  printer.leftmargin = printer.rightmargin = printer.topmargin = printer.bottommargin = 20;
  const struct {
    const char *file;
    FXuint copies;
  } cases[] = {{"none-asked.ps", 0}, {"one.ps", 1}};
  FXString pictures[2];
  for (size_t i = 0; i < 2; i++) {
    SCOPED_TRACE(cases[i].file);
    const std::string ps = home_.file(cases[i].file);
    printer.name = ps.c_str();
    printer.numcopies = cases[i].copies;
    ASSERT_EQ(0, win->printTestPage(printer, pictures[i]));
    EXPECT_EQ(0, pictures[i].find((home_.path() + "/").c_str())) << pictures[i].text();
    EXPECT_NE(0, access(pictures[i].text(), F_OK)) << pictures[i].text() << " left behind";
    const std::string text = testsupport::readFile(ps);
    EXPECT_EQ(0u, text.find("%!PS"));
    EXPECT_NE(std::string::npos, text.find("/#copies 1 def")) << text.substr(0, 2000);
    // The image operator reads 260 x 160 pixels of three bytes: as many hex digits stand
    // between it and the page's end.
    const std::string image = "false 3\ncolorimage\n";
    const size_t data = text.find(image), end = text.find("grestore", data);
    ASSERT_NE(std::string::npos, data);
    ASSERT_NE(std::string::npos, end);
    const std::string hex = text.substr(data + image.size(), end - data - image.size());
    EXPECT_EQ(260u * 160u * 6u, static_cast<size_t>(std::count_if(hex.begin(), hex.end(), ::isxdigit)));
    if (access("/usr/bin/gs", X_OK) == 0) {
      const std::string png = home_.file("page.png");
      testsupport::RunResult r = testsupport::run({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                                   "-sDEVICE=png16m", "-r72", "-sOutputFile=" + png, ps});
      EXPECT_EQ(0, r.status) << r.err;
      FXPNGImage page(foxtest::app(), nullptr, IMAGE_KEEP);
      FXFileStream stream;
      ASSERT_TRUE(stream.open(png.c_str(), FXStreamLoad)) << "no page drawn";
      ASSERT_TRUE(page.loadPixels(stream));
      int dark = 0;
      for (int y = 0; y < page.getHeight(); y++)
        for (int x = 0; x < page.getWidth(); x++) dark += FXREDVAL(page.getPixel(x, y)) < 128;
      EXPECT_GT(dark, 100) << "the page shows no text";
      unlink(png.c_str());
    }
  }
  EXPECT_NE(pictures[0], pictures[1]);
  // Nothing of the pictures stays in the temporary folder.
  std::vector<std::string> left;
  for (const auto &entry : std::filesystem::directory_iterator(home_.path()))
    if (entry.path().filename().string().find("brindor-test") != std::string::npos)
      left.push_back(entry.path().filename().string());
  EXPECT_EQ(std::vector<std::string>{}, left);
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

// The printer setup offers A4 until the user chose another paper, which it then keeps.
TEST_F(MainWindowCommandsTest, PrinterSetupStartsOnA4) {
  testsupport::ScopedEnv debugMenu("BR_DEBUG_FNS", "1");  // the Debug menu holds the printer setup
  make();
  FXRegistry &reg = win->getApp()->reg();
  reg.deleteEntry("PRINTER", "media");
  std::vector<std::pair<double, double>> papers;
  for (int run = 0; run < 2; run++) {
    guitest::laterWithModal<FXPrintDialog>([&papers](FXPrintDialog *dialog) {
      FXPrinter printer;
      dialog->getPrinter(printer);
      papers.emplace_back(printer.mediawidth, printer.mediaheight);
      guitest::user::key(KEY_Escape);
    });
    appsteps::choose(win, "Debug", {"Debug Fn 2"});
    reg.writeUnsignedEntry("PRINTER", "media", 0);  // US Letter, as a user's choice
  }
  ASSERT_EQ(2u, papers.size());
  EXPECT_NEAR(595.28, papers[0].first, 0.01);
  EXPECT_NEAR(841.89, papers[0].second, 0.01);
  EXPECT_NEAR(612, papers[1].first, 0.01);
  EXPECT_NEAR(792, papers[1].second, 0.01);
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

namespace {

// Debug Fn 2 opens the printer setup at the first choice of its entry, and at every later one.
TEST_F(MainWindowCommandsTest, PrinterTestOpensThePrinterSetupAtTheFirstChoice) {
  testsupport::ScopedEnv debugMenu("BR_DEBUG_FNS", "1");
  make();
  for (int i = 0; i < 2; i++) {
    bool shown = false;
    guitest::laterWithModal<FXPrintDialog>([&shown](FXPrintDialog *dialog) {
      shown = true;
      usersteps::cancel(dialog);
    });
    appsteps::choose(win, "Debug", {"Debug Fn 2"});
    EXPECT_TRUE(shown) << "choice " << i + 1;
  }
}

}  // namespace
