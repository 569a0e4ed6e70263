// The loop of an edit whose store may fail: a refused store shows why and offers the input
// again (another program's change, a lock held elsewhere, a full disk, a replaced book file),
// a record gone from the book ends the edit, and a dialog whose book was closed while it was
// open stores nothing at all.
#include <gtest/gtest.h>

#include <string>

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
      {STV_ERROR_CHANGED, FF_VIEW_STORED, 2},       // "No": back to the input, then stored
      {VELK_ERROR_NOT_AVAILABLE, FF_VIEW_STORED, 2},  // a lock held elsewhere, a replaced file
      {VELK_ERROR_IO, FF_VIEW_STORED, 2},           // a full disk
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
