// A deletion the user confirms while another program holds the book's write lock: nothing is
// deleted, the box says in words that the book is busy, no change is announced and no
// success reported; once the other program is done the same deletion goes through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_vehicle.h>
#include <strovia/db.h>
#include <velkano/error.h>

#include "../dialogs/user_steps.h"
#include "recording_window.h"
#include "user_windows.h"

namespace {

class AppDeleteBusyTest : public foxtest::RecordingWindowTest {
protected:
  AppDeleteBusyTest() : RecordingWindowTest("busy", 400, 300) {}
  uint32_t addVehicle() {
    be::VehiclePtr v(BE_Vehicle_new());
    BE_Vehicle_SetName(v.get(), "Golf");
    EXPECT_EQ(0, BE_Book_AddVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, v.get(), 1));
    return BE_Vehicle_GetId(v.get());
  }
  bool stored(uint32_t id) {
    BE_VEHICLE *raw = nullptr;
    const int rv = BE_Book_ReadVehicle(book_.get(), BE_BOOK_TABLE_TYPE_VEHICLE, id, &raw);
    be::VehiclePtr read(raw);
    return rv == 0 && read;
  }
};

TEST_F(AppDeleteBusyTest, AConfirmedDeletionWhileAnotherProgramWritesDeletesNothingAndSaysWhy) {
  const uint32_t id = addVehicle();
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  ASSERT_EQ(0, STV_DB_SetBusyTimeout(BE_Book_GetDataBase(book_.get()), 50));
  ASSERT_EQ(0, BE_Book_BeginEdit(other.get(), 0));
  // The user clicks Yes on the question and Ok on every box that follows; each is noted.
  std::vector<std::string> seen;
  std::function<void()> watch = [&] {
    guitest::later([&] {
      if (auto *box = dynamic_cast<FXMessageBox *>(guitest::findModal())) {
        seen.push_back(std::string(box->getTitle().text()) + ": " + foxtest::boxText(box));
        FXButton *yes = usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_YES);
        guitest::user::click(yes ? yes : usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_OK));
      }
      watch();
    });
  };
  watch();
  const bool deleted = foxtest::app()->askAndDeleteRecord(window_, BE_BOOK_TABLE_TYPE_VEHICLE, id);
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(stored(id));
  EXPECT_EQ(std::vector<std::string>{}, signals());
  ASSERT_EQ(2u, seen.size()) << testing::PrintToString(seen);
  EXPECT_EQ(0u, seen[0].rfind("Delete Vehicle: ", 0)) << seen[0];
  EXPECT_EQ(0u, seen[1].rfind("Database Error: ", 0)) << seen[1];
  EXPECT_NE(std::string::npos, seen[1].find("busy in another program")) << seen[1];
  EXPECT_NE(std::string::npos, seen[1].find(std::to_string(VELK_ERROR_NOT_AVAILABLE))) << seen[1];

  // The other program is done: the same deletion goes through and is announced.
  ASSERT_EQ(0, BE_Book_EndEdit(other.get(), 0));
  seen.clear();
  EXPECT_TRUE(foxtest::app()->askAndDeleteRecord(window_, BE_BOOK_TABLE_TYPE_VEHICLE, id));
  guitest::dropPendingActions();
  EXPECT_EQ(1u, seen.size()) << testing::PrintToString(seen);
  EXPECT_FALSE(stored(id));
  EXPECT_FALSE(signals().empty());
  BE_Book_Close(other.get(), 0);
}

}  // namespace
