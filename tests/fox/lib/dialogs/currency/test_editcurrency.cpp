// The currency editor: the smallest unit shown exactly as stored, the checks of the input
// with their messages (the decimal-comma rule, a code another currency has), the record
// written trimmed, Cancel changing nothing; and the rule that keeps a currency in use.
#include <dialogs/currency/ff_editcurrency.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_accountbalance.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_price.h>
#include <engine/lib/book/be_split.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include <app/ff_currencyrules.h>
#include <app/ff_dialogentries.h>

#include "foxbook.h"
#include "../user_steps.h"

namespace {

// Tests the currency editor at several depths and the rule for deleting a currency. Single
// functions are called directly; an FF_EditCurrency that is created but not run has its fields set
// and its checks called; and the whole dialog is run through ffDialogs().editCurrency, with a step
// queued beforehand to act in it. Records from currency() exist only in memory, while addCurrency
// stores one in the book, which openBook() must have opened. Units are compared by the library's
// own text of the value, with "NULL" for none, so rounding for display cannot hide a difference.
std::string exact(const STV_VALUE *v) {
  if (!v) return "NULL";
  velk::BufferPtr buf = velk::newBuffer(32);
  STV_Value_toString(v, buf.get());
  return VELK_Buffer_GetStart(buf.get());
}

// Builds a record without an id. A null unit leaves the smallest unit unset, as in a new record.
be::CommodityPtr currency(const char *code, const char *unit) {
  be::CommodityPtr c(BE_Commodity_new());
  BE_Commodity_SetName(c.get(), "Name");
  BE_Commodity_SetCode(c.get(), code);
  if (unit) {
    stv::ValuePtr v(STV_Value_fromString(unit));
    BE_Commodity_SetSmallestUnit(c.get(), v.get());
  }
  return c;
}

class EditCurrencyTest : public foxtest::BookTest {
protected:
  // Null when no modal window is open or it is not the currency editor.
  static FF_EditCurrency *modal() { return dynamic_cast<FF_EditCurrency *>(guitest::findModal()); }
};

TEST_F(EditCurrencyTest, TheSmallestUnitIsShownAtFullPrecision) {
  // At least two decimals are shown, so 0.5 becomes 0.50, but further ones are not cut: 0.001
  // stays. 1/3 has no finite decimal form and is shown as a fraction. A missing unit and a zero
  // both fall back to 0.01.
  const struct Case {
    const char *stored;
    const char *shown;
  } cases[] = {{nullptr, "0.01"},  {"0", "0.01"},   {"0.01", "0.01"}, {"0.001", "0.001"},
               {"0.005", "0.005"}, {"0.5", "0.50"}, {"1", "1.00"},    {"1/3", "1/3"}};
  for (const Case &c : cases) {
    // For the first case the holder is empty, so the function is given a null pointer.
    stv::ValuePtr v(c.stored ? STV_Value_fromString(c.stored) : nullptr);
    EXPECT_STREQ(c.shown, ffSmallestUnitText(v.get()).text()) << (c.stored ? c.stored : "none");
  }
  // Accepted unchanged, a unit of 0.005 stays 0.005.
  be::CommodityPtr c = currency("XAU", "0.005");
  FXString shown;
  guitest::later([&shown] {
    FF_EditCurrency *d = modal();
    ASSERT_NE(nullptr, d);
    // Read before Ok, while the dialog and its field still exist.
    shown = d->getUnitField()->getText();
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editCurrency(foxtest::app(), nullptr, "Edit Currency", c.get()));
  EXPECT_EQ(FXString("0.005"), shown);
  // Text of two decimals on the way through the field could not have given 0.005 back.
  EXPECT_EQ("0.005", exact(BE_Commodity_GetSmallestUnit(c.get())));
}

TEST_F(EditCurrencyTest, EachCheckTellsWhatIsWrong) {
  FF_EditCurrency dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Currency");
  // Creates the windows without entering a modal loop, so the fields can be filled and the checks
  // called directly.
  dialog.create();
  // The unit must be above 0 and at most 1: "1" passes, "0", "1.5" and "100" do not. A lone comma
  // is read as the decimal point, so "0,5" gives 0.5, while "1.000,5" has both signs and is
  // refused. Each refused row has just one wrong field, so the order of the checks does not matter
  // here.
  const struct Case {
    const char *name, *code, *unit;
    int rv;
    const char *message;  // nullptr: accepted
    const char *stored;
  } cases[] = {
      {"Euro", "EUR", "0,5", 0, nullptr, "0.5"},
      {"Euro", "EUR", " 0.001 ", 0, nullptr, "0.001"},
      {"Euro", "EUR", "1.000,5", VELK_ERROR_BAD_DATA,
       "Both a comma and a point were typed, please type the decimal point only", nullptr},
      {"Euro", "EUR", "0", VELK_ERROR_BAD_DATA, "The smallest unit must be greater than zero.", nullptr},
      {"Euro", "EUR", "-0.01", VELK_ERROR_BAD_DATA, "The smallest unit must be greater than zero.", nullptr},
      {"Yen", "JPY", "1", 0, nullptr, "1"},
      {"Euro", "EUR", "100", VELK_ERROR_BAD_DATA,
       "The smallest unit is an amount not above 1, such as 0.01 for cents, not their number.", nullptr},
      {"Euro", "EUR", "1.5", VELK_ERROR_BAD_DATA,
       "The smallest unit is an amount not above 1, such as 0.01 for cents, not their number.", nullptr},
      {"Euro", "EUR", "cent", VELK_ERROR_BAD_DATA, "Type the amount as a number alone, such as 1234.56: without a currency, unit, letters or blanks", nullptr},
      {"Euro", "EUR", "  ", VELK_ERROR_NO_DATA, "Missing amount", nullptr},
      {" ", "EUR", "0.01", VELK_ERROR_NO_DATA, "Missing currency name", nullptr},
      {"Euro", "", "0.01", VELK_ERROR_NO_DATA, "Missing currency code", nullptr},
  };
  for (const Case &c : cases) {
    dialog.getNameField()->setText(c.name);
    dialog.getCodeField()->setText(c.code);
    dialog.getUnitField()->setText(c.unit);
    // Made anew for each case, so the count below covers this case alone.
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(c.rv, dialog.checkInput(false)) << c.unit;
    // The code OLD is a marker: after a refusal it must still be there, which shows that fromGui
    // left it alone.
    be::CommodityPtr record = currency("OLD", "0.01");
    EXPECT_EQ(c.rv, dialog.fromGui(record.get())) << c.unit;
    if (c.message) {
      ASSERT_EQ(1u, boxes.boxes().size()) << c.unit;  // the quiet fromGui shows none
      EXPECT_EQ("Input Error", boxes.boxes()[0].title);
      EXPECT_EQ(c.message, boxes.boxes()[0].text);
      EXPECT_EQ("OLD", std::string(BE_Commodity_GetCode(record.get())));
    } else {
      EXPECT_TRUE(boxes.boxes().empty()) << c.unit;
      // Compares the stored value, not the typed text: " 0.001 " has to arrive as 0.001.
      EXPECT_EQ(c.stored, exact(BE_Commodity_GetSmallestUnit(record.get())));
    }
  }
}

TEST_F(EditCurrencyTest, ACodeAnotherCurrencyHasIsRefused) {
  openBook();
  const uint32_t eur = addCurrency("EUR", "€");
  FF_EditCurrency dialog(foxtest::app(), foxtest::app()->getRootWindow(), "Add Currency");
  dialog.create();
  be::CommodityPtr fresh = currency(nullptr, nullptr);
  // Hands the dialog a record without an id, so any currency of the book with the same code counts
  // as another one.
  dialog.toGui(fresh.get());
  dialog.getNameField()->setText("Another Euro");
  // Lower case on purpose: "eur" must collide with the stored "EUR".
  dialog.getCodeField()->setText("eur");
  foxtest::MessageBoxes boxes;
  EXPECT_EQ(VELK_ERROR_FOUND, dialog.checkInput(false));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Another currency of the book already has this code", boxes.boxes()[0].text);
  // The refusal does not depend on checkInput being called first; fromGui checks the code itself.
  EXPECT_EQ(VELK_ERROR_FOUND, dialog.fromGui(fresh.get()));
  dialog.getCodeField()->setText("CHF");
  EXPECT_EQ(0, dialog.checkInput(false));

  // The currency itself keeps its code.
  be::CommodityPtr stored = currency("EUR", "0.01");
  // The id is what tells the dialog that the EUR in the book is this very currency; without it the
  // code would be refused as taken.
  BE_Commodity_SetId(stored.get(), eur);
  FF_EditCurrency editing(foxtest::app(), foxtest::app()->getRootWindow(), "Edit Currency");
  editing.create();
  editing.toGui(stored.get());
  EXPECT_EQ(0, editing.checkInput(true));
}

TEST_F(EditCurrencyTest, FilledOkWritesTrimmedTextsAndCancelLeavesTheRecord) {
  be::CommodityPtr c = currency(nullptr, nullptr);
  // currency() fills in "Name"; it is cleared here so that the name found later can only come from
  // the dialog.
  BE_Commodity_SetName(c.get(), nullptr);
  // An old symbol is needed to show that a blank field clears it.
  BE_Commodity_SetSymbol(c.get(), "old");
  FXString shownUnit;
  int runs = 0;
  std::function<void()> act = [&] {
    FF_EditCurrency *d = modal();
    ASSERT_NE(nullptr, d);
    // Counts the runs and fills the fields only in the first, so the check for 1 below also proves
    // that the step was reached.
    if (++runs == 1) {
      shownUnit = d->getUnitField()->getText();
      d->getNameField()->setText("  Swiss   Franc ");
      d->getCodeField()->setText(" CHF");
      d->getSymbolField()->setText("   ");
      d->getDescriptionField()->setText("");
      d->getUnitField()->setText("1.000,5");
      foxtest::MessageBoxes boxes;
      usersteps::ok(d);  // refused: the dialog stays open
      EXPECT_EQ(1u, boxes.boxes().size());
      // Only the unit is typed again: the other fields keep their texts after the refusal, and the
      // second Ok takes them all.
      d->getUnitField()->setText("0,05");
      usersteps::ok(d);
    }
  };
  guitest::later(act);
  ASSERT_TRUE(ffDialogs().editCurrency(foxtest::app(), nullptr, "Add Currency", c.get()));
  EXPECT_EQ(1, runs);
  EXPECT_EQ(FXString("0.01"), shownUnit);
  // Blanks inside the text are reduced to one as well, not only those at its ends.
  EXPECT_STREQ("Swiss Franc", BE_Commodity_GetName(c.get()));
  EXPECT_STREQ("CHF", BE_Commodity_GetCode(c.get()));
  // A field of blanks, like an empty one, is stored as null and not as an empty string.
  EXPECT_EQ(nullptr, BE_Commodity_GetSymbol(c.get()));
  EXPECT_EQ(nullptr, BE_Commodity_GetDescription(c.get()));
  EXPECT_EQ("0.05", exact(BE_Commodity_GetSmallestUnit(c.get())));

  guitest::later([] {
    FF_EditCurrency *d = modal();
    ASSERT_NE(nullptr, d);
    d->getNameField()->setText("Changed");
    usersteps::cancel(d);
  });
  // The second run uses the record just written, so the name must still be the one from the first
  // run.
  EXPECT_FALSE(ffDialogs().editCurrency(foxtest::app(), nullptr, "Edit Currency", c.get()));
  EXPECT_STREQ("Swiss Franc", BE_Commodity_GetName(c.get()));
}

TEST_F(EditCurrencyTest, ACurrencyARecordRefersToIsNotDeleted) {
  openBook();
  BE_BOOK *book = book_.get();
  const uint32_t unused = addCurrency("XXX");
  // kind is the word expected in the list of users and in the message; it also serves as the code
  // of the case's currency. add stores one record that refers to the currency and returns 0 on
  // success.
  const struct Case {
    const char *kind;
    std::function<int(uint32_t)> add;
  } cases[] = {
      {"accounts",
       [book](uint32_t id) {
         be::AccountPtr a(BE_Account_new());
         BE_Account_SetPrimaryCommodityId(a.get(), id);
         return BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a.get(), 1);
       }},
      {"splits",
       [book](uint32_t id) {
         be::SplitPtr s(BE_Split_new());
         BE_Split_SetCommodityId(s.get(), id);
         return BE_Book_AddSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s.get(), 1);
       }},
      {"account balances",
       [book](uint32_t id) {
         be::AccountBalancePtr b(BE_AccountBalance_new());
         BE_AccountBalance_SetCommodityId(b.get(), id);
         return BE_Book_AddAccountBalance(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, b.get(), 1);
       }},
      {"prices",
       [book](uint32_t id) {
         be::PricePtr p(BE_Price_new());
         // For a price the reference is its price commodity, and the record goes to the share
         // price table.
         BE_Price_SetPriceCommodityId(p.get(), id);
         return BE_Book_AddPrice(book, BE_BOOK_TABLE_TYPE_SHAREPRICE, p.get(), 1);
       }},
      {"items",
       [book](uint32_t id) {
         be::ItemPtr i(BE_Item_new());
         BE_Item_SetCommodityId(i.get(), id);
         return BE_Book_AddItem(book, BE_BOOK_TABLE_TYPE_ITEM, i.get(), 1);
       }},
  };
  for (const Case &c : cases) {
    // A new currency for each case, since the records of earlier cases stay in the book. With a
    // shared one, the second case would find accounts as well as splits.
    const uint32_t id = addCurrency(c.kind);
    ASSERT_EQ(0, c.add(id)) << c.kind;
    std::vector<std::string> kinds;
    // The result only tells whether the lookup worked; whether the currency is in use is seen from
    // kinds, which stays empty for an unused one.
    EXPECT_EQ(0, ffCurrencyUsers(book, id, &kinds)) << c.kind;
    EXPECT_EQ(std::vector<std::string>{c.kind}, kinds);
    foxtest::MessageBoxes boxes;
    EXPECT_FALSE(ffMayDeleteCurrency(foxtest::app(), nullptr, id)) << c.kind;
    ASSERT_EQ(1u, boxes.boxes().size()) << c.kind;
    EXPECT_EQ("Delete Currency", boxes.boxes()[0].title);
    EXPECT_EQ("The currency cannot be deleted: it is still used by " + std::string(c.kind) + ".",
              boxes.boxes()[0].text);
  }
  std::vector<std::string> none;
  // By now the book holds records of all five kinds, but none refers to this currency, so the
  // lookup must go by id and not by whether a table has rows.
  EXPECT_EQ(0, ffCurrencyUsers(book, unused, &none));
  EXPECT_TRUE(none.empty());
  foxtest::MessageBoxes boxes;
  EXPECT_TRUE(ffMayDeleteCurrency(foxtest::app(), nullptr, unused));
  // Permission is given without any message box.
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
