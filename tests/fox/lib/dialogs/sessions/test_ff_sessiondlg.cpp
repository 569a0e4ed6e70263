// The change-sessions dialog on a real book: its list and sorting, the header cycle, and a
// rollback that takes back the chosen session with every later one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <dialogs/sessions/ff_sessiondlg.h>
#include <dialogs/sessions/ff_sessionlist.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>

#include <fxkeys.h>

#include "../user_steps.h"
#include "window_fixture.h"

namespace {

class SessionDlgTest : public foxtest::OwnerWindowTest<> {
protected:
  SessionDlgTest() : OwnerWindowTest("sessions", 600, 400, foxtest::OWNER_WITH_BOOK) {}
  void SetUp() override {
    OwnerWindowTest::SetUp();
    // Three sessions of our own, one minute apart: currencies AAA, BBB, CCC.
    const char *codes[] = {"AAA", "BBB", "CCC"};
    for (int i = 0; i < 3; i++) {
      velk::TimePtr at(VELK_Time_new(2026, 2 /* March */, 1, 12, i, 0, 0));
      VELK_Time_SetFakeNow(at.get());
      addCurrency(codes[i]);
    }
    VELK_Time_SetFakeNow(nullptr);
  }
  int sessionCount() {
    stv::SessionDescrListPtr list(STV_SessionDescr_List_new());
    EXPECT_EQ(0, STV_DB_GetRollbackSessions(BE_Book_GetDataBase(book_.get()), list.get()));
    return STV_SessionDescr_List_GetCount(list.get());
  }
  std::vector<std::string> currencies() {
    be::CommodityListPtr list(BE_Commodity_List_new());
    BE_Book_ReadCommodityList(book_.get(), BE_BOOK_TABLE_TYPE_COMMODITY, list.get());
    std::vector<std::string> codes;
    for (BE_COMMODITY *c = BE_Commodity_List_First(list.get()); c; c = BE_Commodity_List_Next(c))
      codes.push_back(BE_Commodity_GetCode(c));
    return codes;
  }
  // The Id cells of the list's rows, our own sessions only, in list order, as 1, 2, 3.
  std::vector<int> ownRows(FF_SessionList *list) {
    std::vector<int> ids;
    for (FXFoldingItem *i = list->getFirstItem(); i; i = i->getNext()) {
      auto *item = dynamic_cast<FF_SessionListItem *>(i);
      const int n = (int)STV_SessionDescr_GetSessionId(item->getSession()) - lastBookSession();
      if (n > 0) ids.push_back(n);
    }
    return ids;
  }
  // Sessions of the book's creation come before our own three.
  int lastBookSession() { return firstSessionId_ - 1; }
  FF_SessionListItem *rowOf(FF_SessionList *list, int own) {
    for (FXFoldingItem *i = list->getFirstItem(); i; i = i->getNext()) {
      auto *item = dynamic_cast<FF_SessionListItem *>(i);
      if ((int)STV_SessionDescr_GetSessionId(item->getSession()) - lastBookSession() == own) return item;
    }
    return nullptr;
  }
  // Runs the dialog; action gets it once shown and must close it.
  void run(const std::function<void(FF_SessionDlg *)> &action) {
    guitest::laterWithModal<FF_SessionDlg>([action](FF_SessionDlg *d) { action(d); });
    EXPECT_FALSE(ffDialogs().editSessions(window_, "Manage Sessions"));
  }
  void SetUpIds(FF_SessionList *list) {
    uint32_t highest = 0;
    for (FXFoldingItem *i = list->getFirstItem(); i; i = i->getNext())
      highest = std::max(highest, STV_SessionDescr_GetSessionId(dynamic_cast<FF_SessionListItem *>(i)->getSession()));
    firstSessionId_ = (int)highest - 2;
  }

  int firstSessionId_ = 0;
};

TEST_F(SessionDlgTest, RowsShowEverySession) {
  run([&](FF_SessionDlg *d) {
    FF_SessionList *list = d->getList();
    EXPECT_EQ(sessionCount(), list->getNumItems());
    SetUpIds(list);
    const FXString row = rowOf(list, 2)->getText();
    EXPECT_STREQ("2026/03/01-12:01:00", row.section('\t', 1).text());
    EXPECT_FALSE(row.section('\t', 2).empty());      // the user
    EXPECT_STREQ("1", row.section('\t', 3).text());  // one addition
    EXPECT_STREQ("0", row.section('\t', 4).text());
    usersteps::cancel(d);
  });
}

TEST_F(SessionDlgTest, SortingByColumn) {
  run([&](FF_SessionDlg *d) {
    FF_SessionList *list = d->getList();
    SetUpIds(list);
    const struct {
      int column;
      bool up;
      std::vector<int> order;
    } cases[] = {
        {FF_SessionList::COLUMN_ID, true, {3, 2, 1}},        {FF_SessionList::COLUMN_ID, false, {1, 2, 3}},
        {FF_SessionList::COLUMN_TIMESTAMP, true, {1, 2, 3}}, {FF_SessionList::COLUMN_TIMESTAMP, false, {3, 2, 1}},
        {FF_SessionList::COLUMN_ADDITIONS, true, {3, 2, 1}},  // not a sorting column: order kept
    };
    for (const auto &c : cases) {
      SCOPED_TRACE(testing::Message() << c.column << (c.up ? " up" : " down"));
      list->sortByColumn(c.column, c.up);
      EXPECT_EQ(c.order, ownRows(list));
    }
    EXPECT_EQ(0, ffCompareSessions(nullptr, rowOf(list, 1)->getSession(), FF_SessionList::COLUMN_ID, true));
    usersteps::cancel(d);
  });
}

// Clicking a header cycles up, down, none (the last order kept); another column's click
// moves the arrow.
TEST_F(SessionDlgTest, HeaderClicksCycleTheArrow) {
  run([&](FF_SessionDlg *d) {
    FF_SessionList *list = d->getList();
    SetUpIds(list);
    auto click = [&](int col) {
      FXHeader *header = list->getHeader();
      guitest::user::click(header, header->getItemOffset(col) + header->getItemSize(col) / 2, header->getHeight() / 2);
    };
    const struct {
      int column;
      FXuchar arrow;
      std::vector<int> order;
    } steps[] = {{0, TRUE, {3, 2, 1}}, {0, FALSE, {1, 2, 3}}, {0, MAYBE, {1, 2, 3}}, {3, TRUE, {1, 2, 3}}};
    for (const auto &s : steps) {
      click(s.column);
      EXPECT_EQ(s.arrow, list->getHeader()->getArrowDir(s.column));
      EXPECT_EQ(s.order, ownRows(list));
    }
    EXPECT_EQ(MAYBE, list->getHeader()->getArrowDir(0));
    usersteps::cancel(d);
  });
}

// Answering No changes nothing; Yes takes back the second session and the third.
TEST_F(SessionDlgTest, RollbackUndoesThatSessionAndAllLaterOnes) {
  const int before = sessionCount();
  run([&](FF_SessionDlg *d) {
    FF_SessionList *list = d->getList();
    SetUpIds(list);
    list->killSelection();
    EXPECT_EQ(0, d->rollback());  // nothing selected: nothing asked, nothing done
    EXPECT_EQ(before, list->getNumItems());
    list->selectItem(rowOf(list, 2));
    for (FXuint answer : {FXMessageBox::ID_CLICKED_NO, FXMessageBox::ID_CLICKED_YES}) {
      guitest::laterWithModal<FXMessageBox>([answer](FXMessageBox *box) { usersteps::press(box, answer); });
      usersteps::press(d, FF_SessionDlg::ID_ROLLBACK);
      if (answer == FXMessageBox::ID_CLICKED_NO) {
        EXPECT_EQ(before, list->getNumItems());
      }
    }
    EXPECT_EQ(before - 2, list->getNumItems());
    EXPECT_EQ((std::vector<int>{1}), ownRows(list));
    usersteps::cancel(d);
  });
  EXPECT_EQ((std::vector<std::string>{"AAA"}), currencies());
  EXPECT_EQ(before - 2, sessionCount());
}

// Another program writes a session after the list was read: a rollback chosen from the list
// would undo that session too, unseen, so it is refused in words and the list read again;
// every currency stays.
TEST_F(SessionDlgTest, ASessionWrittenAfterTheListWasReadIsNeverUndoneUnseen) {
  const int before = sessionCount();
  std::string refusal;
  run([&](FF_SessionDlg *d) {
    FF_SessionList *list = d->getList();
    SetUpIds(list);
    brindortest::Book other = openSecondHandle();
    ASSERT_TRUE(other);
    be::CommodityPtr c(BE_Commodity_new());
    BE_Commodity_SetCode(c.get(), "DDD");
    ASSERT_EQ(0, BE_Book_AddCommodity(other.get(), BE_BOOK_TABLE_TYPE_COMMODITY, c.get(), 1));
    BE_Book_Close(other.get(), 0);
    ASSERT_TRUE(usersteps::clickRow(list, rowOf(list, 2)));
    guitest::laterWithModal<FXMessageBox>([&refusal](FXMessageBox *box) {
      guitest::laterWithModal<FXMessageBox>([&refusal](FXMessageBox *error) {
        refusal = error->getTitle().text();
        guitest::user::key(KEY_Return);
      });
      usersteps::press(box, FXMessageBox::ID_CLICKED_YES);
    });
    guitest::user::click(usersteps::buttonWithId(d, FF_SessionDlg::ID_ROLLBACK));
    EXPECT_EQ(before + 1, list->getNumItems());
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
  });
  EXPECT_EQ("Session Error", refusal);
  EXPECT_EQ((std::vector<std::string>{"AAA", "BBB", "CCC", "DDD"}), currencies());
  EXPECT_EQ(before + 1, sessionCount());
}

// A rollback cannot be undone: Enter on its question keeps every session.
TEST_F(SessionDlgTest, EnterOnTheRollbackQuestionKeepsTheBook) {
  const int before = sessionCount();
  bool asked = false;
  run([&](FF_SessionDlg *d) {
    FF_SessionList *list = d->getList();
    SetUpIds(list);
    ASSERT_TRUE(usersteps::clickRow(list, rowOf(list, 2)));
    guitest::laterWithModal<FXMessageBox>([&asked](FXMessageBox *) {
      asked = true;
      guitest::user::key(KEY_Return);
    });
    guitest::user::click(usersteps::buttonWithId(d, FF_SessionDlg::ID_ROLLBACK));
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
  });
  EXPECT_TRUE(asked);
  EXPECT_EQ((std::vector<std::string>{"AAA", "BBB", "CCC"}), currencies());
  EXPECT_EQ(before, sessionCount());
}

// The dialog opens on the newest session, whose rollback undoes the least; after a rollback
// the newest that is left is selected again.
TEST_F(SessionDlgTest, TheNewestSessionIsPreselected) {
  run([&](FF_SessionDlg *d) {
    FF_SessionList *list = d->getList();
    SetUpIds(list);
    int selected = 0;
    for (FXFoldingItem *i = list->getFirstItem(); i; i = i->getNext()) selected += i->isSelected() ? 1 : 0;
    EXPECT_EQ(1, selected);
    EXPECT_EQ(rowOf(list, 3), list->getCurrentItem());
    EXPECT_TRUE(rowOf(list, 3)->isSelected());
    guitest::laterWithModal<FXMessageBox>([](FXMessageBox *box) { usersteps::press(box, FXMessageBox::ID_CLICKED_YES); });
    guitest::user::click(usersteps::buttonWithId(d, FF_SessionDlg::ID_ROLLBACK));
    EXPECT_EQ(rowOf(list, 2), list->getCurrentItem());
    guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_CANCEL));
  });
  EXPECT_EQ((std::vector<std::string>{"AAA", "BBB"}), currencies());
}

TEST_F(SessionDlgTest, WithoutBookTheListIsEmpty) {
  foxtest::app()->setBook(nullptr);
  run([&](FF_SessionDlg *d) {
    EXPECT_EQ(0, d->getList()->getNumItems());
    EXPECT_EQ(0, d->rollback());
    usersteps::cancel(d);
  });
}

}  // namespace
