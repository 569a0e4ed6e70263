// The tax field: display paths (name, else code, and the id), texts resolved by the whole
// path or by the beginning of exactly one path, and the tax selection behind the button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_tax.h>

#include <editors/ff_taxedit.h>

#include "picker_fixture.h"

namespace {

using pickertest::kOwnerId;
using pickertest::selection;

class TaxEditTest : public pickertest::PickerTest {
protected:
  void SetUp() override {
    PickerTest::SetUp();
    ffDialogs().selectTax = pickertest::selectRecord<BE_TAX, BE_Book_ReadTax, BE_BOOK_TABLE_TYPE_TAX>;
    edit_ = new FF_TaxEdit(window_, &owner_, kOwnerId, LAYOUT_FILL_X);
    show();
    vat19_ = store("VAT 19", "V19");
    vat7_ = store("VAT 7", "V7");
    reverse_ = store(nullptr, "RC");
    edit_->reloadList();
  }
  uint32_t store(const char *name, const char *code) {
    be::TaxPtr t(BE_Tax_new());
    BE_Tax_SetName(t.get(), name);
    BE_Tax_SetCode(t.get(), code);
    EXPECT_EQ(0, BE_Book_AddTax(book_.get(), BE_BOOK_TABLE_TYPE_TAX, t.get(), 1));
    return BE_Tax_GetId(t.get());
  }
  FF_TaxEdit *edit_ = nullptr;
  uint32_t vat19_ = 0, vat7_ = 0, reverse_ = 0;
};

TEST_F(TaxEditTest, AWholePathOrTheBeginningOfExactlyOnePathNamesATax) {
  EXPECT_EQ((std::vector<std::string>{"RC", "VAT 19", "VAT 7"}), entries(edit_));
  const struct {
    const char *text;
    uint32_t id;
  } cases[] = {
      {"vat", 0},  // begins two paths: no guess at the first in the book
      {"VAT 7", vat7_}, {"vat 19", vat19_}, {"VAT 19 [1]", 0}, {"VAT 1", vat19_}, {"rc", reverse_}, {"V19", 0}, {"", 0},
  };
  for (const auto &c : cases) {
    edit_->setText(c.text);
    EXPECT_EQ(c.id, edit_->getTaxId()) << c.text;
  }
  edit_->setTaxId(reverse_);
  EXPECT_EQ("RC", shown(edit_));
  edit_->setTaxId(99);
  EXPECT_EQ("RC", shown(edit_));
}

TEST_F(TaxEditTest, TheDialogsChoiceIsShownAndReportedOnceAndCancelReportsNothing) {
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ("Select a Tax", selection.title);
  EXPECT_EQ("", shown(edit_));
  EXPECT_EQ(0, owner_.commands);
  selection.answer = vat7_;
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ("VAT 7", shown(edit_));
  EXPECT_EQ(vat7_, edit_->getTaxId());
  EXPECT_EQ(1, owner_.commands);
}

// Entries name the tax, never its id; a name two taxes share gets a number for the second.
TEST_F(TaxEditTest, TaxesOfOneNameAreToldApartWithoutTheirIds) {
  const uint32_t second = store("VAT 7", "V7b");
  edit_->reloadList();
  EXPECT_EQ((std::vector<std::string>{"RC", "VAT 19", "VAT 7", "VAT 7 (2)"}), entries(edit_));
  edit_->setTaxId(second);
  EXPECT_EQ("VAT 7 (2)", shown(edit_));
  EXPECT_EQ(second, edit_->getTaxId());
  edit_->setText("VAT 7");
  EXPECT_EQ(vat7_, edit_->getTaxId());
  selection.answer = second;
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ("VAT 7 (2)", shown(edit_));
  EXPECT_EQ(second, edit_->getTaxId());
}

}  // namespace
