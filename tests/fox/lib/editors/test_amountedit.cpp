// The amount field with its commodity combo: commodities offered under code, symbol or name
// and sorted, the selection kept over a reload, Enter reported to the target, the focus
// given to the amount field.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <string>
#include <vector>

#include <editors/ff_amountedit.h>
#include <engine/lib/book/be_book_families.h>

#include "window_fixture.h"

namespace {

using brindortest::text;
using brindortest::value;
using brindortest::valueText;

class Receiver : public FXObject {
public:
  std::vector<FXSelector> commands;
  long handle(FXObject *, FXSelector sel, void *) override {
    if (FXSELTYPE(sel) != SEL_COMMAND) return 0;
    commands.push_back(FXSELID(sel));
    return 1;
  }
};

class AmountEditTest : public foxtest::OwnerWindowTest<> {
protected:
  AmountEditTest() : OwnerWindowTest("amount", 300, 60, foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    edit = new FF_AmountEdit(window_, &receiver, 77, LAYOUT_FILL_X);
    guitest::showWindow(window_);
  }
  // Stores a commodity with these texts (NULL: none) → its id.
  uint32_t add(const char *code, const char *symbol, const char *name) { return addCurrency(code, symbol, name); }
  void remove(uint32_t id) {
    BE_COMMODITY *raw = nullptr;
    ASSERT_EQ(0, BE_Book_ReadCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, id, &raw));
    be::CommodityPtr c(raw);
    ASSERT_EQ(0, BE_Book_DeleteCommodity(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (FXint i = 0; i < edit->getCommodityCombo()->getNumItems(); i++)
      out.push_back(edit->getCommodityCombo()->getItemText(i).text());
    return out;
  }
  FF_AmountEdit *edit = nullptr;
  Receiver receiver;
};

TEST_F(AmountEditTest, OffersCodeElseSymbolElseNameSortedAndLeavesOutCommoditiesWithoutLabel) {
  openBook();
  const uint32_t usd = add("USD", "$", "US Dollar");
  add(nullptr, "£", "Pound");
  const uint32_t gold = add("", "", "Gold");
  add(nullptr, nullptr, nullptr);
  add("", "", "");
  edit->reloadList();
  EXPECT_EQ((std::vector<std::string>{"Gold", "USD", "£"}), labels());
  // Nothing is selected until the owner selects a commodity.
  EXPECT_EQ(0u, edit->getCommodityId());
  EXPECT_EQ(nullptr, edit->getCommodity());
  edit->setCommodityId(gold);
  ASSERT_NE(nullptr, edit->getCommodity());
  EXPECT_STREQ("Gold", BE_Commodity_GetName(edit->getCommodity()));
  edit->setCommodityId(9999);  // unknown: the selection stays
  EXPECT_EQ(gold, edit->getCommodityId());
  edit->setCommodityId(usd);
  EXPECT_EQ(usd, edit->getCommodityId());
  EXPECT_EQ("USD", std::string(edit->getCommodityCombo()->getText().text()));
}

// A commodity without code is offered by its name, longer than the narrow box: the list the
// user opens by a click on the arrow is as wide as the longest name, so that it reads whole.
TEST_F(AmountEditTest, TheListOpensAsWideAsTheLongestName) {
  openBook();
  add("USD", "$", "US Dollar");
  add("", "", "Troy ounce of silver");
  edit->reloadList();
  FXComboBox *combo = edit->getCommodityCombo();
  const FXint longest = combo->getFont()->getTextWidth("Troy ounce of silver");
  ASSERT_LT(combo->getWidth(), longest) << "the box is narrower than the name";
  auto *arrow = guitest::findChild<FXMenuButton>(combo);
  ASSERT_NE(nullptr, arrow);
  guitest::user::click(arrow);
  ASSERT_TRUE(guitest::user::waitUntil([&] { return combo->isPaneShown(); }));
  auto *list = guitest::findChild<FXList>(arrow->getMenu());
  ASSERT_NE(nullptr, list);
  EXPECT_GE(list->getViewportWidth(), longest);
  guitest::user::key(KEY_Escape);
  EXPECT_TRUE(guitest::user::waitUntil([&] { return !combo->isPaneShown(); }));
}

TEST_F(AmountEditTest, AReloadSelectsTheCommodityAgainOnlyWhileItExists) {
  openBook();
  add("EUR", "€", "Euro");
  const uint32_t chf = add("CHF", nullptr, nullptr);
  edit->reloadList();
  edit->setCommodityId(chf);
  add("AUD", nullptr, nullptr);  // sorts before the selected entry
  edit->reloadList();
  EXPECT_EQ((std::vector<std::string>{"AUD", "CHF", "EUR"}), labels());
  EXPECT_EQ(chf, edit->getCommodityId());
  remove(chf);
  edit->reloadList();
  EXPECT_EQ((std::vector<std::string>{"AUD", "EUR"}), labels());
  EXPECT_EQ(0u, edit->getCommodityId());
}

TEST_F(AmountEditTest, WithoutABookTheComboStaysEmpty) {
  edit->reloadList();
  EXPECT_EQ(0, edit->getCommodityCombo()->getNumItems());
  EXPECT_EQ(0u, edit->getCommodityId());
}

TEST_F(AmountEditTest, AmountTextRoundTripAndBlankText) {
  edit->setValue(value("99.5").get());
  EXPECT_EQ("99.50", std::string(edit->getText().text()));
  stv::ValuePtr v(edit->getValue());
  EXPECT_EQ(valueText("99.5"), text(v.get()));
  edit->setValue(nullptr);
  EXPECT_EQ("", std::string(edit->getText().text()));
  EXPECT_EQ(nullptr, stv::ValuePtr(edit->getValue()).get());
}

TEST_F(AmountEditTest, EnterReportsTheWidgetsOwnIdAndTheFocusGoesToTheAmountField) {
  guitest::user::activate(edit);
  edit->setFocus();  // not a user's step: a dialog puts its first field's focus on the editor
  EXPECT_EQ(edit->getTextField(), edit->getFocus());
  ASSERT_TRUE(guitest::user::waitForFocus(edit->getTextField()));
  guitest::user::type("12");
  guitest::user::key(KEY_Return);
  EXPECT_EQ((std::vector<FXSelector>{77}), receiver.commands);
  EXPECT_EQ("12", std::string(edit->getText().text()));
}

}  // namespace
