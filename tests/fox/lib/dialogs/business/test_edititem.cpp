// The item dialog on a book: quantity and prices shown with every decimal they carry and
// written back unchanged, the checks with their messages (unknown accounts and taxes, prices
// without or with two different currencies), the write-back table (empty fields, the
// item's currency, the memo with its line breaks), Enter in the code field, and no dialog without a
// book.
#include <dialogs/business/ff_edititem.h>

#include <string>

#include <gtest/gtest.h>

#include <fxkeys.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_tax.h>
#include <strovia/value.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>

#include <app/ff_dialogentries.h>
#include <dialogs/managers/ff_manageitems.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_taxedit.h>
#include <editors/ff_valueedit.h>
#include <views/ff_itemview.h>

#include "../user_steps.h"
#include "foxbook.h"

namespace {

using brindortest::text;

// Gives values the same textual form as strings, with a null value as "<null>", so prices and
// names can be joined into one expected line.
std::string value(const STV_VALUE *v) { return text(v); }

class EditItemTest : public foxtest::BookTest {
protected:
  // The base set-up and openBook come first, since the currencies, accounts and taxes are added to
  // the open book. The order of the two taxes matters too: the table in
  // EachFieldIsCheckedAndWrittenBack expects VAT 7 to have id 2.
  void SetUp() override {
    BookTest::SetUp();
    openBook();
    eur_ = addCurrency("EUR", "€");
    usd_ = addCurrency("USD", "$");
    stock_ = account("Stock");
    sales_ = account("Sales");
    cogs_ = account("Cost of goods");
    vat19_ = tax("VAT 19");
    vat7_ = tax("VAT 7");
  }
  uint32_t account(const char *name) { return addAccountWith({.name = name}); }
  // The id is read back after the tax was added to the book. EXPECT is used because a fatal gtest
  // assertion cannot stand in a function that returns a value.
  uint32_t tax(const char *name) {
    be::TaxPtr t(BE_Tax_new());
    BE_Tax_SetName(t.get(), name);
    EXPECT_EQ(0, BE_Book_AddTax(book_.get(), BE_BOOK_TABLE_TYPE_TAX, t.get(), 1));
    return BE_Tax_GetId(t.get());
  }
  // Creates an equal item on each call without storing it in the book. Its ids point to the
  // records from SetUp, so the dialog can resolve them to names.
  be::ItemPtr storedItem() {
    be::ItemPtr item(BE_Item_new());
    BE_Item_SetCode(item.get(), "A-1");
    BE_Item_SetName(item.get(), "Widget");
    stv::ValuePtr quantity(STV_Value_fromString("2.5"));
    BE_Item_SetValue(item.get(), quantity.get());
    BE_Item_SetUnits(item.get(), 7);  // hours
    BE_Item_SetCommodityId(item.get(), eur_);
    // Three decimals in one price and none in the other show both display rules: 10.125 must not
    // be rounded and 15 must be padded.
    stv::ValuePtr buy(STV_Value_fromString("10.125")), sell(STV_Value_fromString("15"));
    BE_Item_SetBuyPriceValue(item.get(), buy.get());
    BE_Item_SetSellPriceValue(item.get(), sell.get());
    BE_Item_SetBuyTaxId(item.get(), vat7_);
    BE_Item_SetSellTaxId(item.get(), vat19_);
    BE_Item_SetBuyAccountId(item.get(), stock_);
    BE_Item_SetSellAccountId(item.get(), sales_);
    BE_Item_SetCostOfSalesAccountId(item.get(), cogs_);
    BE_Item_SetMemo(item.get(), "Sold by the hour");
    return item;
  }
  static FF_EditItem *modal() { return dynamic_cast<FF_EditItem *>(guitest::findModal()); }

  uint32_t eur_ = 0, usd_ = 0, stock_ = 0, sales_ = 0, cogs_ = 0, vat19_ = 0, vat7_ = 0;
};

TEST_F(EditItemTest, ValuesAreShownWithAllTheirDecimalsAndKeptByOk) {
  be::ItemPtr item = storedItem();
  std::string shown;
  bool closedByEnter = false;
  // Runs while editItem blocks in its modal loop. The texts are copied into a string there and
  // compared after the call has returned.
  guitest::later([&] {
    FF_EditItem *d = modal();
    ASSERT_NE(nullptr, d);
    shown = std::string(d->getAmountField()->getText().text()) + " | " + d->getBuyPrice()->getText().text() + " | " +
            d->getSellPrice()->getText().text() + " | " + d->getBuyTax()->getText().text() + " | " +
            d->getCostOfSalesAccount()->getText().text();
    // Enter in the code and the name field is the field's own: it never accepts the dialog.
    for (FXTextField *field : {d->getCodeField(), d->getNameField()}) {
      usersteps::clickOn(field);
      guitest::user::key(KEY_Return);
      // The flag accumulates, so a dialog closed by Enter in the code field is still reported
      // after the name field had its turn.
      closedByEnter = closedByEnter || !d->shown();
    }
    usersteps::clickToClose(d, usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
  });
  ASSERT_TRUE(ffDialogs().editItem(foxtest::app(), nullptr, "Edit Item", BE_BOOK_TABLE_TYPE_ITEM, item.get()));
  // Two decimals are the minimum shown, not a limit: 2.5 becomes 2.50 and 15 becomes 15.00, while
  // 10.125 keeps its third digit.
  EXPECT_EQ("2.50 h | 10.125 € | 15.00 € | VAT 7 | Cost of goods", shown);
  EXPECT_FALSE(closedByEnter);
  be::ItemPtr before = storedItem();
  // The padding is for display: 2.50 on the screen goes back into the item as 2.5.
  EXPECT_EQ("2.5", value(BE_Item_GetValue(item.get())));
  EXPECT_EQ(7, BE_Item_GetUnits(item.get()));
  EXPECT_EQ("10.125", value(BE_Item_GetBuyPriceValue(item.get())));
  EXPECT_EQ("15", value(BE_Item_GetSellPriceValue(item.get())));
  EXPECT_EQ(eur_, BE_Item_GetCommodityId(item.get()));
  EXPECT_EQ(vat7_, BE_Item_GetBuyTaxId(item.get()));
  EXPECT_EQ(vat19_, BE_Item_GetSellTaxId(item.get()));
  EXPECT_EQ(stock_, BE_Item_GetBuyAccountId(item.get()));
  EXPECT_EQ(sales_, BE_Item_GetSellAccountId(item.get()));
  EXPECT_EQ(cogs_, BE_Item_GetCostOfSalesAccountId(item.get()));
  EXPECT_EQ("Sold by the hour", text(BE_Item_GetMemo(item.get())));
}

// Opened for the first time on an item whose account has a long path, the dialog is wide
// enough to show the whole path in the account field.
TEST_F(EditItemTest, ALongAccountPathIsShownWhole) {
  // Stores an empty configuration for the dialog, so no size remembered from an earlier run
  // decides the width measured here.
  velk::DbNodePtr none(VELK_DB_Group_new("config"));
  ASSERT_EQ(0, foxtest::app()->setDialogConfig("FF_EditItem", none.get()));
  const uint32_t income = account("Income");
  // The parent makes the displayed path longer than the account's own name: it is shown as
  // "Income/" followed by that name.
  const uint32_t garden = addAccountWith({.name = "Sales of garden furniture and outdoor benches", .parent = income});
  be::ItemPtr item = storedItem();
  BE_Item_SetSellAccountId(item.get(), garden);
  std::string shown;
  FXint textWidth = 0, fieldWidth = 0;
  guitest::later([&] {
    FF_EditItem *d = modal();
    ASSERT_NE(nullptr, d);
    // Pending events are handled first, because a width read before the layout has settled would
    // say nothing about the final field.
    guitest::flush();
    // The account editor is a compound widget, so its inner text field has to be looked up to
    // measure font and padding.
    FXTextField *field = guitest::findChild<FXTextField>(d->getSellAccount());
    ASSERT_NE(nullptr, field);
    shown = field->getText().text();
    textWidth = field->getFont()->getTextWidth(field->getText());
    // The room for text is the width less the border on both sides and the left and right padding.
    // A field 300 wide with border 2 and paddings of 3 has 300 - 4 - 6 = 290 left.
    fieldWidth = field->getWidth() - 2 * field->getBorderWidth() - field->getPadLeft() - field->getPadRight();
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editItem(foxtest::app(), nullptr, "Edit Item", BE_BOOK_TABLE_TYPE_ITEM, item.get()));
  EXPECT_EQ("Income/Sales of garden furniture and outdoor benches", shown);
  EXPECT_LE(textWidth, fieldWidth) << "the path is cut";
}

TEST_F(EditItemTest, EachFieldIsCheckedAndWrittenBack) {
  FF_EditItem dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Item");
  dialog.create();
  enum What { CODE, NAME, AMOUNT, COGS, BUY_TAX, BUY_ACCOUNT, BUY_PRICE, SELL_TAX, SELL_ACCOUNT, SELL_PRICE, MEMO };
  // Maps the enum to the widget, so a table row can name a field as plain data. A new field needs
  // an enum value and a case here.
  auto set = [&](What w, const char *t) {
    switch (w) {
    case CODE: dialog.getCodeField()->setText(t); break;
    case NAME: dialog.getNameField()->setText(t); break;
    case AMOUNT: dialog.getAmountField()->setText(t); break;
    case COGS: dialog.getCostOfSalesAccount()->setText(t); break;
    case BUY_TAX: dialog.getBuyTax()->setText(t); break;
    case BUY_ACCOUNT: dialog.getBuyAccount()->setText(t); break;
    case BUY_PRICE: dialog.getBuyPrice()->setText(t); break;
    case SELL_TAX: dialog.getSellTax()->setText(t); break;
    case SELL_ACCOUNT: dialog.getSellAccount()->setText(t); break;
    case SELL_PRICE: dialog.getSellPrice()->setText(t); break;
    case MEMO: dialog.getMemo()->setText(t); break;
    }
  };
  struct Change {
    What what;
    const char *text;
  };
  const struct Case {
    // A row with one change repeats it. Left out, the second element would be zero-initialised to
    // CODE with a null text, and set would pass that null to the code field.
    Change changes[2];
    const char *message;  // nullptr: accepted
    // What the item holds afterwards: name, quantity and units, buy tax, buy and sell price
    // with the currency code, memo.
    const char *result;
  } cases[] = {
      {{{CODE, "   "}, {CODE, "   "}}, "Missing Code", nullptr},
      {{{AMOUNT, "lots"}, {AMOUNT, "lots"}}, "Invalid amount", nullptr},
      {{{AMOUNT, "VAT 7"}, {AMOUNT, "VAT 7"}},
       "Unknown unit. Please type a number alone or with one of these units: l, g, m, m2, m3, min, h",
       nullptr},
      {{{COGS, "Nowhere"}, {COGS, "Nowhere"}}, "Invalid inventory account.", nullptr},
      {{{BUY_TAX, "VAT 99"}, {BUY_TAX, "VAT 99"}}, "Invalid buy tax", nullptr},
      {{{BUY_ACCOUNT, "Nowhere"}, {BUY_ACCOUNT, "Nowhere"}}, "Invalid buy account.", nullptr},
      {{{BUY_PRICE, "ten €"}, {BUY_PRICE, "ten €"}}, "Invalid buy price.", nullptr},
      {{{SELL_PRICE, "ten"}, {SELL_PRICE, "ten"}}, "Invalid sell price.", nullptr},
      {{{SELL_TAX, "none"}, {SELL_TAX, "none"}}, "Invalid sell tax", nullptr},
      {{{SELL_ACCOUNT, "Sales/x"}, {SELL_ACCOUNT, "Sales/x"}}, "Invalid sell account.", nullptr},
      {{{SELL_PRICE, "12 $"}, {SELL_PRICE, "12 $"}}, "Buy and sell price must be in the same currency.", nullptr},
      {{{SELL_PRICE, "12 USD"}, {BUY_PRICE, "1.000,5 $"}},
       "Both a comma and a point were typed, please type the decimal point only",
       nullptr},
      {{{NAME, "  "}, {BUY_TAX, ""}}, nullptr, "<null> | 2.5 7 | 0 | 10.125 15 EUR | Sold by the hour"},
      {{{AMOUNT, " 3  qm"}, {NAME, " Big  widget "}},
       nullptr,
       "Big widget | 3 4 | 2 | 10.125 15 EUR | Sold by the hour"},
      {{{BUY_PRICE, ""}, {MEMO, "Line one\nLine  two\n\nthree "}},
       nullptr,
       "Widget | 2.5 7 | 2 | <null> 15 EUR | Line one\nLine  two\n\nthree"},
      {{{BUY_PRICE, ""}, {SELL_PRICE, "12 $"}}, nullptr, "Widget | 2.5 7 | 2 | <null> 12 USD | Sold by the hour"},
      {{{SELL_PRICE, " "}, {BUY_PRICE, "7,5 usd"}}, nullptr, "Widget | 2.5 7 | 2 | 7.5 <null> USD | Sold by the hour"},
      {{{MEMO, ""}, {AMOUNT, "4"}}, nullptr, "Widget | 4 0 | 2 | 10.125 15 EUR | <null>"},
      // A price without currency is in the item's (a new item without one refuses it, below).
      {{{BUY_PRICE, "10"}, {BUY_PRICE, "10"}}, nullptr, "Widget | 2.5 7 | 2 | 10 15 EUR | Sold by the hour"},
      {{{SELL_PRICE, "12,50"}, {SELL_PRICE, "12,50"}}, nullptr, "Widget | 2.5 7 | 2 | 10.125 12.5 EUR | Sold by the hour"},
  };
  // The dialog is shared by the cases. toGui with a fresh item resets the fields, so a row
  // describes nothing but its own differences from storedItem.
  for (const Case &c : cases) {
    be::ItemPtr item = storedItem();
    ASSERT_EQ(0, dialog.toGui(item.get()));
    for (const Change &ch : c.changes) set(ch.what, ch.text);
    const std::string label = std::string(c.changes[0].text) + " / " + c.changes[1].text;
    // Catches boxes from both checkInput and fromGui. The count of one demanded below therefore
    // also means that fromGui refuses without showing the message again.
    foxtest::MessageBoxes boxes;
    const int rv = dialog.checkInput(false);
    // fromGui is called even after a refusal: it has to return the same code as the check and must
    // not have written anything, which the name and the buy price show below.
    EXPECT_EQ(rv, dialog.fromGui(item.get())) << label;
    if (c.message) {
      EXPECT_EQ(VELK_ERROR_INVALID, rv) << label;
      ASSERT_EQ(1u, boxes.boxes().size()) << label;
      EXPECT_EQ("Input Error", boxes.boxes()[0].title);
      EXPECT_EQ(c.message, boxes.boxes()[0].text) << label;
      EXPECT_EQ("Widget", text(BE_Item_GetName(item.get()))) << label;  // unchanged
      EXPECT_EQ("10.125", value(BE_Item_GetBuyPriceValue(item.get()))) << label;
      continue;
    }
    ASSERT_EQ(0, rv) << label;
    EXPECT_TRUE(boxes.boxes().empty()) << label;
    // The item holds a currency id, while the table states the code, so the currency is read from
    // the book. The holder takes over the raw pointer and must outlive the use of currency further
    // down.
    const BE_COMMODITY *currency = nullptr;
    be::CommodityPtr read;
    {
      BE_COMMODITY *raw = nullptr;
      BE_Book_ReadCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, BE_Item_GetCommodityId(item.get()), &raw);
      read.reset(raw);
      currency = raw;
    }
    // Builds the line the table expects. " 3  qm" gives "3 4", quantity 3 with unit number 4,
    // while a plain "4" gives "4 0", as the former unit is not kept. An emptied buy tax is id 0.
    // With the buy price cleared, "12 $" moves the item from EUR to USD; with EUR still in the
    // other price the same text is refused.
    const std::string result =
        text(BE_Item_GetName(item.get())) + " | " + value(BE_Item_GetValue(item.get())) + " " +
        std::to_string(BE_Item_GetUnits(item.get())) + " | " + std::to_string(BE_Item_GetBuyTaxId(item.get())) + " | " +
        value(BE_Item_GetBuyPriceValue(item.get())) + " " + value(BE_Item_GetSellPriceValue(item.get())) + " " +
        text(currency ? BE_Commodity_GetCode(currency) : nullptr) + " | " + text(BE_Item_GetMemo(item.get()));
    EXPECT_EQ(c.result, result) << label;
  }
}

// Edit > Item Templates > Add Item: the new item's dialog offers nothing Ok would refuse,
// so a code typed and Ok clicked store the template (Return in the code field stores
// nothing); a price with both decimal marks or without currency is refused with the reason
// and the field focused.
TEST_F(EditItemTest, AddItemFromTheManagerIsStoredWithOnlyACodeTyped) {
  // The manager needs an owner window. The test creates it and deletes it once the modal call has
  // returned.
  FXMainWindow *window = guitest::newWindow("items", 600, 400);
  guitest::showWindow(window);
  foxtest::MessageBoxes boxes;
  // The start values differ from what is expected, so steps that never ran cannot pass as empty
  // prices or as zero stored items.
  std::string buyShown = "?", sellShown = "?";
  bool sellFocusedAfterRefusal = false, buyFocusedAfterRefusal = false;
  bool itemClosedByOk = false;
  int itemsAfterReturn = -1;
  // Counts in the book itself rather than in the manager's list, so it can tell in the middle of
  // the dialog whether something was already stored.
  auto storedTemplates = [this] {
    be::ItemListPtr items(BE_Item_List_new());
    BE_Book_ReadItemList(book_.get(), BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, items.get());
    return static_cast<int>(BE_Item_List_GetCount(items.get()));
  };
  // The steps are nested like the dialogs. Those for the item dialog must be queued before Add is
  // clicked, because that click returns only when the item dialog is closed; then the manager is
  // closed in turn.
  guitest::laterWithModal<FF_ManageItems>([&](FF_ManageItems *manager) {
    guitest::laterWithModal<FF_EditItem>([&](FF_EditItem *d) {
      buyShown = d->getBuyPrice()->getText().text();
      sellShown = d->getSellPrice()->getText().text();
      guitest::user::click(d->getCodeField());
      guitest::user::type("B-7");
      guitest::user::key(KEY_Return);  // stays in the dialog: nothing is stored yet
      itemsAfterReturn = storedTemplates();
      guitest::user::click(d->getBuyPrice());
      // With both marks the number is ambiguous and Ok refuses it. The retyped "1234,56 EUR" has a
      // lone comma, which counts as the decimal mark and is stored as 1234.56.
      guitest::user::type("1.234,56 EUR");
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
      buyFocusedAfterRefusal = d->shown() && d->getBuyPrice()->hasFocus();
      usersteps::retype(d->getBuyPrice(), "1234,56 EUR");
      guitest::user::click(d->getSellPrice());
      // The new item has no currency to fall back on, and the EUR typed in the buy price does not
      // help: the sell price is refused until it names its own.
      guitest::user::type("12");
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
      sellFocusedAfterRefusal = d->shown() && d->getSellPrice()->hasFocus();
      // End puts the cursor behind the 12, so the typed " EUR" completes the text to "12 EUR"
      // instead of landing in front of it.
      guitest::user::key(KEY_End);
      guitest::user::type(" EUR");
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
      itemClosedByOk = !d->shown();
      // If Ok was refused, Cancel closes the dialog, so the modal calls return and the test fails
      // at its expectations instead of hanging.
      if (!itemClosedByOk) usersteps::clickToClose(d, usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
    });
    guitest::user::click(manager->getView()->getButton(FF_OBJECTVIEW_ID_ADD_OBJECT));
    usersteps::clickToClose(manager, usersteps::buttonWithId(manager, FXDialogBox::ID_ACCEPT));
  });
  ffDialogs().manageItems(foxtest::app(), window, "Manage Item Templates", DECOR_ALL);
  delete window;
  EXPECT_EQ("", buyShown);
  EXPECT_EQ("", sellShown);
  // Fatal, because the next two lines index the list. The order of the boxes follows the steps:
  // first the buy price, then the sell price.
  ASSERT_EQ(2u, boxes.boxes().size());
  EXPECT_EQ("Both a comma and a point were typed, please type the decimal point only", boxes.boxes()[0].text);
  EXPECT_EQ("Currency missing in the sell price.", boxes.boxes()[1].text);
  EXPECT_TRUE(buyFocusedAfterRefusal);
  EXPECT_TRUE(sellFocusedAfterRefusal);
  EXPECT_TRUE(itemClosedByOk);
  EXPECT_EQ(0, itemsAfterReturn);
  be::ItemListPtr items(BE_Item_List_new());
  ASSERT_EQ(0, BE_Book_ReadItemList(book_.get(), BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, items.get()));
  ASSERT_EQ(1, BE_Item_List_GetCount(items.get()));
  // Borrowed from the list, so it is valid as long as items lives.
  const BE_ITEM *stored = BE_Item_List_First(items.get());
  EXPECT_EQ("B-7", text(BE_Item_GetCode(stored)));
  EXPECT_EQ("12", value(BE_Item_GetSellPriceValue(stored)));
  EXPECT_EQ("1234.56", value(BE_Item_GetBuyPriceValue(stored)));
  EXPECT_EQ(eur_, BE_Item_GetCommodityId(stored));
}

TEST_F(EditItemTest, WithoutABookNoDialogIsShown) {
  // Taken from the application before the call; storedItem still works, as it needs the saved ids
  // and not the book. No steps are queued, since no dialog may come up: one that did would have
  // nobody to close it.
  foxtest::app()->setBook(nullptr);
  be::ItemPtr item = storedItem();
  EXPECT_FALSE(
      ffDialogs().editItem(foxtest::app(), nullptr, "Edit Item", BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, item.get()));
  EXPECT_EQ("A-1", text(BE_Item_GetCode(item.get())));
}

}  // namespace
