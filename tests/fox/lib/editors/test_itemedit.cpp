// The item field: the items of the table it was built for (item templates or items), shown
// as code and id, texts resolved by the whole path or by the beginning of exactly one path,
// and the item-template selection behind the button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_item.h>

#include <editors/ff_itemedit.h>

#include "picker_fixture.h"

namespace {

using pickertest::kOwnerId;
using pickertest::selection;

class ItemEditTest : public pickertest::PickerTest {
protected:
  void SetUp() override {
    PickerTest::SetUp();
    ffDialogs().selectItem =
        pickertest::selectRecord<BE_ITEM, BE_Book_ReadItem, BE_BOOK_TABLE_TYPE_ITEMTEMPLATES>;
    edit_ = new FF_ItemEdit(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, window_, &owner_, kOwnerId, LAYOUT_FILL_X);
    show();
    bolt_ = store(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "BOLT-10");
    boltLong_ = store(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "BOLT-100");
    nut_ = store(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "nut");
    store(BE_BOOK_TABLE_TYPE_ITEM, "ON-A-JOB");  // an item of a job, not a template
    edit_->reloadList();
  }
  uint32_t store(int table, const char *code) {
    be::ItemPtr i(BE_Item_new());
    BE_Item_SetCode(i.get(), code);
    EXPECT_EQ(0, BE_Book_AddItem(book_.get(), table, i.get(), 1));
    return BE_Item_GetId(i.get());
  }
  FF_ItemEdit *edit_ = nullptr;
  uint32_t bolt_ = 0, boltLong_ = 0, nut_ = 0;
};

TEST_F(ItemEditTest, OffersTheTemplatesAndResolvesAWholePathOrOneBeginning) {
  EXPECT_EQ(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, edit_->getTableType());
  EXPECT_EQ((std::vector<std::string>{"BOLT-10", "BOLT-100", "nut"}), entries(edit_));
  const struct {
    const char *text;
    uint32_t id;
  } cases[] = {
      // A new code that begins a template's path names no template, so that a line typed
      // with it is not overwritten with the template's prices and taxes.
      {"BOLT-1", 0}, {"bolt-10", bolt_}, {"BOLT-10 [1]", 0}, {"BOLT-100", boltLong_}, {"NUT", nut_},
      {"ON-A-JOB", 0}, {"", 0},
  };
  for (const auto &c : cases) {
    edit_->setText(c.text);
    EXPECT_EQ(c.id, edit_->getItemId()) << c.text;
  }
  edit_->setItemId(nut_);
  EXPECT_EQ("nut", shown(edit_));
}

TEST_F(ItemEditTest, TheDialogsChoiceIsShownAndReportedOnceAndCancelReportsNothing) {
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ("Select an Item", selection.title);
  EXPECT_EQ(0, owner_.commands);
  selection.answer = boltLong_;
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ("BOLT-100", shown(edit_));
  EXPECT_EQ(boltLong_, edit_->getItemId());
  EXPECT_EQ(1, owner_.commands);
}

}  // namespace
