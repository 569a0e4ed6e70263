// The shares module on a small fixture book: trade and price files imported through the
// banking layer's importer dialog (its real widgets, run by the FOX dialog runner), the
// overview of the tab with the figures of one lot bought and partly sold, the importer's
// choices kept per kind, the tables each import broadcasts, the boxes of failed imports,
// the kept column layout, the group and share commands through stubbed dialogs, the
// selection kept by a rebuild and the default depot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/trade/be_lot.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/book/trade/be_trade.h>
#include <modules/ff_modulemanager.h>
#include <velkano/dbnode.h>
#include <velkano/gui.h>
#include <velkgui/fox16_gui.h>
#include <velkgui/fox16_runner.h>

#include <app/ff_dialogentries.h>
#include <modules/shares/fm_shares.h>
#include <modules/shares/fm_sharesmaintab.h>
#include <modules/shares/fm_sharespage.h>
#include <views/ff_tradetree.h>

#include "../../dialogs/user_steps.h"
#include "../page_user_steps.h"
#include "user_actions.h"
#include "module_fixture.h"
#include "recording_module.h"

namespace {

const char *kTrades = "Date;ISIN;Name;Units;Price;Currency;Fees;Amount\n";
const char *kPrices = "Date;ISIN;Price;Currency\n";

class SharesModuleTest : public foxtest::ModuleTest<FM_Shares> {
protected:
  SharesModuleTest() : ModuleTest("shares", 900, 500) {}
  void SetUp() override {
    ModuleTest::SetUp();
    addCurrency("EUR");
    gui_ = std::make_unique<FOX16_Gui>(foxtest::app());
    previousGui_ = VELK_Gui_GetGui();
    VELK_Gui_SetGui(gui_->getCInterface());
    const std::string profiles = home_.file("zentavo") + "/profiles/csv";
    std::filesystem::create_directories(profiles);
    testsupport::writeFile(profiles + "/depot.conf", testsupport::readFile(testsupport::dataPath("depot/trades.conf")));
  }
  void TearDown() override {
    if (manager_) module_->fini();
    VELK_Gui_SetGui(previousGui_);
    gui_.reset();
    ModuleTest::TearDown();
  }
  void start() {
    startModule();
    manager_->addModule(new foxtest::RecordingModule(manager_, 99, "rec", &events_));
    guitest::showWindow(window_);
    auto *page = static_cast<FM_SharesPage *>(module_->getPage());
    ASSERT_NE(nullptr, page);
    tab_ = page->getMainTab();
    module_->bookOpened(book_.get());
  }
  uint32_t addDepot(const char *name) {
    be::StoragePtr depot(BE_Storage_new());
    BE_Storage_SetName(depot.get(), name);
    EXPECT_EQ(0, BE_Book_AddStorage(book_.get(), BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1));
    return BE_Storage_GetId(depot.get());
  }
  uint32_t addGroup(const char *name) { return storeGroup(BE_BOOK_TABLE_TYPE_SHAREGROUP, name); }
  void setPresets(const char *kind, const char *profile) {
    velk::DbNodePtr presets(VELK_DB_Group_new(kind));
    VELK_DB_SetCharValue(presets.get(), 0, "importer", "csv");
    VELK_DB_SetCharValue(presets.get(), 0, "profile", profile);
    ASSERT_EQ(0, foxtest::app()->setConfigGroup("importprefs", kind, presets.get(), true, true));
  }
  // Clicks the tab's button and drives the importer wizard: the file typed (when given),
  // its pages passed and the import finished, or the wizard cancelled on its first page.
  void importThroughDialog(FXSelector button, const std::string &file, bool finish = true) {
    std::string title;
    guitest::laterWithModal<FOX16_DialogRunner>([&](FOX16_DialogRunner *runner) {
      guitest::flush();
      title = runner->getTitle().text();
      if (!finish) {
        useractions::clickCancel(runner);
        return;
      }
      if (!file.empty()) {
        // The file of the last import stands preset: the user types over it.
        auto *field = dynamic_cast<FXTextField *>(runner->widget("file"));
        ASSERT_NE(nullptr, field);
        usersteps::retype(field, file);
      }
      useractions::press(runner, FOX16_DialogRunner::ID_NEXT);
      useractions::press(runner, FOX16_DialogRunner::ID_NEXT);
      ASSERT_EQ(2, runner->getPage());
      useractions::clickOk(runner);
    });
    testing::internal::CaptureStderr();  // the trade import lists what it stored
    usersteps::press(tab_, button);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(button == FM_SharesMainTab::ID_IMPORT_TRADES ? "Import Trades" : "Import Prices", title);
  }
  std::string csv(const std::string &name, const std::string &content) {
    const std::string path = home_.file(name);
    testsupport::writeFile(path, content);
    return path;
  }
  // The tree's rows depth first, each as its cells joined by "|", children indented.
  std::vector<std::string> rows() {
    return foxtest::treeLines(tab_->getTree(), [](FXFoldingItem *item) {
      auto *row = dynamic_cast<FXXBaseTreeItem *>(item);
      std::string line;
      for (int i = 0; row && i < row->getNumColumns(); i++) {
        const FXXBaseTreeColumn *cell = row->getColumn(i);
        const auto *text = dynamic_cast<const FXXTextColumn *>(cell);
        const auto *date = dynamic_cast<const FXXDateColumn *>(cell);
        line += (i ? "|" : "") + std::string(text ? text->getText().text() : date ? date->getText().text() : "?");
      }
      return line;
    });
  }
  // Number of stored shares, lots, trades and prices.
  std::vector<uint32_t> counts() {
    be::ShareListPtr shares(BE_Share_List_new());
    be::LotListPtr lots(BE_Lot_List_new());
    be::TradeListPtr trades(BE_Trade_List_new());
    be::PriceListPtr prices(BE_Price_List_new());
    BE_Book_ReadShareList(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, shares.get());
    BE_Book_ReadLotList(book_.get(), BE_BOOK_TABLE_TYPE_LOT, lots.get());
    BE_Book_ReadTradeList(book_.get(), BE_BOOK_TABLE_TYPE_TRADE, trades.get());
    BE_Book_ReadPriceList(book_.get(), BE_BOOK_TABLE_TYPE_SHAREPRICE, prices.get());
    return {BE_Share_List_GetCount(shares.get()), BE_Lot_List_GetCount(lots.get()),
            BE_Trade_List_GetCount(trades.get()), BE_Price_List_GetCount(prices.get())};
  }
  uint32_t addShare(const char *name, uint32_t groupId) {
    be::SharePtr share(BE_Share_new());
    BE_Share_SetName(share.get(), name);
    BE_Share_SetGroupId(share.get(), groupId);
    EXPECT_EQ(0, BE_Book_AddShare(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, share.get(), 1));
    return BE_Share_GetId(share.get());
  }
  // The first row whose first cell shows text.
  FXFoldingItem *rowNamed(const std::string &text) {
    for (FXFoldingItem *i = tab_->getTree()->getFirstItem(); i;) {
      auto *row = dynamic_cast<FXXBaseTreeItem *>(i);
      const auto *cell =
          row && row->getNumColumns() > 0 ? dynamic_cast<const FXXTextColumn *>(row->getColumn(0)) : nullptr;
      if (cell && text == cell->getText().text()) return i;
      if (i->getFirst()) {
        i = i->getFirst();
        continue;
      }
      while (i && !i->getNext()) i = i->getParent();
      if (i) i = i->getNext();
    }
    return nullptr;
  }
  // Chooses the entry of the tab's pop-up menu that sends id, at the current row.
  bool choose(FXSelector id) { return pagesteps::chooseCommand(tab_->getTree(), tab_, id); }
  std::vector<std::string> broadcasts() {
    std::vector<std::string> out;
    for (const std::string &e : events_)
      if (e.rfind("rec:tableChanged", 0) == 0) out.push_back(e.substr(16));
    return out;
  }

  std::unique_ptr<FOX16_Gui> gui_;
  VELK_GUI *previousGui_ = nullptr;
  FM_SharesMainTab *tab_ = nullptr;
  std::vector<std::string> events_;
};

TEST_F(SharesModuleTest, ImportedFilesShowTheOverviewBesideTheGroupsAndKeepTheImportersChoices) {
  addDepot("Main");
  addGroup("Pension");
  setPresets("shareTrades", "trades");
  setPresets("sharePrices", "prices");
  start();
  importThroughDialog(FM_SharesMainTab::ID_IMPORT_TRADES,
                      csv("trades.csv", std::string(kTrades) + "2024-01-10;XS1;Alpha;100;10.00;EUR;5.00;\n"
                                                               "2024-02-10;XS1;Alpha;-40;12.00;EUR;3.00;\n"));
  EXPECT_EQ((std::vector<std::string>{"47", "48", "46", "38"}), broadcasts());
  events_.clear();
  importThroughDialog(FM_SharesMainTab::ID_IMPORT_PRICES,
                      csv("prices.csv", std::string(kPrices) + "2024-01-31;XS1;10.50;EUR\n2024-03-01;XS1;11.00;EUR\n"));
  EXPECT_EQ((std::vector<std::string>{"51", "38"}), broadcasts());

  // Name, Date, Num, Price/Unit, Fees, Realized, Unrealized, Current Value, Performance.
  EXPECT_EQ(
      (std::vector<std::string>{"Pension", "Total||60.00||8.00 EUR|80.00 EUR|60.00 EUR|660.00 EUR|",
                                "  Alpha||60.00|11.00 EUR|8.00 EUR|80.00 EUR|60.00 EUR|660.00 EUR|",
                                "    2024-01-10||60.00|10.00 EUR|8.00 EUR|80.00 EUR|60.00 EUR|660.00 EUR|10.00 %",
                                "      Buy|2024/01/10|100.00|10.00 EUR|5.00 EUR|0.00 EUR|0.00 EUR|0.00 EUR|0.00 %",
                                "      Sell|2024/02/10|-40.00|12.00 EUR|3.00 EUR|80.00 EUR|0.00 EUR|0.00 EUR|20.00 %"}),
      rows());

  // Without a stored layout the columns are as wide as their texts once the page is laid out
  // (shown as after opening a book).
  manager_->show();
  window_->layout();
  guitest::flush();
  EXPECT_GT(tab_->getTree()->getHeaderSize(6), 100);

  // Each kind keeps its own choices for the next import.
  for (const char *kind : {"shareTrades", "sharePrices"}) {
    velk::DbNodePtr presets(foxtest::app()->getConfigGroup("importprefs", kind, true, true));
    ASSERT_NE(nullptr, presets);
    EXPECT_STREQ(kind == std::string("shareTrades") ? "trades" : "prices",
                 VELK_DB_GetCharValue(presets.get(), "profile", 0, ""));
    EXPECT_NE(nullptr, std::strstr(VELK_DB_GetCharValue(presets.get(), "file", 0, ""), ".csv"));
  }
}

TEST_F(SharesModuleTest, AFailedImportIsShownAndStoresNothing) {
  addDepot("Main");
  setPresets("shareTrades", "trades");
  setPresets("sharePrices", "prices");
  start();
  importThroughDialog(FM_SharesMainTab::ID_IMPORT_TRADES,
                      csv("buy.csv", std::string(kTrades) + "2024-01-10;XS1;Alpha;100;10.00;EUR;5.00;\n"));
  ASSERT_EQ((std::vector<uint32_t>{1, 1, 1, 0}), counts());
  const struct {
    FXSelector button;
    std::string file;
    const char *title, *text;
  } cases[] = {
      // More units sold than held, and in the same file a good buy of another share.
      {FM_SharesMainTab::ID_IMPORT_TRADES,
       std::string(kTrades) + "2024-01-11;XS2;Beta;5;20.00;EUR;1.00;\n2024-02-10;XS1;Alpha;-101;12.00;EUR;3.00;\n",
       "Import Trades", "More shares are sold in the file than the depot holds (-1)"},
      {FM_SharesMainTab::ID_IMPORT_TRADES, std::string(kTrades) + "2024-02-10;XS1;Alpha;10;-12.00;EUR;3.00;\n",
       "Import Trades", "A line of the file cannot be imported (-101)"},
      // Prices of shares the book does not hold: an information.
      {FM_SharesMainTab::ID_IMPORT_PRICES, std::string(kPrices) + "2024-03-01;XS9;11.00;EUR\n", "Import Prices",
       "The file holds no price of a share of this book"},
  };
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    foxtest::MessageBoxes boxes;
    importThroughDialog(c.button, csv("bad" + std::to_string(++n) + ".csv", c.file));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ(c.title, boxes.boxes()[0].title);
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find(c.text)) << boxes.boxes()[0].text;
    EXPECT_EQ((std::vector<uint32_t>{1, 1, 1, 0}), counts());
  }
}

TEST_F(SharesModuleTest, ACancelledImporterImportsNothingButKeepsItsChoices) {
  start();
  importThroughDialog(FM_SharesMainTab::ID_IMPORT_TRADES, "", false);
  EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0}), counts());
  EXPECT_TRUE(broadcasts().empty());
  velk::DbNodePtr presets(foxtest::app()->getConfigGroup("importprefs", "shareTrades", true, true));
  ASSERT_NE(nullptr, presets);
  EXPECT_NE(nullptr, VELK_DB_GetCharValue(presets.get(), "importer", 0, nullptr));
}

TEST_F(SharesModuleTest, WithoutAnImporterDialogOrABookNothingHappens) {
  start();
  ZV_BANKING *banking = foxtest::app()->getBanking();
  foxtest::app()->setBanking(nullptr);  // the importer dialog cannot be made
  foxtest::MessageBoxes boxes;
  testing::internal::CaptureStderr();
  usersteps::press(tab_, FM_SharesMainTab::ID_IMPORT_PRICES);
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Could not create dialog\n"));
  foxtest::app()->setBanking(banking);
  foxtest::app()->setBook(nullptr);
  usersteps::press(tab_, FM_SharesMainTab::ID_IMPORT_TRADES);  // no modal dialog: it would hang
  EXPECT_TRUE(choose(FM_SharesMainTab::ID_ADD_SHARE));
  EXPECT_TRUE(choose(FM_SharesMainTab::ID_ADD_GROUP));
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(broadcasts().empty());
}

// (The stored layout's widths and arrow, read and written back, are tested over every module
// in test_module_layouts.cpp.) A stored layout stops the fitting of the widths to the rows:
// the columns it does not name keep their width.
TEST_F(SharesModuleTest, AStoredLayoutKeepsTheWidthsItDoesNotName) {
  velk::DbNodePtr settings(VELK_DB_Group_new("shares"));
  VELK_DB_SetIntValue(VELK_DB_GetGroup(settings.get(), VELK_DB_FLAGS_DEFAULT, "sharesMainTab"), 0, "columns", 180);
  ASSERT_EQ(0, foxtest::app()->setConfigGroup("modules", "shares", settings.get(), true, true));
  start();
  FF_TradeTree *tree = tab_->getTree();
  const std::vector<std::string> headers = {
      "Name",          "Date",       "Num", "Price/Unit", "Fees", "Realized Gain/Loss", "Unrealized Gain/Loss",
      "Current Value", "Performance"};
  ASSERT_EQ((int)headers.size(), tree->getNumHeaders());
  for (int i = 0; i < tree->getNumHeaders(); i++) {
    EXPECT_EQ(headers[i], tree->getHeaderText(i).text());
    EXPECT_EQ(i == 0 ? 180 : 100, tree->getHeaderSize(i));
  }
}

TEST_F(SharesModuleTest, GroupAndShareCommandsStoreAndFailingStoresShowTheBox) {
  const uint32_t pension = addGroup("Pension");
  start();
  FF_DialogEntriesScope scope;
  std::vector<std::string> titles;
  bool accept = true;  // a dialog that comes back after a failed store is cancelled
  ffDialogs().editGroup = [&](FF_App *, FXWindow *, const FXString &title, int table, BE_GROUP *g) {
    titles.emplace_back(title.text());
    EXPECT_EQ(BE_BOOK_TABLE_TYPE_SHAREGROUP, table);
    if (accept) BE_Group_SetName(g, title == "Add Share Group" ? "Savings" : "Pension plan");
    return accept;
  };
  uint32_t shareGroup = 99;
  ffDialogs().editShare = [&](FF_App *, FXWindow *, const FXString &title, BE_SHARE *s) {
    titles.emplace_back(title.text());
    if (!accept) return false;
    shareGroup = BE_Share_GetGroupId(s);
    BE_Share_SetName(s, "Gamma");
    BE_Share_SetIsin(s, "XS3");
    return true;
  };
  FF_TradeTree *tree = tab_->getTree();
  ASSERT_TRUE(pagesteps::chooseCommandBelowRows(tree, tab_, FM_SharesMainTab::ID_ADD_GROUP));
  EXPECT_EQ((std::vector<std::string>{"Pension", "Savings"}), rows());

  ASSERT_TRUE(usersteps::clickRow(tree, tree->findGroupItemById((int)pension)));
  ASSERT_TRUE(choose(FM_SharesMainTab::ID_EDIT_GROUP));
  // The rebuild after the edit keeps no group selected: select it again.
  EXPECT_EQ(nullptr, tree->getFirstSelectedGroup());
  ASSERT_TRUE(usersteps::clickRow(tree, tree->findGroupItemById((int)pension)));
  ASSERT_TRUE(choose(FM_SharesMainTab::ID_ADD_SHARE));
  EXPECT_EQ(pension, shareGroup);
  EXPECT_EQ((std::vector<std::string>{"Add Share Group", "Edit Share Group", "Add Share"}), titles);
  // The new share stands in the overview, not in its group.
  const std::vector<std::string> r = rows();
  ASSERT_EQ(4u, r.size());
  EXPECT_EQ("Pension plan", r[0]);
  EXPECT_EQ("  Gamma", r[3].substr(0, 7));

  foxtest::MessageBoxes boxes;
  boxes.answer("Delete Group", FXMessageBox::ID_CLICKED_YES);
  ASSERT_TRUE(pagesteps::clickLabel(tree, rowNamed("Savings")));
  ASSERT_TRUE(choose(FM_SharesMainTab::ID_DELETE_GROUP));
  EXPECT_FALSE(boxes.any("Not Implemented"));
  EXPECT_EQ(nullptr, rowNamed("Savings"));

  // A failed store shows the box, then the dialog comes back with what was typed.
  boxes.answer("Database Error", FXMessageBox::ID_CLICKED_OK, [&accept] { accept = false; });
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, 0));
  titles.clear();
  ASSERT_TRUE(choose(FM_SharesMainTab::ID_ADD_SHARE));
  EXPECT_TRUE(boxes.any("Database Error"));
  EXPECT_EQ((std::vector<std::string>{"Add Share", "Add Share"}), titles);
  accept = true;
  ASSERT_EQ(0, BE_Book_CloseTable(book_.get(), BE_BOOK_TABLE_TYPE_SHAREGROUP, 0));
  ASSERT_TRUE(choose(FM_SharesMainTab::ID_ADD_GROUP));
  EXPECT_EQ(2, std::count_if(boxes.boxes().begin(), boxes.boxes().end(),
                             [](const auto &b) { return b.title == "Database Error"; }));
  EXPECT_EQ((std::vector<std::string>{"Add Share", "Add Share", "Add Share Group", "Add Share Group"}), titles);
}

// The user deletes from the menu: a share with its price (through the conflicts dialog),
// then a group whose share moves to the top level. A lot's row offers no "Delete Share".
TEST_F(SharesModuleTest, TheUserDeletesAShareAndAGroup) {
  const uint32_t pension = addGroup("Pension");
  const uint32_t alpha = addShare("Alpha", 0);
  const uint32_t beta = addShare("Beta", pension);
  be::PricePtr price(BE_Price_new());
  BE_Price_SetCommodityId(price.get(), alpha);
  ASSERT_EQ(0, BE_Book_AddPrice(book_.get(), BE_BOOK_TABLE_TYPE_SHAREPRICE, price.get(), 1));
  start();
  std::vector<std::string> seen;
  usersteps::answerDeletion(true, &seen);
  ASSERT_TRUE(usersteps::chooseFromMenu(tab_->getTree(), rowNamed("Alpha"), "Delete Share"));
  EXPECT_EQ((std::vector<uint32_t>{1, 0, 0, 0}), counts());
  ASSERT_TRUE(
      usersteps::chooseFromMenu(tab_->getTree(), tab_->getTree()->findGroupItemById((int)pension), "Delete Group"));
  guitest::dropPendingActions();
  EXPECT_EQ((std::vector<std::string>{"Delete Share", "conflicts", "Delete Group", "conflicts"}), seen);
  BE_SHARE *left = nullptr;
  ASSERT_EQ(0, BE_Book_ReadShare(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, beta, &left));
  be::SharePtr kept(left);
  EXPECT_EQ(0u, BE_Share_GetGroupId(kept.get()));
  be::GroupListPtr groups(BE_Group_List_new());
  BE_Book_ReadGroupList(book_.get(), BE_BOOK_TABLE_TYPE_SHAREGROUP, groups.get());
  EXPECT_EQ(0u, BE_Group_List_GetCount(groups.get()));
}

// Edit Share on a share's row and a double click on it open the share dialog on the stored
// share and store what it gives back; a group's row offers no "Edit Share".
TEST_F(SharesModuleTest, TheUserEditsAShareFromTheMenuAndByADoubleClick) {
  const uint32_t alpha = addShare("Alpha", 0);
  start();
  FF_DialogEntriesScope scope;
  std::vector<std::string> seen;
  ffDialogs().editShare = [&](FF_App *, FXWindow *, const FXString &title, BE_SHARE *s) {
    seen.push_back(std::string(title.text()) + ": " + BE_Share_GetName(s));
    BE_Share_SetName(s, seen.size() == 1 ? "Alpha Fund" : "Alpha Fund B");
    return true;
  };
  auto storedName = [&] {
    BE_SHARE *raw = nullptr;
    EXPECT_EQ(0, BE_Book_ReadShare(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, alpha, &raw));
    be::SharePtr share(raw);
    return std::string(share ? BE_Share_GetName(share.get()) : "");
  };
  ASSERT_TRUE(usersteps::chooseFromMenu(tab_->getTree(), rowNamed("Alpha"), "Edit Share"));
  guitest::dropPendingActions();
  EXPECT_EQ("Alpha Fund", storedName());
  FXFoldingItem *row = rowNamed("Alpha Fund");
  ASSERT_NE(nullptr, row);
  ASSERT_TRUE(usersteps::clickRow(tab_->getTree(), row, 2));
  EXPECT_EQ("Alpha Fund B", storedName());
  EXPECT_EQ((std::vector<std::string>{"Edit Share: Alpha", "Edit Share: Alpha Fund"}), seen);
}

TEST_F(SharesModuleTest, TheCurrentNodeSurvivesARebuildAndTheTreeEmptiesWithTheBook) {
  addDepot("Main");
  setPresets("shareTrades", "trades");
  start();
  importThroughDialog(FM_SharesMainTab::ID_IMPORT_TRADES,
                      csv("trades.csv", std::string(kTrades) + "2024-01-10;XS1;Alpha;100;10.00;EUR;5.00;\n"));
  FF_TradeTree *tree = tab_->getTree();
  FXFoldingItem *lot = tree->getFirstItem()->getFirst()->getFirst();
  ASSERT_NE(nullptr, lot);
  const uint32_t lotId =
      BE_ShareInfo_GetId(static_cast<BE_SHAREINFO *>(static_cast<FXXBaseTreeItem *>(lot)->getData()));
  ASSERT_TRUE(pagesteps::clickLabel(tree, lot));
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_LOT);
  ASSERT_NE(nullptr, tree->getCurrentShareInfo());
  EXPECT_EQ(lotId, BE_ShareInfo_GetId(tree->getCurrentShareInfo()));
  EXPECT_TRUE(tree->getCurrentItem()->isSelected());
  // Trades, items, depots and prices alone do not rebuild.
  FXFoldingItem *before = tree->getFirstItem();
  for (int table : {BE_BOOK_TABLE_TYPE_TRADE, BE_BOOK_TABLE_TYPE_TRADEITEM, BE_BOOK_TABLE_TYPE_STORAGE,
                    BE_BOOK_TABLE_TYPE_SHAREPRICE})
    foxtest::app()->signalTableChanged(table);
  EXPECT_EQ(before, tree->getFirstItem());

  module_->bookClosing();
  EXPECT_EQ(0, tree->getNumItems());
  EXPECT_EQ(nullptr, tab_->getOverview());
}

TEST_F(SharesModuleTest, TradesGoToTheFirstDepotFoundAtTheLastRebuild) {
  start();
  EXPECT_EQ(0u, tab_->getDefaultStorage());
  const uint32_t first = addDepot("Main");
  addDepot("Second");
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_STORAGE);
  EXPECT_EQ(0u, tab_->getDefaultStorage());
  foxtest::app()->signalTableChanged(BE_BOOK_TABLE_TYPE_SHARE);
  EXPECT_EQ(first, tab_->getDefaultStorage());

  setPresets("shareTrades", "trades");
  importThroughDialog(FM_SharesMainTab::ID_IMPORT_TRADES,
                      csv("trades.csv", std::string(kTrades) + "2024-01-10;XS1;Alpha;100;10.00;EUR;5.00;\n"));
  be::LotListPtr lots(BE_Lot_List_new());
  ASSERT_EQ(0, BE_Book_ReadLotList(book_.get(), BE_BOOK_TABLE_TYPE_LOT, lots.get()));
  ASSERT_NE(nullptr, BE_Lot_List_First(lots.get()));
  EXPECT_EQ(first, BE_Lot_GetStorageId(BE_Lot_List_First(lots.get())));
}

}  // namespace
