// The three group dialogs on a temporary book: the parent tree without the group's own
// branch, the parent and type kept when the user leaves them alone (also when the tree
// could not be read), a cleared selection making a top-level group, names checked and
// trimmed, Cancel changing nothing, and the kept size of the generic dialog.
#include <functional>
#include <string>
#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <velkano/dbnode.h>

#include <app/ff_dialogentries.h>
#include <dialogs/groups/ff_editbankaccountgroup.h>
#include <dialogs/groups/ff_editgroup.h>
#include <dialogs/groups/ff_edittransfergroup.h>
#include <views/ff_grouptree.h>

#include "../user_steps.h"
#include "foxbook.h"

namespace {

// Each test queues a callback with guitest::later or laterWithModal and then calls an edit entry
// of ffDialogs(); the callback works the open dialog while that call blocks, and hands back what
// it saw through locals captured by reference. The checks look at the BE_GROUP given to the entry;
// only the first test also writes it to the book and reads it again. Tests that need stored groups
// call openBook first, the last two do without or bring their own book.
class GroupDialogsTest : public foxtest::BookTest {
protected:
  // Null when no modal window is found or it is no FF_GroupDialog, so callers assert the result
  // first. All three dialogs are reached through this one type.
  static FF_GroupDialog *modal() { return dynamic_cast<FF_GroupDialog *>(guitest::findModal()); }

  // Stores a group of table under parent → its id.
  uint32_t addGroup(int table, const char *name, uint32_t parent = 0, int type = 0) {
    be::GroupPtr g(BE_Group_new());
    BE_Group_SetName(g.get(), name);
    BE_Group_SetParentId(g.get(), parent);
    BE_Group_SetType(g.get(), type);
    EXPECT_EQ(0, BE_Book_AddGroup(book_.get(), table, g.get(), 1));
    // The id is read after the add, not before, since the tests use it as the stored group's id
    // for parents and reads.
    return BE_Group_GetId(g.get());
  }
  be::GroupPtr readGroup(int table, uint32_t id) {
    BE_GROUP *g = nullptr;
    // EXPECT and not ASSERT, because ASSERT_EQ needs a function returning void. The raw pointer
    // read here is owned by the GroupPtr returned.
    EXPECT_EQ(0, BE_Book_ReadGroup(book_.get(), table, id, &g));
    return be::GroupPtr(g);
  }
  // Builds a group in memory only; nothing is added to the book. A null name leaves the name
  // unset, and parent may be an id that no stored group has.
  static be::GroupPtr group(const char *name, uint32_t parent, int type) {
    be::GroupPtr g(BE_Group_new());
    if (name) BE_Group_SetName(g.get(), name);
    BE_Group_SetParentId(g.get(), parent);
    BE_Group_SetType(g.get(), type);
    return g;
  }
  // The innermost window of the focus chain of w.
  static FXWindow *focusLeaf(FXWindow *w) {
    while (w && w->getFocus()) w = w->getFocus();
    // The loop stops where getFocus is null, so w itself comes back if none of its children has
    // the focus.
    return w;
  }
  // An unset name becomes "", as a std::string must not be built from a null pointer.
  static std::string name(const BE_GROUP *g) { return BE_Group_GetName(g) ? BE_Group_GetName(g) : ""; }
};

TEST_F(GroupDialogsTest, AGroupEditedAsReadKeepsParentAndTypeAndItsBranchIsNotOffered) {
  openBook();
  const int table = BE_BOOK_TABLE_TYPE_PARTNERGROUP;
  const uint32_t a = addGroup(table, "Alpha");
  // Beta lies under Alpha and has Gamma below it. Taking Beta or Gamma as Beta's parent would
  // close a circle, so only Alpha and Delta may be listed.
  const uint32_t b = addGroup(table, "Beta", a, 1);
  addGroup(table, "Gamma", b);
  addGroup(table, "Delta");
  std::vector<std::string> rows;
  uint32_t preselected = 0;
  // Queued before editGroup, which returns only once the dialog is closed. A failing ASSERT in
  // here leaves just the lambda, not the test.
  guitest::later([&] {
    FF_GroupDialog *d = modal();
    ASSERT_NE(nullptr, d);
    rows = foxtest::treeRows(d->getParentTree());
    const BE_GROUP *p = d->getParentTree()->getFirstSelectedGroup();
    // 0 stands for no selection, so a lost preselection shows up as a mismatch with the id of
    // Alpha.
    preselected = p ? BE_Group_GetId(p) : 0;
    d->getNameField()->setText("  Beta   Two ");
    usersteps::ok(d);
  });
  be::GroupPtr edited = readGroup(table, b);
  ASSERT_TRUE(ffDialogs().editGroup(foxtest::app(), nullptr, "Edit Partner Group", table, edited.get()));
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Delta"}), rows);
  EXPECT_EQ(a, preselected);
  // Accepting the dialog has filled only the group in memory. Storing it is the caller's step, and
  // the fresh read below checks what the book really holds.
  ASSERT_EQ(0, BE_Book_WriteGroup(book_.get(), table, edited.get(), 1));
  be::GroupPtr stored = readGroup(table, b);
  EXPECT_EQ("Beta Two", name(stored.get()));
  EXPECT_EQ(a, BE_Group_GetParentId(stored.get()));
  EXPECT_EQ(1, BE_Group_GetType(stored.get()));
}

TEST_F(GroupDialogsTest, AClearedSelectionMakesATopLevelGroupAndCancelChangesNothing) {
  openBook();
  const int table = BE_BOOK_TABLE_TYPE_TAXGROUP;
  const uint32_t a = addGroup(table, "Alpha");
  be::GroupPtr g = group("Child", a, 0);
  guitest::later([] {
    FF_GroupDialog *d = modal();
    ASSERT_NE(nullptr, d);
    // FALSE keeps the tree from notifying its target, so the outcome rests on the selection as it
    // stands at Ok.
    d->getParentTree()->killSelection(FALSE);
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editGroup(foxtest::app(), nullptr, "Edit Tax Group", table, g.get()));
  EXPECT_EQ(0u, BE_Group_GetParentId(g.get()));

  be::GroupPtr untouched = group("Keep", a, 0);
  guitest::later([] {
    FF_GroupDialog *d = modal();
    ASSERT_NE(nullptr, d);
    // Name and parent are both altered before Cancel, so that a dialog writing either one too
    // early would be caught.
    d->getNameField()->setText("Other");
    d->getParentTree()->killSelection(FALSE);
    usersteps::cancel(d);
  });
  EXPECT_FALSE(ffDialogs().editGroup(foxtest::app(), nullptr, "Edit Tax Group", table, untouched.get()));
  EXPECT_EQ("Keep", name(untouched.get()));
  EXPECT_EQ(a, BE_Group_GetParentId(untouched.get()));
}

// Each group dialog refuses a blank name as the user types it: Ok shows the "Input Error"
// box, the dialog stays open with the focus on the name, and the name typed next is taken.
TEST_F(GroupDialogsTest, ABlankNameIsRefusedWithABoxAndTheFocusOnTheName) {
  openBook();
  // Stored in the bank account table only, yet used as the parent in all three cases; the parent
  // is not checked here, just the name.
  const uint32_t banks = addGroup(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, "Banks");
  struct Case {
    const char *name;
    std::function<bool(BE_GROUP *)> run;
  };
  // The lambdas even out the signatures: the generic entry takes a title and a table, the two
  // typed ones a title alone.
  const Case cases[] = {
      {"generic",
       [](BE_GROUP *g) {
         return ffDialogs().editGroup(foxtest::app(), nullptr, "Add Partner Group", BE_BOOK_TABLE_TYPE_PARTNERGROUP,
                                        g);
       }},
      {"bank account group",
       [](BE_GROUP *g) {
         return ffDialogs().editBankAccountGroup(foxtest::app(), nullptr, "Add Bank Account Group", g);
       }},
      {"transfer group",
       [](BE_GROUP *g) { return ffDialogs().editTransferGroup(foxtest::app(), nullptr, "Add Transfer Group", g); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so the count below is that of one dialog run.
    foxtest::MessageBoxes boxes;
    be::GroupPtr g = group(nullptr, banks, 5);
    bool stayedOpen = false, focused = false;
    guitest::later([&] {
      auto *d = guitest::user::waitForModal<FF_GroupDialog>();
      ASSERT_NE(nullptr, d);
      guitest::user::click(d->getNameField());
      // Three blanks are not an empty text, so this is refused only if the name is trimmed before
      // it is checked.
      guitest::user::type("   ");
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
      stayedOpen = modal() == d && d->shown();
      focused = focusLeaf(d) == d->getNameField();
      // Typed without a click first: the keys reach the name field only if the refusal has put the
      // focus there.
      guitest::user::type("Savings");
      guitest::user::click(usersteps::buttonWithId(d, FXDialogBox::ID_ACCEPT));
    });
    ASSERT_TRUE(c.run(g.get()));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focused);
    // One box for two presses of Ok: the second press, with "Savings" typed, raised none.
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_EQ("Please enter a name for the group.", boxes.boxes()[0].text);
    EXPECT_EQ("Savings", name(g.get()));
  }
  // The size of the generic dialog is kept under the class name; the column widths its tree
  // fitted itself are no choice of the user's and are not kept.
  velk::DbNodePtr kept(foxtest::app()->getDialogConfig("FF_EditGroup"));
  ASSERT_NE(nullptr, kept);
  // The last argument is the fallback for a missing entry. With 0 a width above 0 must have been
  // stored, while "columns" reading 0 fits an entry that was not.
  EXPECT_GT(VELK_DB_GetIntValue(kept.get(), "width", 0, 0), 0);
  EXPECT_EQ(0, VELK_DB_GetIntValue(kept.get(), "columns", 0, 0));
}

TEST_F(GroupDialogsTest, TheTypedDialogsShowTheType) {
  openBook();
  const uint32_t parent = addGroup(BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, "Banks");
  // Type 5 is not offered: shown as "default", written as 0.
  be::GroupPtr g = group("Savings", parent, 5);
  int shownType = -1, entries = 0;
  guitest::laterWithModal<FF_GroupDialog>([&](FF_GroupDialog *d) {
    shownType = d->getTypeCombo()->getCurrentItem();
    entries = d->getTypeCombo()->getNumItems();
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editBankAccountGroup(foxtest::app(), nullptr, "Add Bank Account Group", g.get()));
  EXPECT_EQ(3, entries);
  EXPECT_EQ(0, shownType);
  EXPECT_EQ(0, BE_Group_GetType(g.get()));
  EXPECT_EQ(parent, BE_Group_GetParentId(g.get()));

  // Type 2 falls back to 0 here, although the bank account dialog further down takes it: the
  // transfer dialog keeps only type 1, and anything else is shown and written as 0.
  const struct Case { int type, shown, written; } cases[] = {{1, 1, 1}, {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}};
  for (const Case &c : cases) {
    be::GroupPtr t = group("Transfers", 0, c.type);
    int shown = -1;
    guitest::later([&shown] {
      FF_GroupDialog *d = modal();
      ASSERT_NE(nullptr, d);
      shown = d->getTypeCombo()->getCurrentItem();
      usersteps::ok(d);
    });
    ASSERT_TRUE(ffDialogs().editTransferGroup(foxtest::app(), nullptr, "Edit Transfer Group", t.get()));
    EXPECT_EQ(c.shown, shown) << c.type;
    EXPECT_EQ(c.written, BE_Group_GetType(t.get())) << c.type;
  }
  be::GroupPtr fresh = group("New ones", 0, 0);
  guitest::later([] {
    FF_GroupDialog *d = modal();
    ASSERT_NE(nullptr, d);
    // The position in the combo is also the type written, so item 2 has to end up as type 2.
    d->getTypeCombo()->setCurrentItem(2);
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editBankAccountGroup(foxtest::app(), nullptr, "Add Bank Account Group", fresh.get()));
  EXPECT_EQ(2, BE_Group_GetType(fresh.get()));
}

TEST_F(GroupDialogsTest, WithoutABookTheTreeIsEmptyAndTheGroupKeepsItsParent) {
  // No book is open, so parent 4 cannot be listed or preselected. The name is unset too and has to
  // be filled in, or Ok would be refused.
  be::GroupPtr g = group(nullptr, 4, 0);
  // Starts at -1 so that the 0 expected below can only come from the callback having run.
  int listed = -1;
  guitest::later([&listed] {
    FF_GroupDialog *d = modal();
    ASSERT_NE(nullptr, d);
    listed = d->getParentTree()->getNumItems();
    d->getNameField()->setText("Named");
    usersteps::ok(d);
  });
  ASSERT_TRUE(ffDialogs().editTransferGroup(foxtest::app(), nullptr, "Add Transfer Group", g.get()));
  EXPECT_EQ(0, listed);
  EXPECT_EQ("Named", name(g.get()));
  EXPECT_EQ(4u, BE_Group_GetParentId(g.get()));
}

TEST_F(GroupDialogsTest, WhenTheGroupsCannotBeReadTheGroupKeepsItsParent) {
  // A book without the group tables: reading them fails, the parent tree stays empty.
  book_ = createBook("dir://", "nogroups", {BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_TABLE_TYPE_COMMODITY});
  // The app gets the bare pointer while book_ goes on owning the book, so book_ has to outlive its
  // use by the dialogs.
  foxtest::app()->setBook(book_.get());
  for (int table : {BE_BOOK_TABLE_TYPE_PARTNERGROUP, BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP}) {
    be::GroupPtr g = group("Child", 7, 1);
    int listed = -1;
    guitest::later([&listed] {
      FF_GroupDialog *d = modal();
      ASSERT_NE(nullptr, d);
      listed = d->getParentTree()->getNumItems();
      usersteps::ok(d);
    });
    // The bank account entry takes no table, hence the choice by table.
    const bool accepted = table == BE_BOOK_TABLE_TYPE_PARTNERGROUP
                              ? ffDialogs().editGroup(foxtest::app(), nullptr, "Edit", table, g.get())
                              : ffDialogs().editBankAccountGroup(foxtest::app(), nullptr, "Edit", g.get());
    ASSERT_TRUE(accepted) << table;
    EXPECT_EQ(0, listed) << table;
    // An empty tree has no selection either, but here that must not count as the user clearing it:
    // parent 7 stays, whereas killSelection on a filled tree gives 0.
    EXPECT_EQ(7u, BE_Group_GetParentId(g.get())) << table;
    EXPECT_EQ(1, BE_Group_GetType(g.get())) << table;
  }
}

}  // namespace
