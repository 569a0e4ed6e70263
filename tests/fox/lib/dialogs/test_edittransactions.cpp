// The check of imported transactions on the dialog base: its one button row (Cancel at the
// right edge, Ok to its left as the default), Ok accepting, and Cancel, Escape and the close
// box asking "Cancel Booking Import" before the run ends (No keeps the dialog open).
#include <string>

#include <fxkeys.h>

#include <engine/lib/book/be_transaction.h>

#include <dialogs/ff_edittransactions.h>

#include "foxtest.h"

namespace {

FF_EditTransactions *modal() { return dynamic_cast<FF_EditTransactions *>(guitest::findModal()); }

// Answers the next question box with answer (MBOX_CLICKED_YES or _NO), recording its title.
void answerQuestion(FXuint answer, std::string *title) {
  guitest::later([answer, title] {
    auto *box = dynamic_cast<FXMessageBox *>(guitest::findModal());
    ASSERT_NE(nullptr, box);
    *title = box->getTitle().text();
    box->handle(box, FXSEL(SEL_COMMAND, answer == MBOX_CLICKED_YES ? FXMessageBox::ID_CLICKED_YES
                                                                   : FXMessageBox::ID_CLICKED_NO),
                nullptr);
  });
}

class EditTransactionsTest : public foxtest::FoxTest {
protected:
  bool run(const std::function<void(FF_EditTransactions *)> &action) {
    be::TransactionListPtr list(BE_Transaction_List_new());
    BE_Transaction_List_Add(BE_Transaction_new(), list.get());
    guitest::later([action] {
      FF_EditTransactions *dialog = modal();
      ASSERT_NE(nullptr, dialog);
      action(dialog);
    });
    return FF_EditTransactions::editTransactions(foxtest::app(), nullptr, "Import Transactions", list.get());
  }
};

TEST_F(EditTransactionsTest, CancelStandsAtTheRightEdgeAndOkLeftOfItAsTheDefault) {
  EXPECT_TRUE(run([](FF_EditTransactions *dialog) {
    EXPECT_EQ(1, dialog->getList()->getNumItems());
    auto *ok = guitest::findChild<FXButton>(dialog, [](FXButton *b) { return b->getText() == "Ok"; });
    auto *cancel = guitest::findChild<FXButton>(dialog, [](FXButton *b) { return b->getText() == "Cancel"; });
    ASSERT_NE(nullptr, ok);
    ASSERT_NE(nullptr, cancel);
    EXPECT_LT(ok->getX(), cancel->getX());
    EXPECT_EQ(ok->getParent(), cancel->getParent());
    EXPECT_NE(0u, ok->getButtonStyle() & BUTTON_DEFAULT);
    guitest::command(dialog, FXDialogBox::ID_ACCEPT);
  }));
}

// Each way of cancelling asks; No leaves the dialog open, Yes ends it without accepting.
TEST_F(EditTransactionsTest, CancelEscapeAndCloseAskBeforeTheImportIsDiscarded) {
  const std::function<void(FF_EditTransactions *)> ways[] = {
      [](FF_EditTransactions *d) { guitest::command(d, FXDialogBox::ID_CANCEL); },
      [](FF_EditTransactions *d) { guitest::key(d, KEY_Escape); },
      [](FF_EditTransactions *d) { d->handle(d, FXSEL(SEL_CLOSE, 0), nullptr); },
  };
  for (size_t i = 0; i < std::size(ways); i++) {
    SCOPED_TRACE(i);
    std::string firstTitle, secondTitle;
    bool stayedOpen = false;
    EXPECT_FALSE(run([&, way = ways[i]](FF_EditTransactions *dialog) {
      answerQuestion(MBOX_CLICKED_NO, &firstTitle);
      way(dialog);
      guitest::later([&, way, dialog] {
        stayedOpen = modal() == dialog && dialog->shown();
        answerQuestion(MBOX_CLICKED_YES, &secondTitle);
        way(dialog);
      });
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ("Cancel Booking Import", firstTitle);
    EXPECT_EQ("Cancel Booking Import", secondTitle);
  }
}

}  // namespace
