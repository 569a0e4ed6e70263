// The manager dialogs on a real book: what the views report is stored at once and
// broadcast; a failed store is shown; closing undoes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <app/ff_dialogentries.h>
#include <dialogs/managers/ff_manageitems.h>
#include <dialogs/managers/ff_managetaxes.h>
#include <dialogs/managers/ff_managetransfers.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_item.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_tax.h>
#include <modules/ff_modulemanager.h>
#include <views/ff_grouptree.h>
#include <views/ff_itemview.h>
#include <views/ff_taxview.h>
#include <views/ff_transferview.h>

#include "../user_steps.h"
#include "recording_window.h"

namespace {

// Opens the tax, item template and transfer template managers on a test book and drives them with
// simulated clicks. A test first queues its user steps, then calls an entry of ffDialogs(), which
// runs the manager modally while those steps work on it. The edit dialogs are replaced in SetUp by
// stubs that write name_ into the record and accept. Results are read back from the book itself
// and from the events_ list that the window collects, and checks made before the closing click
// show that storing does not wait for it.
class ManagersTest : public foxtest::RecordingWindowTest {
protected:
  // The last argument has to agree with the "rec:" prefix that broadcast() compares with.
  ManagersTest() : RecordingWindowTest("managers", 600, 400, 99, "rec") {}
  void SetUp() override {
    RecordingWindowTest::SetUp();
    FF_DialogEntries &d = ffDialogs();
    // The stub serves both Add and Edit. It captures this, so it reads name_ when it is called,
    // and a test can change name_ between two button presses.
    d.editTransfer = [this](FF_App *, int, FXWindow *, const FXString &, BE_STATEMENT *st, FXuint) {
      BE_Statement_SetRemoteName(st, name_.c_str());
      BE_Statement_SetPurpose(st, "Rent");
      return true;
    };
    d.editTax = [this](FF_App *, FXWindow *, const FXString &, BE_TAX *t) {
      BE_Tax_SetName(t, name_.c_str());
      return true;
    };
    d.editItem = [this](FF_App *, FXWindow *, const FXString &, int, BE_ITEM *i) {
      BE_Item_SetName(i, name_.c_str());
      return true;
    };
  }
  // Compares whole event strings, so for a table numbered 7 only "rec:tableChanged7" would count,
  // not one for 71. Events pile up during a test: clear events_ before a second check on the same
  // table.
  bool broadcast(int table) {
    return std::count(events_.begin(), events_.end(), "rec:tableChanged" + std::to_string(table)) > 0;
  }
  // Reads from the book on each call, so the result is what is stored at that moment and not what
  // a view shows. The names are copied into strings because the list goes away with its holder.
  std::vector<std::string> templates() {
    be::StatementListPtr list(BE_Statement_List_new());
    BE_Book_ReadStatementList(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, list.get());
    std::vector<std::string> names;
    for (BE_STATEMENT *s = BE_Statement_List_First(list.get()); s; s = BE_Statement_List_Next(s))
      names.push_back(BE_Statement_GetRemoteName(s));
    return names;
  }

  // The first row (depth first) with a cell that is text.
  static FXFoldingItem *rowNamed(FXFoldingList *tree, const char *text) {
    // Looks at the first four TAB-separated cells of a row and compares each whole: "Hour" is
    // found in "Hour\tx", but not in "Hours\tx".
    for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i))
      for (FXint cell = 0; cell < 4; cell++)
        if (i->getText().section('\t', cell) == text) return i;
    return nullptr;
  }
  // Stores a tax or an item template of that name in the group → its id.
  uint32_t addRecord(int table, const char *name, uint32_t groupId) {
    // Only the tax table is told apart here; any other number is handled as a table of items, so
    // pass no table of a third kind.
    if (table == BE_BOOK_TABLE_TYPE_TAX) {
      be::TaxPtr t(BE_Tax_new());
      BE_Tax_SetName(t.get(), name);
      BE_Tax_SetGroupId(t.get(), groupId);
      // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
      // in a function that returns one.
      EXPECT_EQ(0, BE_Book_AddTax(book_.get(), table, t.get(), 1));
      // The id is asked for after the add, since nothing here gives the new record one before.
      return BE_Tax_GetId(t.get());
    }
    be::ItemPtr i(BE_Item_new());
    BE_Item_SetName(i.get(), name);
    BE_Item_SetGroupId(i.get(), groupId);
    EXPECT_EQ(0, BE_Book_AddItem(book_.get(), table, i.get(), 1));
    return BE_Item_GetId(i.get());
  }
  // (id, group id) of the stored taxes or item templates.
  std::vector<std::pair<uint32_t, uint32_t>> records(int table) {
    // A group id of 0 means that the record stands at the top level.
    std::vector<std::pair<uint32_t, uint32_t>> out;
    if (table == BE_BOOK_TABLE_TYPE_TAX) {
      be::TaxListPtr list(BE_Tax_List_new());
      BE_Book_ReadTaxList(book_.get(), table, list.get());
      for (BE_TAX *t = BE_Tax_List_First(list.get()); t; t = BE_Tax_List_Next(t))
        out.emplace_back(BE_Tax_GetId(t), BE_Tax_GetGroupId(t));
      return out;
    }
    be::ItemListPtr list(BE_Item_List_new());
    BE_Book_ReadItemList(book_.get(), table, list.get());
    for (BE_ITEM *i = BE_Item_List_First(list.get()); i; i = BE_Item_List_Next(i))
      out.emplace_back(BE_Item_GetId(i), BE_Item_GetGroupId(i));
    return out;
  }

  // A member and not a local of SetUp, so it is constructed before SetUp replaces the entries and
  // lives until the test is over.
  FF_DialogEntriesScope entries_;
  // What the three stubs type; a test that needs another name sets it before it presses the
  // button.
  std::string name_ = "Landlord";
};

// Add, edit and delete of transfer templates each reach the book at once and are broadcast.
TEST_F(ManagersTest, TransferTemplatesAreStoredAsTheUserWorks) {
  // Has to be queued before manageTransfers() is called: that call returns only when the dialog
  // has closed, and closing it is the last step in here.
  guitest::laterWithModal<FF_ManageTransfers>([this](FF_ManageTransfers *d) {
    FF_TransferView *view = d->getView();
    usersteps::press(view, FF_OBJECTVIEW_ID_ADD_OBJECT);
    // The manager is still open at this point, so the template can only have got into the book
    // through the button press.
    EXPECT_EQ((std::vector<std::string>{"Landlord"}), templates());
    EXPECT_TRUE(broadcast(BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE));

    // Without this the event left by the add would satisfy the check after the edit.
    events_.clear();
    name_ = "New Landlord";
    // No row is clicked first, so the step relies on the template just added being the current
    // one. The list then holds exactly one name, which shows that the record was rewritten and not
    // added a second time.
    usersteps::press(view, FF_OBJECTVIEW_ID_EDIT_OBJECT);
    EXPECT_EQ((std::vector<std::string>{"New Landlord"}), templates());
    EXPECT_TRUE(broadcast(BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE));

    // The answer is queued before Delete is pressed, because the question is modal and the press
    // does not return until it is answered.
    guitest::laterWithModal<FXMessageBox>(
        [](FXMessageBox *box) { usersteps::press(box, FXMessageBox::ID_CLICKED_YES); });
    usersteps::press(view, FF_OBJECTVIEW_ID_DELETE_OBJECT);
    EXPECT_TRUE(templates().empty());
    usersteps::ok(d);
  });
  ffDialogs().manageTransfers(foxtest::app(), window_, "Manage Transfer Templates",
                                      BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
}

// The record is stored before the manager opens, so its row can only come from reading the book.
TEST_F(ManagersTest, TemplatesOfTheBookAreListed) {
  be::StatementPtr st(BE_Statement_new());
  BE_Statement_SetRemoteName(st.get(), "Club");
  // Fatal, since the check for a first row would say nothing about the manager if the book were
  // empty.
  ASSERT_EQ(0, BE_Book_AddStatement(book_.get(), BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE, st.get(), 1));
  guitest::laterWithModal<FF_ManageTransfers>([](FF_ManageTransfers *d) {
    EXPECT_NE(nullptr, d->getView()->getTransferTree()->getFirstItem());
    EXPECT_EQ(3, d->getView()->getTransferTree()->getColumnCount());
    usersteps::ok(d);
  });
  ffDialogs().manageTransfers(foxtest::app(), window_, "Manage Transfer Templates",
                                      BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
}

// A write the book refuses (here a record it never stored) is shown, not only logged.
TEST_F(ManagersTest, AFailedStoreIsShown) {
  guitest::laterWithModal<FF_ManageTransfers>([](FF_ManageTransfers *d) {
    // Never added to the book, which is why both the edit and the deletion reported below are
    // refused.
    be::StatementPtr stranger(BE_Statement_new());
    foxtest::MessageBoxes boxes;
    // not a user's step: the view's report of an edit, with a record the book never stored
    d->handle(d->getView(), FXSEL(SEL_REPLACED, FF_ManageDialog::ID_VIEW), stranger.get());
    // Guards the index in the next line; the boxes are collected over both reports, so the count
    // after the second one is 2.
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Database Error", boxes.boxes()[0].title);
    // A failed delete names the kind of record the manager holds.
    // not a user's step: the view's report of a deletion, with a record the book never stored
    d->handle(d->getView(), FXSEL(SEL_DELETED, FF_ManageDialog::ID_VIEW), stranger.get());
    ASSERT_EQ(2u, boxes.boxes().size());
    EXPECT_NE(std::string::npos, boxes.boxes()[1].text.find("Could not delete the transfer template"))
        << boxes.boxes()[1].text;
    usersteps::ok(d);
  });
  ffDialogs().manageTransfers(foxtest::app(), window_, "Manage Transfer Templates",
                                      BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
}

// A tax another program renamed while its dialog was open: the store is refused in words,
// "No" brings the dialog back with the input, "Yes" takes what the book holds; the other
// program's name is never overwritten.
TEST_F(ManagersTest, AnEditOverAnotherProgramsChangeIsRefusedAndKeepsTheInput) {
  const uint32_t id = addRecord(BE_BOOK_TABLE_TYPE_TAX, "Landlord", 0);
  // A second handle on the same book plays the other program.
  brindortest::Book other = openSecondHandle();
  ASSERT_TRUE(other);
  foxtest::MessageBoxes boxes;
  std::vector<std::string> shown;
  // Replaces the stub of SetUp for this test. Capturing by reference is fine, because the stub is
  // called only while manageTaxes() runs, and the locals outlive that call.
  ffDialogs().editTax = [&](FF_App *, FXWindow *, const FXString &, BE_TAX *t) {
    // Notes the name the dialog is opened with, before it is overwritten below; this is how the
    // test sees whether the input came back.
    shown.push_back(BE_Tax_GetName(t) ? BE_Tax_GetName(t) : "");
    // The other handle writes while the first dialog is open, after the manager has handed over
    // its copy. That copy is then out of date, and the store that follows is refused.
    if (shown.size() == 1) {
      BE_TAX *raw = nullptr;
      EXPECT_EQ(0, BE_Book_ReadTax(other.get(), BE_BOOK_TABLE_TYPE_TAX, id, &raw));
      be::TaxPtr byB(raw);
      BE_Tax_SetName(byB.get(), "by B");
      EXPECT_EQ(0, BE_Book_WriteTax(other.get(), BE_BOOK_TABLE_TYPE_TAX, byB.get(), 1));
      // "No" leads to a second call of this stub, which must then find "typed by A" in the tax.
      boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_NO);
    } else {
      // "Yes" on the second refusal ends the editing; answering "No" here too would ask for the
      // dialog again.
      boxes.answer("Changed in Another Program", FXMessageBox::ID_CLICKED_YES);
    }
    BE_Tax_SetName(t, "typed by A");
    return true;
  };
  guitest::laterWithModal<FF_ManageTaxes>([](FF_ManageTaxes *d) {
    FXFoldingList *tree = d->getView()->getGroupTree();
    FXFoldingItem *row = rowNamed(tree, "Landlord");
    ASSERT_NE(nullptr, row);
    // Edit needs a row the user chose, so the row is clicked before the button is pressed.
    ASSERT_TRUE(usersteps::clickRow(tree, row));
    usersteps::press(d->getView(), FF_OBJECTVIEW_ID_EDIT_OBJECT);
    usersteps::ok(d);
  });
  ffDialogs().manageTaxes(foxtest::app(), window_, "Manage Taxes");
  // One entry for each opening: first the stored name, then the input kept after "No". The name
  // "by B" is never offered in the dialog.
  EXPECT_EQ((std::vector<std::string>{"Landlord", "typed by A"}), shown);
  // Two attempts to store, so two refusals.
  ASSERT_EQ(2u, boxes.boxes().size());
  EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("another program")) << boxes.boxes()[0].text;
  BE_TAX *raw = nullptr;
  // Read through the manager's own handle, so it also shows that this handle sees the other one's
  // write.
  ASSERT_EQ(0, BE_Book_ReadTax(book_.get(), BE_BOOK_TABLE_TYPE_TAX, id, &raw));
  be::TaxPtr stored(raw);
  EXPECT_STREQ("by B", BE_Tax_GetName(stored.get()));
  BE_Book_Close(other.get(), 0);
}

// Both managers run in one test on one book. Each broadcast check names its own table, so the
// event of the tax cannot stand in for that of the item template.
TEST_F(ManagersTest, TaxesAndItemTemplatesAreStored) {
  guitest::laterWithModal<FF_ManageTaxes>([](FF_ManageTaxes *d) {
    usersteps::press(d->getView(), FF_OBJECTVIEW_ID_ADD_OBJECT);
    usersteps::ok(d);
  });
  ffDialogs().manageTaxes(foxtest::app(), window_, "Manage Taxes");
  be::TaxListPtr taxes(BE_Tax_List_new());
  ASSERT_EQ(0, BE_Book_ReadTaxList(book_.get(), BE_BOOK_TABLE_TYPE_TAX, taxes.get()));
  ASSERT_EQ(1, BE_Tax_List_GetCount(taxes.get()));
  EXPECT_STREQ("Landlord", BE_Tax_GetName(BE_Tax_List_First(taxes.get())));
  EXPECT_TRUE(broadcast(BE_BOOK_TABLE_TYPE_TAX));

  guitest::laterWithModal<FF_ManageItems>([](FF_ManageItems *d) {
    usersteps::press(d->getView(), FF_OBJECTVIEW_ID_ADD_OBJECT);
    usersteps::ok(d);
  });
  ffDialogs().manageItems(foxtest::app(), window_, "Manage Item Templates", DECOR_ALL);
  be::ItemListPtr items(BE_Item_List_new());
  ASSERT_EQ(0, BE_Book_ReadItemList(book_.get(), BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, items.get()));
  ASSERT_EQ(1, BE_Item_List_GetCount(items.get()));
  EXPECT_TRUE(broadcast(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES));
}

// Edit and Delete of taxes and item templates act on a row the user chose: disabled while none
// is chosen, enabled by a click on a row.
TEST_F(ManagersTest, EditAndDeleteWaitForARowTheUserChose) {
  addRecord(BE_BOOK_TABLE_TYPE_TAX, "VAT", 0);
  addRecord(BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, "Hour", 0);
  // One body serves both managers. The casts in view are valid only because run opens the manager
  // of the same line; keep the two together when adding a case.
  const struct {
    const char *name, *row;
    std::function<void()> run;
    std::function<FF_ObjectView *(FXWindow *)> view;
  } cases[] = {
      {"item templates", "Hour",
       [this] { ffDialogs().manageItems(foxtest::app(), window_, "Manage Item Templates", DECOR_ALL); },
       [](FXWindow *d) { return static_cast<FF_ManageItems *>(d)->getView(); }},
      {"taxes", "VAT", [this] { ffDialogs().manageTaxes(foxtest::app(), window_, "Manage Taxes"); },
       [](FXWindow *d) { return static_cast<FF_ManageTaxes *>(d)->getView(); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Both start with the value that fails, so the test does not pass if the queued steps never
    // run.
    bool enabledAtFirst = true, enabledAfterClick = false;
    // Matches by the common base class, so the same steps find either manager.
    guitest::laterWithModal([](FXWindow *w) { return dynamic_cast<FF_ManageDialog *>(w) != nullptr; },
                            [&](FXWindow *d) {
                              FF_ObjectView *view = c.view(d);
                              // True if either button is enabled, which is the strict form for the
                              // first check: Edit enabled alone already fails it. After the click
                              // both must be enabled, so that check uses "and" instead.
                              auto enabled = [view] {
                                return view->getButton(FF_OBJECTVIEW_ID_EDIT_OBJECT)->isEnabled() ||
                                       view->getButton(FF_OBJECTVIEW_ID_DELETE_OBJECT)->isEnabled();
                              };
                              enabledAtFirst = enabled();
                              FF_GroupTree *tree = view->getGroupTree();
                              EXPECT_TRUE(usersteps::clickRow(tree, rowNamed(tree, c.row)));
                              enabledAfterClick = view->getButton(FF_OBJECTVIEW_ID_EDIT_OBJECT)->isEnabled() &&
                                                  view->getButton(FF_OBJECTVIEW_ID_DELETE_OBJECT)->isEnabled();
                              guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
                            });
    c.run();
    EXPECT_FALSE(enabledAtFirst);
    EXPECT_TRUE(enabledAfterClick);
  }
}

// The managers close alike: one "Close" button, which the user clicks.
TEST_F(ManagersTest, EveryManagerClosesWithClose) {
  std::vector<std::string> labels;
  // Takes the base class, so that one function can be queued for all three managers.
  const auto closeByClick = [&labels](FF_ManageDialog *d) {
    FXButton *button = usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT);
    ASSERT_NE(nullptr, button);
    labels.push_back(button->getText().text());
    guitest::user::click(button);
  };
  guitest::laterWithModal<FF_ManageTaxes>(closeByClick);
  ffDialogs().manageTaxes(foxtest::app(), window_, "Manage Taxes");
  guitest::laterWithModal<FF_ManageItems>(closeByClick);
  ffDialogs().manageItems(foxtest::app(), window_, "Manage Item Templates", DECOR_ALL);
  guitest::laterWithModal<FF_ManageTransfers>(closeByClick);
  ffDialogs().manageTransfers(foxtest::app(), window_, "Manage Transfer Templates",
                                      BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
  // One label for each manager, so a dialog whose steps did not run shows up as a missing entry.
  EXPECT_EQ((std::vector<std::string>{"Close", "Close", "Close"}), labels);
}

// The user deletes in the managers of taxes and item templates: a record with a click on
// its row and on the view's delete button, then a group, whose record moves to the top level
// through the conflicts dialog; the list shows what the book keeps at once.
TEST_F(ManagersTest, TaxesItemTemplatesAndTheirGroupsAreDeletedByTheUser) {
  struct Case {
    const char *name;
    // The records and their groups live in two tables, and deleting a group changes both.
    int table, groupTable;
    std::function<void()> run;
    std::function<FF_ObjectView *(FXWindow *)> view;
  };
  const Case cases[] = {
      {"taxes", BE_BOOK_TABLE_TYPE_TAX, BE_BOOK_TABLE_TYPE_TAXGROUP,
       [this] { ffDialogs().manageTaxes(foxtest::app(), window_, "Manage Taxes"); },
       [](FXWindow *d) { return static_cast<FF_ManageTaxes *>(d)->getView(); }},
      {"item templates", BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, BE_BOOK_TABLE_TYPE_ITEMTEMPLATEGROUP,
       [this] { ffDialogs().manageItems(foxtest::app(), window_, "Manage Item Templates", DECOR_ALL); },
       [](FXWindow *d) { return static_cast<FF_ManageItems *>(d)->getView(); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The group is stored first, because the record "Kept" needs its id.
    be::GroupPtr group(BE_Group_new());
    BE_Group_SetName(group.get(), "Group");
    ASSERT_EQ(0, BE_Book_AddGroup(book_.get(), c.groupTable, group.get(), 1));
    const uint32_t inGroup = addRecord(c.table, "Kept", BE_Group_GetId(group.get()));
    addRecord(c.table, "Gone", 0);
    std::vector<std::string> seen;
    // The rows of the tree after each of the two deletions, taken while the manager is still open.
    std::vector<std::vector<std::string>> shown;
    // Queued before the dialog runs; the titles of the questions are collected in seen, in the
    // order they come up.
    usersteps::answerDeletion(true, &seen);
    guitest::laterWithModal([](FXWindow *w) { return dynamic_cast<FF_ManageDialog *>(w) != nullptr; },
                            [&](FXWindow *d) {
                              FF_ObjectView *view = c.view(d);
                              FF_GroupTree *tree = view->getGroupTree();
                              ASSERT_TRUE(usersteps::clickRow(tree, rowNamed(tree, "Gone")));
                              // Delete works on the current row, so the click must have made
                              // "Gone" current before the button is used.
                              ASSERT_EQ(rowNamed(tree, "Gone"), tree->getCurrentItem());
                              guitest::user::click(view->getButton(FF_OBJECTVIEW_ID_DELETE_OBJECT));
                              shown.push_back(foxtest::treeRows(tree));
                              ASSERT_TRUE(usersteps::clickRow(tree, rowNamed(tree, "Group")));
                              guitest::user::click(view->getButton(FF_OBJECTVIEW_ID_DELETE_GROUP));
                              shown.push_back(foxtest::treeRows(tree));
                              guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
                            });
    c.run();
    // Keeps steps left over from this case from acting on the dialog of the next one.
    guitest::dropPendingActions();
    // Deleting the record asks once. Deleting the group asks once more and then brings up the
    // conflicts dialog, because "Kept" is still in it.
    EXPECT_EQ((std::vector<std::string>{c.table == BE_BOOK_TABLE_TYPE_TAX ? "Delete Tax" : "Delete Item",
                                        "Delete Group", "conflicts"}),
              seen);
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(2u, shown[0].size());  // the group and its record
    EXPECT_EQ(1u, shown[1].size());  // the record at the top level
    // The id is the one from before with group 0: the record was moved, not copied or made anew,
    // and "Gone" is no longer there.
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{inGroup, 0}}), records(c.table));
    EXPECT_TRUE(broadcast(c.table));
    EXPECT_TRUE(broadcast(c.groupTable));
  }
}

}  // namespace
