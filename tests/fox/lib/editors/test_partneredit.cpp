// The partner field: the drop-down of display paths, texts resolved by the whole path or by
// the beginning of exactly one path, ids shown as paths, and the partner selection behind
// the button, accepted and cancelled (the list is read again in both cases).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_partner.h>

#include <dialogs/business/ff_selectpartner.h>
#include <dialogs/ff_builtindialogs.h>
#include <editors/ff_partneredit.h>

#include "picker_fixture.h"
#include "user_actions.h"

namespace {

using pickertest::kOwnerId;
using pickertest::selection;

uint32_t storePartner(BE_BOOK *book, const char *title, const char *last, const char *first) {
  be::PartnerPtr p(BE_Partner_new());
  BE_Partner_SetTitle(p.get(), title);
  BE_Partner_SetLastName(p.get(), last);
  BE_Partner_SetFirstName(p.get(), first);
  EXPECT_EQ(0, BE_Book_AddPartner(book, BE_BOOK_TABLE_TYPE_PARTNER, p.get(), 1));
  return BE_Partner_GetId(p.get());
}

class PartnerEditTest : public pickertest::PickerTest {
protected:
  void SetUp() override {
    PickerTest::SetUp();
    ffDialogs().selectPartner = pickertest::selectRecord<BE_PARTNER, BE_Book_ReadPartner, BE_BOOK_TABLE_TYPE_PARTNER>;
    edit_ = new FF_PartnerEdit(window_, &owner_, kOwnerId, LAYOUT_FILL_X);
    show();
    garden_ = storePartner(book_.get(), nullptr, "Garden Supplies", nullptr);
    gardner_ = storePartner(book_.get(), nullptr, "Gardner", "Anna");
    smith_ = storePartner(book_.get(), "Dr.", "Smith", "John");
    edit_->reloadList();
  }
  FF_PartnerEdit *edit_ = nullptr;
  uint32_t garden_ = 0, gardner_ = 0, smith_ = 0;
};

TEST_F(PartnerEditTest, AWholePathOrTheBeginningOfExactlyOnePathNamesAPartner) {
  EXPECT_EQ((std::vector<std::string>{"Dr. Smith, John", "Garden Supplies", "Gardner, Anna"}), entries(edit_));
  const struct {
    const char *text;
    uint32_t id;
  } cases[] = {
      {"Garden Supplies", garden_},
      {"gardner, anna", gardner_},
      {"Garden Supplies [1]", 0},  // ids are not part of the names
      {"garden", garden_},         // only one path begins with it
      {"gard", 0},                 // two do: no guess
      {"Garden Sup", garden_},
      {"dr", smith_},
      {"Smith", 0},  // the path begins with the title
      {"", 0},
      {"Nobody", 0},
  };
  for (const auto &c : cases) {
    edit_->setText(c.text);
    EXPECT_EQ(c.id, edit_->getPartnerId()) << c.text;
  }
}

TEST_F(PartnerEditTest, AnIdShowsItsPathAndAnUnknownIdLeavesTheText) {
  edit_->setPartnerId(gardner_);
  EXPECT_EQ("Gardner, Anna", shown(edit_));
  edit_->setPartnerId(0);
  edit_->setPartnerId(4711);
  EXPECT_EQ("Gardner, Anna", shown(edit_));
  edit_->disable();  // the frame alone
  EXPECT_TRUE(edit_->getCombo()->isEnabled());
  EXPECT_TRUE(edit_->getSelectButton()->isEnabled());
}

TEST_F(PartnerEditTest, TheChosenPartnerIsShownAndReportedOnce) {
  selection.answer = smith_;
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ(1, selection.runs);
  EXPECT_EQ("Select a Partner", selection.title);
  EXPECT_EQ(edit_, selection.owner);
  EXPECT_EQ(FXuint(DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE), selection.opts);
  EXPECT_EQ("Dr. Smith, John", shown(edit_));
  EXPECT_EQ(smith_, edit_->getPartnerId());
  EXPECT_EQ(1, owner_.commands);
}

TEST_F(PartnerEditTest, CancellingStillListsAPartnerAddedInTheDialogAndReportsNothing) {
  edit_->setText("gard");
  selection.add = [](BE_BOOK *book) { return storePartner(book, nullptr, "Zephyr", nullptr); };
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ(1, selection.runs);
  EXPECT_EQ("gard", shown(edit_));
  EXPECT_EQ(4u, entries(edit_).size());
  EXPECT_EQ("Zephyr", entries(edit_).back());
  EXPECT_EQ(0, owner_.commands);

  // The program's partner selection, cancelled, chooses nothing.
  ffDialogs().selectPartner = ffBuiltInDialogs().selectPartner;
  FXString title;
  guitest::laterWithModal<FF_SelectPartner>([&title](FF_SelectPartner *picker) {
    title = picker->getTitle();
    usersteps::cancel(picker);
  });
  guitest::user::click(edit_->getSelectButton());
  EXPECT_EQ(FXString("Select a Partner"), title);
  EXPECT_EQ("gard", shown(edit_));
  EXPECT_EQ(0, owner_.commands);
}

// Every entry names one record: a name met before, case ignored, gets the next free number,
// also where a record's own name looks like a numbered one.
TEST(PickerNames, RepeatedNamesAreNumbered) {
  struct Case {
    std::vector<const char *> paths;
    std::vector<const char *> shown;
  };
  const Case cases[] = {
      {{"Miller [1]", "Baker [2]"}, {"Miller", "Baker"}},
      {{"Miller [1]", "miller [2]", "MILLER [3]"}, {"Miller", "miller (2)", "MILLER (3)"}},
      {{"Miller (2) [1]", "Miller [2]", "Miller [3]"}, {"Miller (2)", "Miller", "Miller (3)"}},
      {{"Müller [1]", "Müller [2]"}, {"Müller", "Müller (2)"}},
  };
  for (const Case &c : cases) {
    std::vector<FXString> paths;
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < c.paths.size(); i++) {
      paths.emplace_back(c.paths[i]);
      ids.push_back(static_cast<uint32_t>(i + 1));
    }
    const std::vector<FXString> names = ffPickerNames(paths, ids);
    ASSERT_EQ(c.shown.size(), names.size());
    for (size_t i = 0; i < names.size(); i++) EXPECT_STREQ(c.shown[i], names[i].text()) << c.paths[i];
  }
}

}  // namespace
