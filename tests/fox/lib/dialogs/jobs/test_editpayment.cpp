// The payment dialog: the amount shown from and written to the price of the payment's
// side, the input checks with their messages and focus, the items replaced by one on
// success, and the modal entry that keeps a refused amount open and leaves the job alone
// on Cancel.
#include <gtest/gtest.h>

#include <string>

#include <app/ff_dialogentries.h>
#include <dialogs/business/ff_editpayment.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_valueedit.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_job.h>
#include <velkano/error.h>

#include "window_fixture.h"
#include "../user_steps.h"

namespace {

using brindortest::text;
using brindortest::valueText;

// Incoming payments use an item's sell price, outgoing ones its buy price. The dialog's
// constructor takes the direction as a bool, the modal entry takes the number itself.
constexpr int kIncoming = 0;
constexpr int kOutgoing = 1;

// Most tests make the dialog without a modal loop and call its steps directly: toGui fills the
// fields from the job, checkInput judges them, fromGui writes them back to the job. One test goes
// through ffDialogs().editPayment instead, with a callback queued beforehand to act as the user.
// Jobs are built in memory and never stored; the book only supplies the currencies, so tests that
// name one call openBook and addCurrency before they make a dialog.
class EditPaymentTest : public foxtest::OwnerWindowTest<> {
protected:
  EditPaymentTest() : OwnerWindowTest("owner", 100, 100) {}
  std::unique_ptr<FF_EditPayment> makeDialog(int direction) {
    auto dialog = std::make_unique<FF_EditPayment>(direction == kOutgoing, foxtest::app(), window_, "Payment");
    // FOX needs create() before a window can be shown or take the focus.
    dialog->create();
    return dialog;
  }
  // A payment job (id 7) entered on 2024-03-01 with one item per (sell, buy) price pair.
  static be::JobPtr payment(std::initializer_list<std::pair<const char *, const char *>> prices, uint32_t currency) {
    be::JobPtr job(BE_Job_new());
    BE_Job_SetId(job.get(), 7);
    BE_Job_SetType(job.get(), BE_Job_Type_Payment);
    BE_Job_SetEnterDate(job.get(), brindortest::date("20240301").get());
    // Without prices the job gets no item list at all, not an empty one, which covers the case of
    // a payment that has none.
    if (prices.size() == 0) return job;
    BE_Job_SetItems(job.get(), BE_Item_List_new());
    for (const auto &[sell, buy] : prices) {
      BE_ITEM *item = BE_Item_new();
      BE_Item_SetSellPriceValue(item, brindortest::value(sell).get());
      BE_Item_SetBuyPriceValue(item, brindortest::value(buy).get());
      // The currency goes on the items only. A test that needs one on the job itself sets it with
      // BE_Job_SetCommodityId.
      BE_Item_SetCommodityId(item, currency);
      // The list takes over the item, which is why it is held by a bare pointer and not released
      // here.
      BE_Item_List_Add(item, BE_Job_GetItems(job.get()));
    }
    return job;
  }
  // The price a new item starts with, which the side not paid keeps.
  static std::string newItemPrice() {
    // Read from a fresh item, so the tests don't depend on what a new item's price happens to be.
    be::ItemPtr item(BE_Item_new());
    return text(BE_Item_GetSellPriceValue(item.get()));
  }
  static int itemCount(const BE_JOB *job) {
    const BE_ITEM_LIST *items = BE_Job_GetItems(job);
    // A job without a list counts as 0 items.
    return items ? (int)BE_Item_List_GetCount(items) : 0;
  }
};

// Opened without a kept size, the dialog is as high as its content: no empty band below
// the buttons.
TEST_F(EditPaymentTest, OpensAtTheHeightOfItsContent) {
  auto dialog = std::make_unique<FF_EditPayment>(false, foxtest::app(), window_, "Payment");
  be::JobPtr job = payment({{"10", "0"}}, 0);
  // Filling is handed over as a callback and the dialog is not created beforehand, unlike in
  // makeDialog, because the height under test is the one ffPrepareDialog settles on.
  ASSERT_EQ(0, ffPrepareDialog(*dialog, [&] { return dialog->toGui(job.get()); }));
  EXPECT_EQ(dialog->getDefaultHeight(), dialog->getHeight());
}

TEST_F(EditPaymentTest, TheAmountComesFromThePriceOfThePaymentsSide) {
  openBook();
  const uint32_t eur = addCurrency("EUR", "€");
  const uint32_t usd = addCurrency("USD");
  // Sell is 119 and buy 80.5 in every case, so the amount shown tells which side was read. EUR has
  // a symbol and is shown with it, USD has none and shows its code, and an unknown currency leaves
  // the bare number.
  struct Case {
    int direction;
    uint32_t currency;
    const char *shown;
  } cases[] = {
      {kIncoming, eur, "119.00 €"},
      {kOutgoing, eur, "80.50 €"},
      {kOutgoing, usd, "80.50 USD"},
      {kIncoming, 4711, "119.00"},  // a currency the book does not know
  };
  for (const Case &c : cases) {
    auto dialog = makeDialog(c.direction);
    be::JobPtr job = payment({{"119", "80.5"}}, c.currency);
    ASSERT_EQ(0, dialog->toGui(job.get()));
    EXPECT_EQ(c.shown, std::string(dialog->getAmountEdit()->getText().text())) << c.direction;
    // The first character being selected means that typing replaces the old amount instead of
    // adding to it.
    EXPECT_TRUE(dialog->getAmountEdit()->isPosSelected(0)) << c.direction;
    EXPECT_EQ("2024/03/01", std::string(dialog->getDateEdit()->getText().text()));
  }
  // A payment without items, or without a price on its side, opens with an empty amount.
  auto dialog = makeDialog(kOutgoing);
  be::JobPtr empty = payment({}, eur);
  dialog->toGui(empty.get());
  EXPECT_EQ("", std::string(dialog->getAmountEdit()->getText().text()));
  // Only the sell side has a price. An outgoing payment must show nothing here and not fall back
  // to the 10.
  be::JobPtr sellOnly = payment({{"10", nullptr}}, eur);
  dialog->toGui(sellOnly.get());
  EXPECT_EQ("", std::string(dialog->getAmountEdit()->getText().text()));
}

TEST_F(EditPaymentTest, TheInputCheckNamesTheFaultAndFocusesItsField) {
  openBook();
  addCurrency("EUR", "€");
  // The codes are matched in any case, a comma works as the decimal sign, and the currency may
  // stand before the number. 2024/02/30 has the right form but is no day of the calendar. A blank
  // amount is refused without a box.
  struct Case {
    const char *date;
    const char *amount;
    int rv;
    const char *message;  // nullptr: no box
    bool amountFocused;
  } cases[] = {
      {"2024/03/01", "100 eur", 0, nullptr, false},
      {"2024/03/01", "100,5 EUR", 0, nullptr, false},
      {"2024/03/01", "€ 12.50", 0, nullptr, false},
      {"2024/02/30", "100 EUR", VELK_ERROR_INVALID, "Invalid Entry Date", false},
      {"", "100 EUR", VELK_ERROR_INVALID, "Invalid Entry Date", false},
      {"2024/03/01", "   ", VELK_ERROR_INVALID, nullptr, false},
      {"2024/03/01", "abc", VELK_ERROR_INVALID, "Invalid amount.", true},
      {"2024/03/01", "100", VELK_ERROR_INVALID, "Missing currency in amount.", true},
      {"2024/03/01", "100 GBP", VELK_ERROR_INVALID, "Missing currency in amount.", true},
  };
  for (const Case &c : cases) {
    auto dialog = makeDialog(kIncoming);
    // The job has no currency of its own, so "100" has nothing to fall back on and is refused.
    be::JobPtr job = payment({}, 0);
    dialog->toGui(job.get());
    guitest::showWindow(dialog.get());
    dialog->getDateEdit()->setText(c.date);
    dialog->getAmountEdit()->setText(c.amount);
    // The focus starts on the date, so finding it on the amount later proves that checkInput moved
    // it.
    dialog->getDateEdit()->setFocus();
    foxtest::MessageBoxes boxes;
    // With true the check returns the same code but shows no box; the box is expected only from
    // the call with false. Running the quiet one first lets the empty list prove that.
    EXPECT_EQ(c.rv, dialog->checkInput(true)) << c.date << " " << c.amount;
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(c.rv, dialog->checkInput(false)) << c.date << " " << c.amount;
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.boxes().empty()) << c.amount;
      continue;
    }
    ASSERT_EQ(1u, boxes.boxes().size()) << c.amount;
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_EQ(c.message, boxes.boxes()[0].text);
    // The focus shows once the dialog has the X focus, which a loaded machine gives late.
    if (c.amountFocused)
      EXPECT_TRUE(guitest::user::waitForFocus(dialog->getAmountEdit())) << c.amount;
    else
      EXPECT_FALSE(dialog->getAmountEdit()->hasFocus()) << c.amount;
  }
}

TEST_F(EditPaymentTest, AcceptingReplacesAllItemsByOneOnThePaymentsSide) {
  openBook();
  const uint32_t eur = addCurrency("EUR");
  for (int direction : {kIncoming, kOutgoing}) {
    auto dialog = makeDialog(direction);
    // The old prices 1 to 4 differ from the 119 typed, so an old item left in place would be
    // noticed. Their currency 0 also differs from that of the EUR typed.
    be::JobPtr job = payment({{"1", "2"}, {"3", "4"}}, 0);
    dialog->toGui(job.get());
    dialog->getDateEdit()->setText("2024/04/15");
    dialog->getAmountEdit()->setText("119,00 eur");
    ASSERT_EQ(0, dialog->fromGui(job.get()));
    EXPECT_EQ("20240415", text(BE_Job_GetEnterDate(job.get())));
    ASSERT_EQ(1, itemCount(job.get()));
    const BE_ITEM *item = BE_Item_List_First(BE_Job_GetItems(job.get()));
    // The new item has to carry the id of its job, 7 from payment().
    EXPECT_EQ(7u, BE_Item_GetJobId(item));
    EXPECT_EQ(eur, BE_Item_GetCommodityId(item));
    const STV_VALUE *paid = direction == kOutgoing ? BE_Item_GetBuyPriceValue(item) : BE_Item_GetSellPriceValue(item);
    const STV_VALUE *other = direction == kOutgoing ? BE_Item_GetSellPriceValue(item) : BE_Item_GetBuyPriceValue(item);
    EXPECT_EQ(valueText("119"), text(paid)) << direction;
    // The other side holds a new item's price and none of the old ones: the item was made afresh,
    // not one of the two changed.
    EXPECT_EQ(newItemPrice(), text(other)) << direction;
  }
}

TEST_F(EditPaymentTest, ABadDateChangesNothingAndABadAmountKeepsTheItems) {
  openBook();
  addCurrency("EUR");
  auto dialog = makeDialog(kIncoming);
  be::JobPtr job = payment({{"1", "2"}, {"3", "4"}}, 0);
  dialog->toGui(job.get());
  dialog->getDateEdit()->setText("15.04.2024");
  dialog->getAmountEdit()->setText("5 EUR");
  // The amount is valid, so the refusal is due to the date alone, and it comes before anything is
  // written to the job.
  EXPECT_EQ(VELK_ERROR_INVALID, dialog->fromGui(job.get()));
  EXPECT_EQ("20240301", text(BE_Job_GetEnterDate(job.get())));
  EXPECT_EQ(2, itemCount(job.get()));
  // With the date good and the amount bad, fromGui stores the date and then gives up before it
  // touches the items. A caller that gets an error may therefore hold a job with a changed date.
  for (const char *amount : {"", "x EUR"}) {
    dialog->getDateEdit()->setText("2024/04/15");
    dialog->getAmountEdit()->setText(amount);
    EXPECT_EQ(VELK_ERROR_INVALID, dialog->fromGui(job.get())) << amount;
    EXPECT_EQ("20240415", text(BE_Job_GetEnterDate(job.get())));  // the date is stored first
    EXPECT_EQ(2, itemCount(job.get())) << amount;
  }
}

// An amount typed without a currency is in the payment's; every amount is a whole multiple
// of its currency's smallest unit (no fraction of a yen), else refused in words.
TEST_F(EditPaymentTest, AnAmountIsInThePaymentsCurrencyAndItsSmallestUnit) {
  openBook();
  const uint32_t eur = addCurrency("EUR", "€");
  be::CommodityPtr yen(BE_Commodity_new());
  BE_Commodity_SetCode(yen.get(), "JPY");
  // Set by hand to get a unit of 1; the currency from addCurrency has 0.01, as the refusal texts
  // below show.
  BE_Commodity_SetSmallestUnit(yen.get(), brindortest::value("1").get());
  ASSERT_EQ(0, BE_Book_AddCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, yen.get(), 1));
  const uint32_t jpy = BE_Commodity_GetId(yen.get());
  // A currency named in the amount wins over the payment's, and its unit is the one that counts:
  // "1000.4 JPY" fails on a EUR payment and "12.50 EUR" passes on a yen payment. 200.005 is
  // 20000.5 units of 0.01, hence refused. An unknown code such as GBP is refused and not replaced
  // by the payment's currency.
  const struct {
    uint32_t currency;  // the payment's
    const char *amount;
    const char *refusal;  // nullptr: taken
    uint32_t stored;      // the line's currency when taken
  } cases[] = {
      {eur, "200.00", nullptr, eur},
      {eur, "200,5", nullptr, eur},
      {eur, "200.005", "200.005 is no whole multiple of 0.01, the smallest unit of EUR.", 0},
      {eur, "200 GBP", "Missing currency in amount.", 0},
      {jpy, "1000", nullptr, jpy},
      {jpy, "1000.4", "1000.4 is no whole multiple of 1, the smallest unit of JPY.", 0},
      {eur, "1000.4 JPY", "1000.4 is no whole multiple of 1, the smallest unit of JPY.", 0},
      {jpy, "12.50 EUR", nullptr, eur},
  };
  for (const auto &c : cases) {
    auto dialog = makeDialog(kIncoming);
    be::JobPtr job = payment({}, 0);
    // With no items on the job, this is the only place the dialog can take the payment's currency
    // from.
    BE_Job_SetCommodityId(job.get(), c.currency);
    dialog->toGui(job.get());
    // Only the amount is typed; the date stays at the job's 2024-03-01, which toGui has filled in
    // and which passes the check.
    dialog->getAmountEdit()->setText(c.amount);
    foxtest::MessageBoxes boxes;
    const int rv = dialog->checkInput(false);
    if (c.refusal) {
      EXPECT_EQ(VELK_ERROR_INVALID, rv) << c.amount;
      ASSERT_EQ(1u, boxes.boxes().size()) << c.amount;
      EXPECT_EQ(c.refusal, boxes.boxes()[0].text);
      continue;
    }
    EXPECT_EQ(0, rv) << c.amount;
    EXPECT_TRUE(boxes.boxes().empty()) << c.amount;
    ASSERT_EQ(0, dialog->fromGui(job.get()));
    EXPECT_EQ(c.stored, BE_Item_GetCommodityId(BE_Item_List_First(BE_Job_GetItems(job.get())))) << c.amount;
  }
}

TEST_F(EditPaymentTest, TheModalEntryKeepsARefusedAmountOpenAndCancelLeavesTheJob) {
  openBook();
  addCurrency("EUR");
  // A payment in no currency: an amount without one is refused.
  be::JobPtr job = payment({{"50", nullptr}}, 0);
  guitest::later([] {
    auto *dialog = dynamic_cast<FF_EditPayment *>(guitest::findModal());
    ASSERT_NE(nullptr, dialog);
    dialog->getAmountEdit()->setText("99 EUR");
    usersteps::cancel(dialog);
  });
  EXPECT_FALSE(ffDialogs().editPayment(foxtest::app(), window_, "Payment", job.get(), kIncoming));
  // Still 50, though 99 EUR was in the field when Cancel was pressed.
  EXPECT_EQ(valueText("50"), text(BE_Item_GetSellPriceValue(BE_Item_List_First(BE_Job_GetItems(job.get())))));

  int boxesSeen = -1;
  bool openAfterEnter = false;
  guitest::laterWithModal<FF_EditPayment>([&](FF_EditPayment *dialog) {
    {
      // Lives in a block of its own, so that it counts just the two refusals; the count is copied
      // out before the block ends.
      foxtest::MessageBoxes boxes;
      // Enter in the amount field presses Ok, as in every field of a dialog: refused, no
      // currency, and the dialog stays open.
      usersteps::retype(dialog->getAmountEdit(), "120");
      guitest::user::key(KEY_Return);
      openAfterEnter = guitest::findModal() == dialog;
      usersteps::ok(dialog);  // refused again
      boxesSeen = (int)boxes.boxes().size();
    }
    // With the currency named the same amount is accepted, and this Ok closes the dialog so that
    // editPayment can return.
    dialog->getAmountEdit()->setText("120 eur");
    usersteps::ok(dialog);
  });
  // The same job is now opened as outgoing. The 120 goes to the buy price, and the 50 on the sell
  // side disappears with the old item.
  EXPECT_TRUE(ffDialogs().editPayment(foxtest::app(), window_, "Payment", job.get(), kOutgoing));
  EXPECT_TRUE(openAfterEnter);
  EXPECT_EQ(2, boxesSeen);
  ASSERT_EQ(1, itemCount(job.get()));
  const BE_ITEM *item = BE_Item_List_First(BE_Job_GetItems(job.get()));
  EXPECT_EQ(valueText("120"), text(BE_Item_GetBuyPriceValue(item)));
  EXPECT_EQ(newItemPrice(), text(BE_Item_GetSellPriceValue(item)));
}

// The same kind of amount passes with EUR in an open book. Without a book the code cannot be
// looked up, and the user gets the message for a missing currency.
TEST_F(EditPaymentTest, WithoutABookNoCurrencyCanBeNamed) {
  auto dialog = makeDialog(kIncoming);
  be::JobPtr job = payment({}, 0);
  dialog->toGui(job.get());
  dialog->getDateEdit()->setText("2024/03/01");
  dialog->getAmountEdit()->setText("100 EUR");
  foxtest::MessageBoxes boxes;
  EXPECT_EQ(VELK_ERROR_INVALID, dialog->checkInput(false));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Missing currency in amount.", boxes.boxes()[0].text);
}

}  // namespace
