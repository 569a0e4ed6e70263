#pragma once
// The fixture of the editable tables' tests: a book with currencies, a small chart of
// accounts, partners, taxes and item templates; a window to hold a table; the cells as the
// table paints them, and edits made the way a user makes them (the cell's editor opened by a
// click and F2, the text typed, Return), through the X server.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_partner.h>
#include <engine/lib/book/be_tax.h>
#include <fxkeys.h>
#include <widgora/table.h>

#include <editors/ff_pickeredit.h>

#include "cell_typing.h"
#include "user_actions.h"
#include "window_fixture.h"

namespace tablestest {

// Records the cells a table reports as edited (SEL_REPLACED with the cell's descriptor).
class Receiver : public FXObject {
public:
  std::vector<std::pair<int, int>> replaced;
  long handle(FXObject *, FXSelector sel, void *ptr) override {
    if (FXSELTYPE(sel) == SEL_REPLACED) {
      auto *info = static_cast<FXXTable::ColumnInfo *>(ptr);
      replaced.emplace_back(info->getRow(), info->getColumn());
    }
    return 0;
  }
};

// Ids the fixture book gives its records (each table counts from 1 in creation order).
struct Ids {
  uint32_t eur = 0, usd = 0, chf = 0;
  uint32_t assets = 0, bank = 0, cash = 0, income = 0, salary = 0, expenses = 0, food = 0, card = 0;
  uint32_t garden = 0, miller = 0;
  uint32_t vat19 = 0, fixed5 = 0, zero = 0, minus100 = 0;
  uint32_t widget = 0;
};

class TableTest : public foxtest::OwnerWindowTest<> {
protected:
  TableTest() : OwnerWindowTest("table", 900, 400, foxtest::OWNER_WITH_BOOK | foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    fillBook();
  }
  void TearDown() override {
    delete window_;
    window_ = nullptr;
    guitest::flush();  // the window's last events
    OwnerWindowTest::TearDown();
  }

  // Shows the window with the table in it.
  void show(FXXTable *table) {
    table->setAutoResize(false);
    guitest::showWindow(window_);
  }

  BE_BOOK *book() const { return book_.get(); }

  uint32_t addAccount(const char *name, int type, uint32_t parent, uint32_t commodity) {
    return addAccountWith({.name = name, .type = type, .parent = parent, .commodity = commodity});
  }
  uint32_t addPartner(const char *lastName) {
    be::PartnerPtr p(BE_Partner_new());
    BE_Partner_SetLastName(p.get(), lastName);
    EXPECT_EQ(0, BE_Book_AddPartner(book(), BE_BOOK_TABLE_TYPE_PARTNER, p.get(), 1));
    return BE_Partner_GetId(p.get());
  }
  uint32_t addTax(const char *name, int type, const char *amount) {
    be::TaxPtr t(BE_Tax_new());
    BE_Tax_SetName(t.get(), name);
    BE_Tax_SetType(t.get(), type);
    BE_Tax_SetAmount(t.get(), brindortest::value(amount).get());
    EXPECT_EQ(0, BE_Book_AddTax(book(), BE_BOOK_TABLE_TYPE_TAX, t.get(), 1));
    return BE_Tax_GetId(t.get());
  }

  void fillBook() {
    ids.eur = addCurrency("EUR", "€");
    ids.usd = addCurrency("USD", "$");
    // A currency paid off in steps of five cents.
    be::CommodityPtr chf(BE_Commodity_new());
    BE_Commodity_SetCode(chf.get(), "CHF");
    BE_Commodity_SetSmallestUnit(chf.get(), brindortest::value("0.05").get());
    EXPECT_EQ(0, BE_Book_AddCommodity(book(), BE_BOOK_TABLE_TYPE_COMMODITY, chf.get(), 1));
    ids.chf = BE_Commodity_GetId(chf.get());

    ids.assets = addAccount("Assets", BE_AccountType_Asset, 0, 0);
    ids.bank = addAccount("Bank", BE_AccountType_Bank, ids.assets, ids.eur);
    ids.cash = addAccount("Cash", BE_AccountType_Cash, ids.assets, 0);
    ids.income = addAccount("Income", BE_AccountType_Income, 0, 0);
    ids.salary = addAccount("Salary", BE_AccountType_Income, ids.income, ids.eur);
    ids.expenses = addAccount("Expenses", BE_AccountType_Expense, 0, 0);
    ids.food = addAccount("Food", BE_AccountType_Expense, ids.expenses, ids.usd);
    ids.card = addAccount("Card", BE_AccountType_Liability, 0, ids.eur);

    ids.garden = addPartner("Garden Supplies");
    ids.miller = addPartner("Miller");

    ids.vat19 = addTax("VAT 19", BE_Tax_Type_PercentualAmount, "19");
    ids.fixed5 = addTax("Fee 5", BE_Tax_Type_FixedAmount, "5");
    ids.zero = addTax("Exempt", BE_Tax_Type_PercentualAmount, "0");
    ids.minus100 = addTax("Refund", BE_Tax_Type_PercentualAmount, "-100");

    be::ItemPtr tmpl(BE_Item_new());
    BE_Item_SetCode(tmpl.get(), "WIDGET");
    BE_Item_SetName(tmpl.get(), "Widget, blue");
    BE_Item_SetCommodityId(tmpl.get(), ids.eur);
    BE_Item_SetValue(tmpl.get(), brindortest::value("2").get());
    BE_Item_SetUnits(tmpl.get(), 7);
    BE_Item_SetSellPriceValue(tmpl.get(), brindortest::value("10").get());
    BE_Item_SetSellTaxId(tmpl.get(), ids.vat19);
    BE_Item_SetBuyPriceValue(tmpl.get(), brindortest::value("4").get());
    BE_Item_SetBuyTaxId(tmpl.get(), ids.fixed5);
    BE_Item_SetMemo(tmpl.get(), "from the template");
    EXPECT_EQ(0, BE_Book_AddItem(book(), BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, tmpl.get(), 1));
    ids.widget = BE_Item_GetId(tmpl.get());
  }

  // The text of a cell as the table paints it ("<null>" for no descriptor, "<icons N>" for icons).
  static std::string cell(FXXTable *table, int row, int col) {
    FXXTable::ColumnInfo *info = table->getColumnInfo(row, col);
    std::string text = "<null>";
    if (auto *t = dynamic_cast<FXXTable::ColumnInfoText *>(info))
      text = t->getText().text();
    else if (auto *i = dynamic_cast<FXXTable::ColumnInfoIcons *>(info))
      text = "<icons " + std::to_string(i->getNumIcons()) + ">";
    if (info) table->releaseColumnInfo(info);
    return text;
  }
  static FXColor color(FXXTable *table, int row, int col) {
    FXXTable::ColumnInfo *info = table->getColumnInfo(row, col);
    FXColor c = info ? info->getBackColor() : 0;
    if (info) table->releaseColumnInfo(info);
    return c;
  }

  // Scrolls the table sideways until column col shows whole (or from its left edge), as the
  // user does with the scroll bar before clicking a cell there.
  static void showColumn(FXXTable *table, int col) {
    const FXint left = table->getHeader()->getItemOffset(col);  // the offset holds the scroll position
    const FXint right = left + table->getHeaderSize(col);
    FXint shift = 0;
    if (left < 0 || table->getHeaderSize(col) > table->getViewportWidth())
      shift = -left;
    else if (right > table->getViewportWidth())
      shift = table->getViewportWidth() - right;
    if (shift == 0) return;
    table->setPosition(table->getXPosition() + shift, table->getYPosition());
    guitest::flush();
  }
  // Opens the cell's editor as a user does, by a click on it and F2 → whether one opened.
  static bool openCell(FXXTable *table, int row, int col) {
    showColumn(table, col);
    return foxtest::userOpenCell(table, row, col, foxtest::CellOpening::F2);
  }

  // Opens the editor of a cell as a user does, by a click on it and F2 → the editor, NULL for
  // a read-only cell.
  template <class Editor>
  static Editor *open(FXXTable *table, int row, int col) {
    if (!openCell(table, row, col)) return nullptr;
    auto *editor = dynamic_cast<Editor *>(table->getCurrentEditor());
    EXPECT_NE(nullptr, editor) << "editor of another class";
    return editor;
  }

  // Edits the cell as the user does: a click on it, F2, the editor's text typed over (emptied
  // for an empty text), the completion a picker offers removed by Delete so that what was
  // typed is confirmed, Return → false when the cell has no editor.
  static bool enter(FXXTable *table, int row, int col, const std::string &text) {
    if (!openCell(table, row, col)) return false;
    usersteps::retype(table->getCurrentEditor(), text);
    guitest::user::key(KEY_Delete);
    guitest::user::key(KEY_Return);
    EXPECT_FALSE(table->isEditing()) << "Return left the editor open";
    return true;
  }

  // Opens the memo cell's editor by a double click, checks that it shows each line break
  // as the sign and no raw line break, presses End, types typed and Return as a user does.
  static void typeIntoMemoCell(FXXTable *table, int row, int col, const std::string &typed) {
    guitest::user::doubleClick(table, table->getHeader()->getItemOffset(col) + 10, table->rowY(row) + 3);
    auto *field = dynamic_cast<FXTextField *>(table->getCurrentEditor());
    ASSERT_NE(nullptr, field);
    ASSERT_TRUE(guitest::user::waitForFocus(field));
    const std::string shown = field->getText().text();
    EXPECT_EQ(std::string::npos, shown.find('\n')) << shown;
    EXPECT_NE(std::string::npos, shown.find("\xc2\xb6")) << shown;  // the pilcrow
    guitest::user::key(KEY_End);
    guitest::user::type(typed);
    guitest::user::key(KEY_Return);
    EXPECT_FALSE(table->isEditing());
  }

  Receiver receiver;
  Ids ids;
};

}  // namespace tablestest
