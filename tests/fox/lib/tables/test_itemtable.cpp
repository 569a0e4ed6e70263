// The item table: sums derived from the line's tax when one of net sum, tax sum and total is
// entered (19 %, a fixed 5, rate 0, no tax), rounded to the commodity's smallest unit with the
// tax sum taking the rest (the rounding itself is tested with the engine's tax sums); a rate
// of −100 % refused; a new tax recomputing the line; quantity with units; the template picker
// of the Code column; cell texts and their cache. The row store and list modes are tested
// with the other tables in test_recordtables.cpp.
#include <string>

#include <tables/ff_itemtable.h>

#include "table_fixture.h"

namespace {

using brindortest::LogCapture;
using brindortest::text;
using brindortest::value;
using brindortest::valueText;

class ItemTableTest : public tablestest::TableTest {
protected:
  void SetUp() override {
    TableTest::SetUp();
    table =
        new FF_ItemTable(window_, &receiver, 1, LAYOUT_FILL_X | LAYOUT_FILL_Y | FF_ItemTable::ITEMTABLE_ITEM_PICKER);
    for (int type = FF_ItemTable::COLUMN_CODE; type < FF_ItemTable::COLUMN_TYPE_COUNT; type++)
      table->addColumn(type, 60);
    ASSERT_EQ(0, table->readBookData());
    show(table);
  }
  static int col(int type) { return type - 1; }
  // A line in the commodity with the buy side's tax.
  BE_ITEM *addLine(uint32_t taxId, uint32_t commodityId, const char *net = nullptr) {
    BE_ITEM *item = BE_Item_new();
    BE_Item_SetCommodityId(item, commodityId);
    BE_Item_SetBuyTaxId(item, taxId);
    BE_Item_SetValue(item, nullptr);
    BE_Item_SetBuyPriceValue(item, value(net).get());  // NULL: no net sum
    BE_Item_SetBuyTaxSumValue(item, nullptr);
    table->addItem(item);
    return item;
  }
  FF_ItemTable *table = nullptr;
};

TEST_F(ItemTableTest, EnteringOneSumDerivesTheOthersFromTheTax) {
  const struct {
    const char *tax;
    int type;
    const char *typed, *net, *taxSum;
  } cases[] = {
      {"vat19", FF_ItemTable::COLUMN_BUY_NET_SUM, "100", "100", "19"},
      {"vat19", FF_ItemTable::COLUMN_BUY_TOTAL, "119", "100", "19"},
      {"vat19", FF_ItemTable::COLUMN_BUY_TAX_SUM, "19", "100", "19"},
      {"fixed5", FF_ItemTable::COLUMN_BUY_NET_SUM, "100", "100", "5"},
      {"fixed5", FF_ItemTable::COLUMN_BUY_TOTAL, "100", "95", "5"},
      {"zero", FF_ItemTable::COLUMN_BUY_TAX_SUM, "3", "40", "3"},
      {"zero", FF_ItemTable::COLUMN_BUY_NET_SUM, "40", "40", "0"},
      {"none", FF_ItemTable::COLUMN_BUY_TOTAL, "50", "50", "0"},
      // Derived sums are whole cents, the tax sum taking the rest of the total.
      {"vat19", FF_ItemTable::COLUMN_BUY_TOTAL, "10", "8.4", "1.6"},
      {"vat19", FF_ItemTable::COLUMN_BUY_NET_SUM, "9.99", "9.99", "1.9"},
      {"vat19", FF_ItemTable::COLUMN_BUY_TAX_SUM, "1", "5.26", "1"},
  };
  for (const auto &c : cases) {
    const std::string tax = c.tax;
    const uint32_t taxId = tax == "vat19" ? ids.vat19 : tax == "fixed5" ? ids.fixed5 : tax == "zero" ? ids.zero : 0;
    BE_ITEM *item = addLine(taxId, ids.eur, "40");
    const int row = table->getNumberOfRows() - 1;
    ASSERT_TRUE(enter(table, row, col(c.type), c.typed)) << c.tax << " " << c.typed;
    EXPECT_EQ(valueText(c.net), text(BE_Item_GetBuyPriceValue(item))) << c.tax << " " << c.typed;
    EXPECT_EQ(valueText(c.taxSum), text(BE_Item_GetBuyTaxSumValue(item))) << c.tax << " " << c.typed;
    EXPECT_EQ(BE_ITEM_RTFLAGS_MODIFIED, BE_Item_GetRuntimeFlags(item));
  }
  EXPECT_EQ("<right>119.00 EUR</right>", cell(table, 0, col(FF_ItemTable::COLUMN_BUY_TOTAL)));
  EXPECT_EQ("<right>19.00 EUR</right>", cell(table, 0, col(FF_ItemTable::COLUMN_BUY_TAX_SUM)));
}

TEST_F(ItemTableTest, SumsAreRoundedToTheSmallestUnitOfTheCommodity) {
  BE_ITEM *cents = addLine(ids.vat19, ids.eur);
  BE_ITEM *nickels = addLine(ids.vat19, ids.chf);
  BE_ITEM *unknown = addLine(ids.vat19, 77);
  for (int row = 0; row < 3; row++) ASSERT_TRUE(enter(table, row, col(FF_ItemTable::COLUMN_BUY_NET_SUM), "10.10"));
  EXPECT_EQ(valueText("1.92"), text(BE_Item_GetBuyTaxSumValue(cents)));
  EXPECT_EQ(valueText("1.9"), text(BE_Item_GetBuyTaxSumValue(nickels)));
  EXPECT_EQ(valueText("1.92"), text(BE_Item_GetBuyTaxSumValue(unknown)));
  // A typed total is itself a whole multiple of the smallest unit: 33.35 in nickels.
  const char *const totals[] = {"33.33", "33.35", "33.33"};
  for (int row = 0; row < 3; row++) ASSERT_TRUE(enter(table, row, col(FF_ItemTable::COLUMN_BUY_TOTAL), totals[row]));
  int row = 0;
  for (BE_ITEM *item : {cents, nickels, unknown}) {
    stv::ValuePtr sum(STV_Value_dup(BE_Item_GetBuyPriceValue(item)));
    STV_Value_AddValue(sum.get(), BE_Item_GetBuyTaxSumValue(item));
    EXPECT_EQ(valueText(totals[row++]), text(sum.get()));
  }
  EXPECT_EQ(valueText("28.01"), text(BE_Item_GetBuyPriceValue(cents)));
  // 33.35 / 1.19 = 28.0252, to the nearest 0.05: 28.05.
  EXPECT_EQ(valueText("28.05"), text(BE_Item_GetBuyPriceValue(nickels)));
  EXPECT_EQ(valueText("5.3"), text(BE_Item_GetBuyTaxSumValue(nickels)));
}

// A typed sum is a whole multiple of its currency's smallest unit: 8.405 EUR is refused in
// words and the line keeps what it held.
TEST_F(ItemTableTest, ASumBelowTheSmallestUnitIsRefused) {
  BE_ITEM *item = addLine(ids.vat19, ids.eur, "40");
  foxtest::MessageBoxes boxes;
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_BUY_NET_SUM), "8.405"));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("8.405 is no whole multiple of 0.01, the smallest unit of EUR.", boxes.boxes()[0].text);
  EXPECT_EQ(valueText("40"), text(BE_Item_GetBuyPriceValue(item)));
  EXPECT_EQ(0u, BE_Item_GetRuntimeFlags(item));
}

TEST_F(ItemTableTest, ATotalUnderMinusHundredPercentIsRefused) {
  BE_ITEM *item = addLine(ids.minus100, ids.eur, "40");
  BE_Item_SetBuyTaxSumValue(item, value("-40").get());
  foxtest::MessageBoxes boxes;
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_BUY_TOTAL), "50"));
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_EQ("Input Error", boxes.boxes()[0].title);
  EXPECT_EQ(valueText("40"), text(BE_Item_GetBuyPriceValue(item)));
  EXPECT_EQ(valueText("-40"), text(BE_Item_GetBuyTaxSumValue(item)));
  EXPECT_EQ(0u, BE_Item_GetRuntimeFlags(item));
  // From the net sum the tax sum still follows.
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_BUY_NET_SUM), "30"));
  EXPECT_EQ(valueText("-30"), text(BE_Item_GetBuyTaxSumValue(item)));
}

TEST_F(ItemTableTest, ANewTaxRecomputesTheLineAndRedrawsIt) {
  BE_ITEM *item = addLine(0, ids.eur, "100");
  BE_Item_SetBuyTaxSumValue(item, value("0").get());
  const int total = col(FF_ItemTable::COLUMN_BUY_TOTAL);
  EXPECT_EQ("<right>100.00 EUR</right>", cell(table, 0, total));
  guitest::flush();  // the row's cells are painted (and kept) as they are now
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_BUY_TAX), "VAT 19"));
  EXPECT_EQ(ids.vat19, BE_Item_GetBuyTaxId(item));
  EXPECT_EQ(valueText("19"), text(BE_Item_GetBuyTaxSumValue(item)));
  EXPECT_EQ("<right>119.00 EUR</right>", cell(table, 0, total));
  EXPECT_EQ("VAT 19", cell(table, 0, col(FF_ItemTable::COLUMN_BUY_TAX)));
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_BUY_TAX), "Fee"));
  EXPECT_EQ(valueText("5"), text(BE_Item_GetBuyTaxSumValue(item)));
}

// Accepting a sum or a tax is no error and logs none.
TEST_F(ItemTableTest, AcceptedEditorsLogNoError) {
  addLine(0, ids.eur, "100");
  LogCapture log;
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_BUY_NET_SUM), "50"));
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_BUY_TAX), "VAT 19"));
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_AMOUNT), "3"));
  EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, ""));
}

TEST_F(ItemTableTest, ClearingANetSumLeavesTheTaxSumAsTotal) {
  BE_ITEM *item = addLine(ids.vat19, ids.eur, "100");
  BE_Item_SetBuyTaxSumValue(item, value("19").get());
  const int total = col(FF_ItemTable::COLUMN_BUY_TOTAL);
  EXPECT_EQ("<right>119.00 EUR</right>", cell(table, 0, total));
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_BUY_NET_SUM), ""));
  EXPECT_EQ("", cell(table, 0, col(FF_ItemTable::COLUMN_BUY_NET_SUM)));
  EXPECT_EQ("<right>19.00 EUR</right>", cell(table, 0, total));
}

TEST_F(ItemTableTest, AnUnchangedNetSumEditorKeepsTheSum) {
  BE_ITEM *item = addLine(ids.vat19, ids.eur, "100");
  auto *field = open<FXTextField>(table, 0, col(FF_ItemTable::COLUMN_BUY_NET_SUM));
  ASSERT_NE(nullptr, field);
  EXPECT_EQ("100.00 €", std::string(field->getText().text()));
  guitest::user::activate(field);
  ASSERT_TRUE(guitest::user::waitForFocus(field));
  guitest::user::key(KEY_Return);
  EXPECT_EQ(valueText("100"), text(BE_Item_GetBuyPriceValue(item)));
  EXPECT_EQ(valueText("19"), text(BE_Item_GetBuyTaxSumValue(item)));
}

// A quantity takes its unit from the text; a word that is no item unit, a text without
// number and both decimal marks are refused in words, the line keeping what it held.
TEST_F(ItemTableTest, QuantityTakesItsUnitsFromTheText) {
  BE_ITEM *item = addLine(0, ids.eur);
  const int amount = col(FF_ItemTable::COLUMN_AMOUNT);
  constexpr const char *kUnknownUnit =
      "Unknown unit. Please type a number alone or with one of these units: l, g, m, m2, m3, min, h";
  const struct {
    const char *typed;
    const char *refusal;  // nullptr: taken
    int units;
    const char *cell;
  } cases[] = {
      {"3 L", nullptr, 1, "<right>3.00 l</right>"},
      {"3 kg", kUnknownUnit, 1, "<right>3.00 l</right>"},
      {"2,5 h", nullptr, 7, "<right>2.50 h</right>"},
      {"VAT 7", kUnknownUnit, 7, "<right>2.50 h</right>"},
      {"7 VAT", kUnknownUnit, 7, "<right>2.50 h</right>"},
      {"lots", "Invalid amount", 7, "<right>2.50 h</right>"},
      {"1.000,5", "Both a comma and a point were typed, please type the decimal point only", 7,
       "<right>2.50 h</right>"},
      {"4", nullptr, 0, "<right>4.00</right>"},
  };
  for (const auto &c : cases) {
    foxtest::MessageBoxes boxes;
    BE_Item_SetRuntimeFlags(item, 0);
    ASSERT_TRUE(enter(table, 0, amount, c.typed));
    EXPECT_EQ(c.units, BE_Item_GetUnits(item)) << c.typed;
    EXPECT_EQ(c.cell, cell(table, 0, amount)) << c.typed;
    if (c.refusal) {
      ASSERT_EQ(1u, boxes.boxes().size()) << c.typed;
      EXPECT_EQ(c.refusal, boxes.boxes()[0].text) << c.typed;
      EXPECT_EQ(0u, BE_Item_GetRuntimeFlags(item)) << c.typed;
    } else {
      EXPECT_TRUE(boxes.boxes().empty()) << c.typed;
      EXPECT_EQ(BE_ITEM_RTFLAGS_MODIFIED, BE_Item_GetRuntimeFlags(item)) << c.typed;
    }
  }
  EXPECT_EQ(valueText("4"), text(BE_Item_GetValue(item)));
}

TEST_F(ItemTableTest, ATemplateCodeCopiesTheTemplateWithFreshTaxSums) {
  BE_ITEM *item = addLine(0, ids.usd);
  BE_Item_SetName(item, "old");
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_CODE), "widg"));
  EXPECT_EQ("WIDGET", text(BE_Item_GetCode(item)));
  EXPECT_EQ("Widget, blue", text(BE_Item_GetName(item)));
  EXPECT_EQ("from the template", text(BE_Item_GetMemo(item)));
  EXPECT_EQ(ids.eur, BE_Item_GetCommodityId(item));
  // The template's prices are unit prices: 2 h × 10 sell, 2 h × 4 buy.
  EXPECT_EQ(valueText("20"), text(BE_Item_GetSellPriceValue(item)));
  EXPECT_EQ(valueText("3.8"), text(BE_Item_GetSellTaxSumValue(item)));
  EXPECT_EQ(valueText("8"), text(BE_Item_GetBuyPriceValue(item)));
  EXPECT_EQ(valueText("5"), text(BE_Item_GetBuyTaxSumValue(item)));
  EXPECT_EQ(BE_ITEM_RTFLAGS_MODIFIED, BE_Item_GetRuntimeFlags(item));
  EXPECT_EQ("<right>23.80 EUR</right>", cell(table, 0, col(FF_ItemTable::COLUMN_SELL_TOTAL)));
  EXPECT_EQ("<right>2.00 h</right>", cell(table, 0, col(FF_ItemTable::COLUMN_AMOUNT)));

  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_CODE), "NEW-1"));
  EXPECT_EQ("NEW-1", text(BE_Item_GetCode(item)));
  EXPECT_EQ("Widget, blue", text(BE_Item_GetName(item)));
}

// A line's net sum is quantity × unit price, rounded once to the currency's smallest unit:
// a new quantity keeps the unit price (a template's price, or net ÷ quantity of a typed or
// stored net sum, up to four decimals) and changes the net sum, the tax sum following.
TEST_F(ItemTableTest, AQuantityTimesTheUnitPriceIsTheNetSum) {
  BE_ITEM *item = addLine(0, ids.usd);
  const int amount = col(FF_ItemTable::COLUMN_AMOUNT);
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_CODE), "widg"));  // 10 sell, 4 buy per unit
  const struct {
    const char *typed;     // into the column
    int type;
    const char *sellNet, *sellTax, *buyNet;
  } cases[] = {
      {"3", FF_ItemTable::COLUMN_AMOUNT, "30", "5.7", "12"},
      {"0.5 h", FF_ItemTable::COLUMN_AMOUNT, "5", "0.95", "2"},
      // A typed net sum sets the unit price to net ÷ quantity: 8.40 ÷ 0.5 = 16.80.
      {"8.40", FF_ItemTable::COLUMN_SELL_NET_SUM, "8.4", "1.6", "2"},
      {"2", FF_ItemTable::COLUMN_AMOUNT, "33.6", "6.38", "8"},
      {"3", FF_ItemTable::COLUMN_AMOUNT, "50.4", "9.58", "12"},
      // 10 ÷ 3 = 3.3333 per unit: 3 × 3.3333 is 9.9999, rounded once to 10.00; 7 × 3.3333 is
      // 23.3331, rounded to 23.33.
      {"10", FF_ItemTable::COLUMN_SELL_NET_SUM, "10", "1.9", "12"},
      {"3", FF_ItemTable::COLUMN_AMOUNT, "10", "1.9", "12"},
      {"7", FF_ItemTable::COLUMN_AMOUNT, "23.33", "4.43", "28"},
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(enter(table, 0, c.type == FF_ItemTable::COLUMN_AMOUNT ? amount : col(c.type), c.typed)) << c.typed;
    EXPECT_EQ(valueText(c.sellNet), text(BE_Item_GetSellPriceValue(item))) << c.typed;
    EXPECT_EQ(valueText(c.sellTax), text(BE_Item_GetSellTaxSumValue(item))) << c.typed;
    EXPECT_EQ(valueText(c.buyNet), text(BE_Item_GetBuyPriceValue(item))) << c.typed;
  }
  // A stored line keeps its stored net sum until its quantity changes: 9.99 for 3 is 3.33 each.
  BE_ITEM *stored = addLine(0, ids.eur, "9.99");
  BE_Item_SetValue(stored, value("3").get());
  ASSERT_TRUE(enter(table, 1, amount, "4"));
  EXPECT_EQ(valueText("13.32"), text(BE_Item_GetBuyPriceValue(stored)));
  // The line keeps the unit price it was given: the typed 10 for 3 left 3.3333.
  EXPECT_EQ(valueText("3.3333"), text(BE_Item_GetSellUnitPriceValue(item)));
  EXPECT_EQ(valueText("4"), text(BE_Item_GetBuyUnitPriceValue(item)));
  // A line stored with its unit price is priced by it, not by net ÷ quantity: 3 × 0.125 is
  // stored as 0.38; 4 × 0.125 = 0.50 (0.38 ÷ 3 would give 0.51).
  BE_ITEM *priced = addLine(0, ids.eur, "0.38");
  BE_Item_SetValue(priced, value("3").get());
  BE_Item_SetBuyUnitPriceValue(priced, value("0.125").get());
  ASSERT_TRUE(enter(table, 2, amount, "4"));
  EXPECT_EQ(valueText("0.5"), text(BE_Item_GetBuyPriceValue(priced)));
  EXPECT_EQ(valueText("0.125"), text(BE_Item_GetBuyUnitPriceValue(priced)));
}

TEST_F(ItemTableTest, TextCellsAreEscapedAndAnEmptyLineTotalsZero) {
  BE_ITEM *item = addLine(ids.vat19, ids.eur);
  BE_Item_SetCode(item, "A&B");
  BE_Item_SetName(item, "<i>bold</i>\tname");
  const struct {
    int type;
    const char *text;
  } cases[] = {{FF_ItemTable::COLUMN_CODE, "A&amp;B"},
               {FF_ItemTable::COLUMN_NAME, "&lt;i&gt;bold&lt;/i&gt; name"},
               {FF_ItemTable::COLUMN_MEMO, ""},
               {FF_ItemTable::COLUMN_AMOUNT, ""},
               {FF_ItemTable::COLUMN_BUY_TAX, "VAT 19"},
               {FF_ItemTable::COLUMN_BUY_NET_SUM, ""},
               {FF_ItemTable::COLUMN_BUY_TOTAL, "<right>0.00 EUR</right>"},
               {FF_ItemTable::COLUMN_SELL_TAX, ""}};
  for (const auto &c : cases) EXPECT_EQ(c.text, cell(table, 0, col(c.type))) << c.type;
  ASSERT_TRUE(enter(table, 0, col(FF_ItemTable::COLUMN_NAME), "Renamed"));
  EXPECT_EQ("Renamed", text(BE_Item_GetName(item)));

  LogCapture log;
  EXPECT_EQ("<null>", cell(table, 1, 0));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "Out of range (r=1, c=0)"));
  table->setNumberOfRows(2);
  EXPECT_EQ("<null>", cell(table, 1, 0));
  EXPECT_EQ(1, log.count(VELK_LoggerLevel_Error, "No item found for row 1 (col=0)"));
}

TEST_F(ItemTableTest, WithoutThePickerTheCodeIsPlainText) {
  auto *plain = new FF_ItemTable(window_, nullptr, 0, LAYOUT_FILL_X);
  EXPECT_FALSE(plain->getUseItemPicker());
  plain->addColumn(FF_ItemTable::COLUMN_CODE, 80);
  // The user sees this table alone: the fixture's fills the window otherwise.
  table->hide();
  plain->create();
  show(plain);
  BE_ITEM *item = BE_Item_new();
  plain->addItem(item);
  ASSERT_TRUE(enter(plain, 0, 0, "widg"));
  EXPECT_EQ("widg", text(BE_Item_GetCode(item)));
}

}  // namespace
