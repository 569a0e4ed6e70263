// The loop of an edit whose store may fail: a refused store shows why and offers the input
// again (another program's change, a lock held elsewhere, a full disk, a replaced book file),
// a record gone from the book ends the edit (an add offers its input again), and a dialog
// whose book was closed while it was open stores nothing at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_group.h>
#include <strovia/db.h>

#include <velkano/error.h>

#include <app/ff_app.h>
#include <views/ff_editstore.h>
#include <views/ff_objectview.h>

#include "foxbook.h"
#include "foxtest.h"

namespace {

class EditStoreTest : public foxtest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    openBook();
  }
};

TEST_F(EditStoreTest, ARefusedStoreOffersTheInputAgainUnlessTheRecordIsGone) {
  const struct {
    int code;
    long answer;
    int passes;
  } cases[] = {
      {STV_ERROR_CHANGED, FF_VIEW_STORED, 2},         // "No": back to the input, then stored
      {VELK_ERROR_NOT_AVAILABLE, FF_VIEW_STORED, 2},  // a lock held elsewhere, a replaced file
      {VELK_ERROR_IO, FF_VIEW_STORED, 2},             // a full disk
      {VELK_ERROR_NOT_FOUND, FF_VIEW_STORE_RELOAD, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    foxtest::MessageBoxes boxes;
    boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
    int passes = 0;
    const long answer = ffEditAndStore(
        foxtest::app(), nullptr, "Unable to write record (%d)", [&] { return ++passes <= 2; },
        [&] { return passes == 1 ? c.code : 0; });
    EXPECT_EQ(c.answer, answer);
    EXPECT_EQ(c.passes, passes);
    ASSERT_EQ(1u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find(std::to_string(c.code))) << boxes.boxes()[0].text;
  }
}

// A new record is never gone from the book: a refused add, also one whose record it refers
// to is gone, offers the input again.
TEST_F(EditStoreTest, ARefusedAddOffersTheInputAgain) {
  for (const int code : {VELK_ERROR_NOT_FOUND, VELK_ERROR_NOT_AVAILABLE, STV_ERROR_CHANGED}) {
    SCOPED_TRACE(code);
    foxtest::MessageBoxes boxes;
    boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
    int passes = 0;
    const long answer = ffAddUntilStored(
        foxtest::app(), nullptr, "Unable to add record (%d)", [&] { return ++passes <= 2; },
        [&] { return passes == 1 ? code : 0; });
    EXPECT_EQ(FF_VIEW_STORED, answer);
    EXPECT_EQ(2, passes);
    ASSERT_EQ(1u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find(std::to_string(code))) << boxes.boxes()[0].text;
  }
}

// A group added while another program holds the book: the box says it is busy, the dialog
// comes back with what was typed and the group holds no id until it is stored.
TEST_F(EditStoreTest, AGroupAddedWhileTheBookIsBusyIsStoredOnceItIsFree) {
  const int table = BE_BOOK_TABLE_TYPE_PARTNERGROUP;
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  ASSERT_EQ(0, STV_DB_SetBusyTimeout(BE_Book_GetDataBase(book_.get()), 50));
  ASSERT_EQ(0, BE_Book_BeginEdit(other.get(), 0));
  be::GroupPtr grp(BE_Group_new());
  std::vector<std::string> shown;
  foxtest::MessageBoxes boxes;
  const long answer =
      ffAddGroupUntilStored(foxtest::app(), nullptr, book_.get(), table, grp.get(), "Unable to add group (%d)", [&] {
        shown.push_back(brindortest::text(BE_Group_GetName(grp.get())) + " " +
                        std::to_string(BE_Group_GetId(grp.get())));
        if (shown.size() == 1)
          BE_Group_SetName(grp.get(), "Abroad");
        else
          EXPECT_EQ(0, BE_Book_EndEdit(other.get(), 0));  // the other program is done
        return true;
      });
  EXPECT_EQ(FF_VIEW_STORED, answer);
  EXPECT_EQ((std::vector<std::string>{"<null> 0", "Abroad 0"}), shown);
  ASSERT_EQ(1u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("busy in another program")) << boxes.boxes()[0].text;
  BE_GROUP *raw = nullptr;
  ASSERT_EQ(0, BE_Book_ReadGroup(book_.get(), table, BE_Group_GetId(grp.get()), &raw));
  be::GroupPtr stored(raw);
  EXPECT_STREQ("Abroad", BE_Group_GetName(stored.get()));
  BE_Book_Close(other.get(), 0);
}

TEST_F(EditStoreTest, AnEditWhoseBookWasClosedMeanwhileStoresNothingAndSaysSo) {
  FF_App *app = foxtest::app();
  BE_BOOK *open = app->getBook();
  foxtest::MessageBoxes boxes;
  int stores = 0;
  // While the dialog is open the book is closed and opened again (as after a replaced file).
  const long answer = ffEditUntilStored(
      [&] {
        app->setBook(nullptr);
        app->setBook(open);
        return true;
      },
      [&] {
        stores++;
        return FF_VIEW_STORED;
      });
  EXPECT_EQ(FF_VIEW_STORE_RELOAD, answer);
  EXPECT_EQ(0, stores);
  ASSERT_EQ(1u, boxes.boxes().size()) << testing::PrintToString(boxes.shown());
  EXPECT_EQ("Book Closed", boxes.boxes()[0].title);
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("Nothing was stored")) << boxes.boxes()[0].text;
}

}  // namespace
