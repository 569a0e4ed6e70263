// The currency field: the drop-down of display paths, text resolved by the whole path or the
// beginning of exactly one path, code lookups, and the selection dialog behind its button.
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <widgora/comboedit.h>

#include <dialogs/ff_selectcurrency.h>
#include <editors/ff_commodityedit.h>
#include <views/ff_currencytree.h>

#include "window_fixture.h"
#include "user_actions.h"

namespace {

class CommodityeditReceiver : public FXObject {
public:
  int commands = 0;
  long handle(FXObject *, FXSelector sel, void *) override {
    if (FXSELTYPE(sel) != SEL_COMMAND || FXSELID(sel) != 77) return 0;
    commands++;
    return 1;
  }
};

class CommodityEditTest : public foxtest::OwnerWindowTest<> {
protected:
  CommodityEditTest() : OwnerWindowTest("currency", 300, 60, foxtest::OWNER_WITH_BOOK | foxtest::OWNER_HIDDEN) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    edit_ = new FF_CommodityEdit(window_, &receiver_, 77, LAYOUT_FILL_X);
    guitest::showWindow(window_);
  }
  // Stores a commodity (code or name may be NULL) → its id.
  uint32_t store(const char *code, const char *name) { return addCurrency(code, nullptr, name); }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (FXint i = 0; i < edit_->getCombo()->getNumItems(); i++) out.push_back(edit_->getCombo()->getItem(i).text());
    return out;
  }
  CommodityeditReceiver receiver_;
  FF_CommodityEdit *edit_ = nullptr;
};

TEST_F(CommodityEditTest, TextsResolveByTheWholePathOrTheBeginningOfOnePath) {
  const uint32_t usd = store("USD", "Dollar");
  const uint32_t eur = store("EUR", "Euro");
  const uint32_t gold = store(nullptr, "Gold");
  const uint32_t golden = store("GOLDEN", nullptr);
  const uint32_t usdc = store("USDC", nullptr);  // after USD in the book
  edit_->reloadList();
  edit_->reloadList();  // a second reload lists each currency once
  EXPECT_EQ((std::vector<std::string>{"EUR (Euro)", "Gold", "GOLDEN", "USD (Dollar)", "USDC"}), entries());
  struct Case {
    const char *text;
    uint32_t id;
    const char *code;
  } cases[] = {
      {"eu", eur, "EUR"},
      {"USD (Dollar)", usd, "USD"},
      {"usdc", usdc, "USDC"},
      {"Gold", gold, ""},  // the whole path, though GOLDEN begins with it too
      {"golde", golden, "GOLDEN"},
      {"US", 0, ""},  // begins two paths: no guess at the first in the book
      {"", 0, ""},
      {"Yen", 0, ""},
  };
  for (const Case &c : cases) {
    edit_->setText(c.text);
    EXPECT_EQ(c.id, edit_->getCommodityId()) << c.text;
    EXPECT_EQ(c.code, std::string(edit_->getCommodityCode().text())) << c.text;
  }
  edit_->setCommodityCode("usd");
  EXPECT_EQ("USD (Dollar)", std::string(edit_->getText().text()));
  edit_->setCommodityCode("XXX");  // unknown: the text stays
  edit_->setCommodityId(9999);
  EXPECT_EQ("USD (Dollar)", std::string(edit_->getText().text()));
  edit_->setCommodityId(eur);
  EXPECT_EQ("EUR (Euro)", std::string(edit_->getText().text()));
  edit_->disable();  // the frame alone
  EXPECT_TRUE(edit_->getCombo()->isEnabled());
}

TEST_F(CommodityEditTest, TheDialogsChoiceIsShownAndReportedOnceAndCancelChangesNothing) {
  store("USD", "Dollar");
  edit_->reloadList();
  edit_->setText("USD");
  guitest::laterWithModal<FF_SelectCurrency>([](FF_SelectCurrency *dialog) { usersteps::cancel(dialog); });
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ("USD", std::string(edit_->getText().text()));
  EXPECT_EQ(0, receiver_.commands);

  const uint32_t chf = store("CHF", "Franc");  // added behind the picker's back
  guitest::laterWithModal<FF_SelectCurrency>([chf](FF_SelectCurrency *dialog) {
    ASSERT_TRUE(usersteps::clickRow(dialog->getTree(), dialog->getTree()->findCurrencyItemById((int)chf)));
    usersteps::ok(dialog);
  });
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ("CHF (Franc)", std::string(edit_->getText().text()));
  EXPECT_EQ(chf, edit_->getCommodityId());
  EXPECT_EQ(1, receiver_.commands);
}

}  // namespace
