// The planned transfers' pop-up menu, chosen as a user chooses it: "Delete transfer(s)" deletes
// the selected transfers after the question, and none of them when another program changed one
// meanwhile; "Edit transfer" stores the edit and never overwrites another program's change;
// "Save as template" adds a copy to the templates.
#include <gtest/gtest.h>

#include <fxkeys.h>

#include <functional>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_statement.h>
#include <modules/ff_modulemanager.h>
#include <modules/transfers/fm_transferpage.h>
#include <modules/transfers/fm_transferplannedpage.h>
#include <modules/transfers/fm_transfers.h>
#include <views/ff_transfertree.h>

#include <app/ff_dialogentries.h>

#include "../../dialogs/user_steps.h"
#include "foxbank.h"
#include "user_windows.h"

namespace {

class PlannedMenuTest : public foxtest::BankSessionTest {
protected:
  void addModules(FF_ModuleManager *mm) override {
    module_ = new FM_Transfers(mm);
    mm->addModule(module_);
  }
  uint32_t addPlanned(const char *purpose) {
    be::StatementPtr st(BE_Statement_new());
    BE_Statement_SetFlags(st.get(), BE_STATEMENT_FLAGS_JOB_SEPATRANSFER);
    BE_Statement_SetBankAccountId(st.get(), bankAccountId);
    BE_Statement_SetRemoteName(st.get(), "Home Rentals");
    BE_Statement_SetRemoteIban(st.get(), "DE12500105170648489890");
    BE_Statement_SetPurpose(st.get(), purpose);
    BE_Statement_SetValue(st.get(), brindortest::value("120").get());
    BE_Statement_SetCurrency(st.get(), "EUR");
    EXPECT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, st.get(), 1));
    return BE_Statement_GetId(st.get());
  }
  // Shows the planned transfers' tab, reloaded.
  void showPlanned() {
    foxtest::moduleManager()->selectModule(FF_MODULE_ID_TRANSFERS);
    FM_TransferPage *book = module_->getPage();
    book->setCurrentPage(book->getPageAt(FM_TransferPage::TAB_PLANNED));
    foxtest::app()->signalTableChanged(0);
    guitest::flush();
  }
  FF_TransferTree *tree() const { return module_->getPage()->getPlannedPage()->getTree(); }
  // The purposes stored in a table, in book order.
  std::vector<std::string> purposes(int tableType) {
    be::StatementListPtr list(BE_Statement_List_new());
    EXPECT_EQ(0, BE_Book_ReadStatementList(book_.get(), tableType, list.get()));
    std::vector<std::string> out;
    for (BE_STATEMENT *st = BE_Statement_List_First(list.get()); st; st = BE_Statement_List_Next(st))
      out.push_back(brindortest::text(BE_Statement_GetPurpose(st)));
    return out;
  }
  // Another program rewrites the purpose of a stored planned transfer.
  static void changeElsewhere(BE_BOOK *other, uint32_t id, const char *purpose) {
    BE_STATEMENT *raw = nullptr;
    ASSERT_EQ(0, BE_Book_ReadStatement(other, BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, id, &raw));
    be::StatementPtr theirs(raw), changed(BE_Statement_dup(raw));
    BE_Statement_SetPurpose(changed.get(), purpose);
    ASSERT_EQ(0,
              BE_Book_ReplaceStatement(other, BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, changed.get(), theirs.get(), 1));
  }

  FF_DialogEntriesScope entries_;
  FM_Transfers *module_ = nullptr;
};

TEST_F(PlannedMenuTest, DeletingNothingWhenAnotherProgramChangedOneOfTheSelectedMeanwhile) {
  const uint32_t rent = addPlanned("Rent"), tax = addPlanned("Tax");
  showPlanned();
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  // The user selects both rows (a click, then a click with Ctrl), then opens the menu on the
  // second with a right click.
  ASSERT_TRUE(usersteps::clickRow(tree(), tree()->findTransferItemById((int)rent)));
  FXFoldingItem *taxRow = tree()->findTransferItemById((int)tax);
  const FXint taxY = usersteps::middleRow(tree(), [&](FXint y) { return tree()->getItemAt(40, y) == taxRow; });
  ASSERT_GE(taxY, 0);
  guitest::user::click(tree(), 40, taxY, 1, CONTROLMASK);
  // While the question is open another program changes the second transfer; the user clicks
  // Yes, then Ok on the box that follows.
  std::vector<std::string> seen;
  size_t selectedWhenAsked = 0;
  std::function<void()> watch = [&] {
    guitest::later([&] {
      if (auto *box = dynamic_cast<FXMessageBox *>(guitest::findModal())) {
        seen.push_back(std::string(box->getTitle().text()) + ": " + foxtest::boxText(box));
        if (seen.size() == 1) {
          be::StatementList2Ptr asked(BE_Statement_List2_new());
          tree()->getSelectedTransfers(asked.get(), 0);
          selectedWhenAsked = BE_Statement_List2_GetSize(asked.get());
          changeElsewhere(other.get(), tax, "Tax 2025");
        }
        FXButton *yes = usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_YES);
        guitest::user::click(yes ? yes : usersteps::buttonWithId(box, FXMessageBox::ID_CLICKED_OK));
      }
      watch();
    });
  };
  watch();
  guitest::laterWithModal<FXMenuPane>([](FXMenuPane *pane) {
    guitest::user::click(
        guitest::findChild<FXMenuCommand>(pane, [](FXMenuCommand *c) { return c->getText() == "Delete transfer(s)"; }));
  });
  guitest::user::rightClick(tree(), 40, taxY);
  guitest::dropPendingActions();
  EXPECT_EQ(2u, selectedWhenAsked);
  ASSERT_EQ(2u, seen.size()) << testing::PrintToString(seen);
  EXPECT_EQ(0u, seen[0].rfind("Delete Transfer(s): ", 0)) << seen[0];
  EXPECT_NE(std::string::npos, seen[1].find("Could not delete transfer from database")) << seen[1];
  EXPECT_EQ((std::vector<std::string>{"Rent", "Tax 2025"}), purposes(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED));

  // Unchanged since the question: Yes deletes the selected ones.
  showPlanned();
  seen.clear();
  usersteps::answerDeletion(true, &seen);
  ASSERT_TRUE(usersteps::chooseFromMenu(tree(), tree()->findTransferItemById((int)rent), "Delete transfer(s)"));
  guitest::dropPendingActions();
  EXPECT_EQ(std::vector<std::string>{"Delete Transfer(s)"}, seen);
  EXPECT_EQ(std::vector<std::string>{"Tax 2025"}, purposes(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED));
  EXPECT_EQ(nullptr, tree()->findTransferItemById((int)rent));
  BE_Book_Close(other.get(), 0);
}

TEST_F(PlannedMenuTest, AnEditIsStoredButNeverOverAnotherProgramsChange) {
  const uint32_t rent = addPlanned("Rent");
  showPlanned();
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  std::vector<std::string> shown;
  bool elsewhere = false;
  ffDialogs().editSepaTransfer = [&](FF_App *, int, FXWindow *, const FXString &, BE_STATEMENT *st, FXuint) {
    shown.push_back(brindortest::text(BE_Statement_GetPurpose(st)));
    if (shown.size() > 2) return false;  // offered again: the user cancels
    if (elsewhere) changeElsewhere(other.get(), rent, "Rent by them");
    BE_Statement_SetPurpose(st, shown.size() == 1 ? "Rent March" : "Rent April");
    return true;
  };
  ASSERT_TRUE(usersteps::chooseFromMenu(tree(), tree()->findTransferItemById((int)rent), "Edit transfer"));
  EXPECT_EQ(std::vector<std::string>{"Rent March"}, purposes(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED));

  // Changed by another program while the dialog is open: No on the question returns to the
  // input, which the user then cancels; their change stays.
  elsewhere = true;
  foxtest::MessageBoxes boxes;
  boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
  ASSERT_TRUE(usersteps::chooseFromMenu(tree(), tree()->findTransferItemById((int)rent), "Edit transfer"));
  EXPECT_EQ((std::vector<std::string>{"Rent", "Rent March", "Rent April"}), shown);
  ASSERT_EQ(1u, boxes.boxes().size());
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("Error writing transfer")) << boxes.boxes()[0].text;
  EXPECT_EQ(std::vector<std::string>{"Rent by them"}, purposes(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED));
  BE_Book_Close(other.get(), 0);
}

TEST_F(PlannedMenuTest, SaveAsTemplateAddsACopyAndKeepsThePlannedTransfer) {
  const uint32_t rent = addPlanned("Rent");
  showPlanned();
  ASSERT_TRUE(usersteps::chooseFromMenu(tree(), tree()->findTransferItemById((int)rent), "Save as template"));
  EXPECT_EQ(std::vector<std::string>{"Rent"}, purposes(BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE));
  EXPECT_EQ(std::vector<std::string>{"Rent"}, purposes(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED));
}

}  // namespace
