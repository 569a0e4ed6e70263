// The trade dialog: the open book's shares and depots listed as the user reads them, a new
// trade taking today's date and the current entries, the trade's own share, depot and date
// shown again, an unreadable date refused after the ids were stored, and the modal entry
// with its calendar button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <dialogs/trade/ff_edittrade.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_datepicker.h>
#include <engine/lib/book/be_book_families.h>
#include <velkano/error.h>
#include <velkano/vtime.h>
#include <widgora/datepicker.h>

#include "window_fixture.h"
#include "../form_user_steps.h"
#include "../user_steps.h"

namespace {

using brindortest::LogCapture;
using brindortest::text;

// Tests the trade dialog in two ways: built directly, where toGui, checkInput and fromGui are
// called one by one, and run modally through the dialog table with queued user steps. Shares and
// depots go into the open book before the dialog is made, since makeDialog fills the lists from
// the book at that moment. The clock is fixed at one day for the whole fixture, so that "today"
// has a known value in the checks.
class EditTradeTest : public foxtest::OwnerWindowTest<> {
protected:
  EditTradeTest() : OwnerWindowTest("owner", 100, 100) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    // The month counts from zero here, so 4 is May; the FXDate values further down count it from
    // one.
    velk::TimePtr now(VELK_Time_new(2024, 4, 17, 10, 0, 0, 0));  // 2024-05-17
    VELK_Time_SetFakeNow(now.get());
  }
  void TearDown() override {
    // The fake time belongs to no object of this fixture, so it would stay in force for later
    // tests if it were not taken back here.
    VELK_Time_SetFakeNow(nullptr);
    OwnerWindowTest::TearDown();
  }
  // Adds a share and returns its id, read after the add. Name and ISIN may be null, which the list
  // test uses. A failed add is noted with EXPECT, since ASSERT cannot be used in a function that
  // returns a value.
  uint32_t addShare(const char *name, const char *isin) {
    be::SharePtr share(BE_Share_new());
    BE_Share_SetName(share.get(), name);
    BE_Share_SetIsin(share.get(), isin);
    EXPECT_EQ(0, BE_Book_AddShare(book_.get(), BE_BOOK_TABLE_TYPE_SHARE, share.get(), 1));
    return BE_Share_GetId(share.get());
  }
  uint32_t addDepot(const char *name) {
    be::StoragePtr depot(BE_Storage_new());
    BE_Storage_SetName(depot.get(), name);
    EXPECT_EQ(0, BE_Book_AddStorage(book_.get(), BE_BOOK_TABLE_TYPE_STORAGE, depot.get(), 1));
    return BE_Storage_GetId(depot.get());
  }
  // The dialog built, created and filled from the book, not shown.
  std::unique_ptr<FF_EditTrade> makeDialog() {
    // The lists are read from the book once, by reloadLists; what a test adds afterwards shows up
    // after another call of it.
    auto dialog = std::make_unique<FF_EditTrade>(foxtest::app(), window_, "Edit Trade");
    dialog->create();
    dialog->reloadLists();
    return dialog;
  }
  static std::vector<std::string> entries(FXListBox *list) {
    std::vector<std::string> out;
    for (FXint i = 0; i < list->getNumItems(); i++)
      out.push_back(list->getItemText(i).text());
    return out;
  }
};

TEST_F(EditTradeTest, ListsSharesByNameAndIsinAndDepotsByNameOrUnnamed) {
  openBook();
  addShare("Acme Corp", "DE0001234567");
  addShare("Bolt Energy", nullptr);
  addShare(nullptr, "US0000EXMPL7");
  addShare("", "");
  addDepot("Main Depot");
  addDepot(nullptr);
  addDepot("");
  auto dialog = makeDialog();
  // Name and ISIN together give "name (ISIN)", one of them alone stands by itself without
  // brackets, and with neither the entry is an empty text. A depot's null and empty names both
  // read "unnamed". Entries without a name are kept, so the list positions still match the order
  // of adding.
  EXPECT_EQ((std::vector<std::string>{"Acme Corp (DE0001234567)", "Bolt Energy", "US0000EXMPL7", ""}),
            entries(dialog->getShareList()));
  EXPECT_EQ((std::vector<std::string>{"Main Depot", "unnamed", "unnamed"}), entries(dialog->getDepotList()));
}

TEST_F(EditTradeTest, ANewTradeTakesTodayAndTheCurrentEntries) {
  openBook();
  addShare("Acme Corp", nullptr);
  const uint32_t bolt = addShare("Bolt Energy", nullptr);
  addDepot("Main Depot");
  const uint32_t second = addDepot("Second Depot");
  auto dialog = makeDialog();
  be::TradePtr trade(BE_Trade_new());
  ASSERT_EQ(0, dialog->toGui(trade.get()));
  // The new trade has no date, so the field takes the fixed day, written with slashes; the stored
  // date reads back as "20240517".
  EXPECT_EQ("2024/05/17", std::string(dialog->getDateEdit()->getText().text()));
  // Position 1 is the second share and the second depot added. Choosing it, and not the first,
  // shows that fromGui stores the chosen entries' ids.
  dialog->getShareList()->setCurrentItem(1);
  dialog->getDepotList()->setCurrentItem(1);
  ASSERT_EQ(0, dialog->checkInput(false));
  ASSERT_EQ(0, dialog->fromGui(trade.get()));
  EXPECT_EQ(bolt, BE_Trade_GetCommodityId(trade.get()));
  EXPECT_EQ(second, BE_Trade_GetTmpStorageId(trade.get()));
  EXPECT_EQ("20240517", text(BE_Trade_GetDate(trade.get())));
}

TEST_F(EditTradeTest, TheTradesShareDepotAndDateAreShownAndKeptOverAReload) {
  openBook();
  addShare("Acme Corp", nullptr);
  const uint32_t bolt = addShare("Bolt Energy", nullptr);
  const uint32_t main = addDepot("Main Depot");
  addDepot("Second Depot");
  be::TradePtr trade(BE_Trade_new());
  BE_Trade_SetCommodityId(trade.get(), bolt);
  BE_Trade_SetTmpStorageId(trade.get(), main);
  velk::DatePtr date(VELK_Date_fromString("20230102"));
  BE_Trade_SetDate(trade.get(), date.get());
  auto dialog = makeDialog();
  dialog->toGui(trade.get());
  EXPECT_EQ(1, dialog->getShareList()->getCurrentItem());
  EXPECT_EQ(0, dialog->getDepotList()->getCurrentItem());
  EXPECT_EQ("2023/01/02", std::string(dialog->getDateEdit()->getText().text()));
  addShare("Aaron Mining", nullptr);  // listed after the others
  dialog->reloadLists();
  FXListBox *shares = dialog->getShareList();
  // Compared by text and not by position, so the check holds wherever the reload puts the new
  // share. What must survive is the chosen share.
  EXPECT_EQ("Bolt Energy", std::string(shares->getItemText(shares->getCurrentItem()).text()));

  // An id the book does not know leaves the current entry as it is.
  BE_Trade_SetCommodityId(trade.get(), 4711);
  dialog->toGui(trade.get());
  EXPECT_EQ(1, dialog->getShareList()->getCurrentItem());
}

TEST_F(EditTradeTest, AnUnreadableDateIsRefusedAfterTheIdsWereStored) {
  openBook();
  const uint32_t acme = addShare("Acme Corp", nullptr);
  const uint32_t main = addDepot("Main Depot");
  auto dialog = makeDialog();
  be::TradePtr trade(BE_Trade_new());
  dialog->toGui(trade.get());
  dialog->getDateEdit()->setText("17.05.2024");
  LogCapture log;
  // fromGui stores the share and depot ids before it parses the date, so an error leaves the trade
  // partly changed: both ids are set and the date is still null. A caller that needs all or
  // nothing has to run checkInput first or work on a copy.
  EXPECT_EQ(VELK_ERROR_INVALID, dialog->fromGui(trade.get()));
  EXPECT_TRUE(log.contains(VELK_LoggerLevel_Debug, "Bad date"));
  EXPECT_EQ(acme, BE_Trade_GetCommodityId(trade.get()));
  EXPECT_EQ(main, BE_Trade_GetTmpStorageId(trade.get()));
  EXPECT_EQ(nullptr, BE_Trade_GetDate(trade.get()));
}

TEST_F(EditTradeTest, WithoutABookTheListsStayEmptyAndOkStoresOnlyTheDate) {
  auto dialog = makeDialog();
  EXPECT_EQ(0, dialog->getShareList()->getNumItems());
  EXPECT_EQ(0, dialog->getDepotList()->getNumItems());
  be::TradePtr trade(BE_Trade_new());
  // With no entries to choose from, fromGui still succeeds and both ids stay 0. toGui is not
  // called in this test, so today's date comes from the dialog's own setup.
  ASSERT_EQ(0, dialog->fromGui(trade.get()));
  EXPECT_EQ(0u, BE_Trade_GetCommodityId(trade.get()));
  EXPECT_EQ(0u, BE_Trade_GetTmpStorageId(trade.get()));
  EXPECT_EQ("20240517", text(BE_Trade_GetDate(trade.get())));
}

TEST_F(EditTradeTest, TheModalEntryStoresOnOkOnlyAndPickOpensTheCalendarAtToday) {
  openBook();
  const uint32_t acme = addShare("Acme Corp", nullptr);
  be::TradePtr trade(BE_Trade_new());
  guitest::later([] {
    auto *dialog = dynamic_cast<FF_EditTrade *>(guitest::findModal());
    ASSERT_NE(nullptr, dialog);
    usersteps::retype(dialog->getDateEdit(), "bad");  // no letter of the field's date keys
    usersteps::cancel(dialog);
  });
  // Cancel leaves the trade untouched: its id is still 0 although a share stood in the list.
  EXPECT_FALSE(ffDialogs().editTrade(foxtest::app(), window_, "Edit Trade", trade.get()));
  EXPECT_EQ(0u, BE_Trade_GetCommodityId(trade.get()));
  EXPECT_EQ(nullptr, BE_Trade_GetDate(trade.get()));

  FXDate calendarOpenedAt;
  guitest::later([&] {
    auto *dialog = dynamic_cast<FF_EditTrade *>(guitest::findModal());
    ASSERT_NE(nullptr, dialog);
    usersteps::retype(dialog->getDateEdit(), "bad");
    // Queued before the button is pressed, because the calendar is a second modal dialog opened
    // from inside the first one's steps.
    guitest::laterWithModal<FF_DatePicker>([&](FF_DatePicker *picker) {
      // Read before the click on a day changes the selection. The field holds "bad", which gives
      // no date, so the calendar starts at today, 17 May.
      calendarOpenedAt = picker->getCalendar()->getSelectedDate();
      formsteps::clickDay(picker, FXDate(2024, 5, 3));
      usersteps::ok(picker);
    });
    usersteps::press(dialog, FF_EditTrade::ID_PICK_DATE);
    usersteps::ok(dialog);
  });
  EXPECT_TRUE(ffDialogs().editTrade(foxtest::app(), window_, "Edit Trade", trade.get()));
  EXPECT_EQ(FXDate(2024, 5, 17), calendarOpenedAt);
  EXPECT_EQ(acme, BE_Trade_GetCommodityId(trade.get()));
  EXPECT_EQ("20240503", text(BE_Trade_GetDate(trade.get())));

  // A date that does not parse at Ok: the dialog stays open with the "Input Error" box and
  // the input kept; Cancel then reports no success.
  foxtest::MessageBoxes boxes;
  bool stillOpen = false;
  std::string kept;
  guitest::later([&] {
    auto *dialog = dynamic_cast<FF_EditTrade *>(guitest::findModal());
    ASSERT_NE(nullptr, dialog);
    // The form is right but the day does not exist, as February 2024 ends on the 29th. The refusal
    // thus comes from the calendar check and not from the layout of the text.
    usersteps::retype(dialog->getDateEdit(), "2024/02/30");
    usersteps::ok(dialog);
    stillOpen = dialog->shown();
    kept = dialog->getDateEdit()->getText().text();
    usersteps::cancel(dialog);
  });
  EXPECT_FALSE(ffDialogs().editTrade(foxtest::app(), window_, "Edit Trade", trade.get()));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ("2024/02/30", kept);
  ASSERT_TRUE(boxes.any("Input Error"));
  // Still the date of the Ok before, 3 May: neither the refused Ok nor the Cancel wrote to the
  // trade.
  EXPECT_EQ("20240503", text(BE_Trade_GetDate(trade.get())));
}

TEST_F(EditTradeTest, TheCheckRefusesADateThatDoesNotParse) {
  auto dialog = makeDialog();
  // Blanks around the date are accepted. An impossible day, a date with dots and an empty field
  // are all refused with the same code.
  const struct {
    const char *text;
    int rv;
  } cases[] = {{"2024/05/17", 0}, {" 2024/05/17 ", 0}, {"2024/02/30", VELK_ERROR_INVALID},
               {"17.05.2024", VELK_ERROR_INVALID}, {"", VELK_ERROR_INVALID}};
  for (const auto &c : cases) {
    dialog->getDateEdit()->setText(c.text);
    EXPECT_EQ(c.rv, dialog->checkInput(true)) << c.text;
  }
}

}  // namespace
