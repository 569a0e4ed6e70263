/*
 * Builds the form for one group and carries its values in and out. toGui fills the widgets from
 * the group and the parent tree from the book, checkInput judges the name, and fromGui writes the
 * widgets back into the group. Two members link these steps: groupsRead tells fromGui whether the
 * tree's selection means anything, and typeCombo is NULL in a dialog without types, which both
 * directions test.
 */
#include <dialogs/groups/ff_groupdialog.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editrecord.h>
#include <views/ff_grouptree.h>

// The ids follow on from FF_Dialog::ID_LAST, so a new id in the base class or a changed order in
// the enum stops the build here.
static_assert(FF_GroupDialog::ID_TYPE == 62 && FF_GroupDialog::ID_NAME == 63 && FF_GroupDialog::ID_TREE == 64,
              "ids of the group dialogs");

FXDEFMAP(FF_GroupDialog) FF_GroupDialogMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_GroupDialog::ID_NAME, FF_GroupDialog::onCmdName),
};
FXIMPLEMENT(FF_GroupDialog, FF_Dialog, FF_GroupDialogMap, ARRAYNUMBER(FF_GroupDialogMap))

FF_GroupDialog::FF_GroupDialog(FF_App *app, FXWindow *owner, const FXString &title, int groupTable,
                               const char *const *typeLabels, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app), groupTable(groupTable) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *matrix = new FXMatrix(frame, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FXLabel(matrix, FF_Tr("Name"));
  nameField = new FXTextField(matrix, 32, this, ID_NAME,
                              FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  if (typeLabels) {
    new FXLabel(matrix, FF_Tr("Type"));
    typeCombo =
        new ThemeComboBox(matrix, 20, this, ID_TYPE,
                          FXuint(COMBOBOX_STATIC) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
    // The loop leaves the number of labels in typeCount: three labels give 3 and the valid types 0
    // to 2. toGui checks the stored type against it.
    for (; typeLabels[typeCount]; typeCount++) typeCombo->appendItem(FF_Tr(typeLabels[typeCount]));
    typeCombo->setNumVisible(typeCount);
  }
  auto *box = new FXGroupBox(frame, FF_Tr("Parent Group"),
                             FXuint(GROUPBOX_TITLE_LEFT) | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  parentTree = new FF_GroupTree(box, this, ID_TREE,
                                FXuint(FOLDINGLIST_SINGLESELECT) | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                    FOLDINGLIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  parentTree->appendHeader(FF_Tr("Group Name"), nullptr, nameField->getDefaultWidth());
  // The icons come from the application's theme support. Without it, or when an icon is not found,
  // the tree keeps the icons it has.
  if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) {
    if (FXIcon *open = xapp->getIcon("minifolderopen")) parentTree->setOpenIcon(open);
    if (FXIcon *closed = xapp->getIcon("minifolder")) parentTree->setClosedIcon(closed);
  }
  ffOkCancelRow(frame, this);
}

FXint FF_GroupDialog::getDefaultHeight() { return FF_Dialog::getDefaultHeight() + 100; }

long FF_GroupDialog::onCmdName(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "CMD TextField");
  return 1;
}

int FF_GroupDialog::toGui(const BE_GROUP *group) {
  // Reset first, so that a missing book or a failed read cannot leave the answer of an earlier
  // call standing.
  groupsRead = false;
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    be::GroupTreePtr groups(BE_Group_Tree_new());
    const int rv = BE_Book_ReadGroupTree(book, groupTable, groups.get());
    // A table without groups is a valid answer, not a failure: the tree stays empty, and no
    // selection then truly means no parent.
    if (rv == 0 || rv == VELK_ERROR_NOT_FOUND) {
      groupsRead = true;
      // The group's own id is passed so that it and its descendants are left out; choosing one of
      // them as parent would close a circle.
      if (rv == 0) parentTree->addGroupTree(groups.get(), static_cast<int>(BE_Group_GetId(group)));
    } else {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the groups (%d)", rv);
    }
    parentTree->sortByColumn(0, TRUE);
    parentTree->expandAll();
  }
  // Parent id 0 stands for a group at the top level, for which nothing is selected.
  if (const uint32_t parentId = BE_Group_GetParentId(group)) {
    if (FXFoldingItem *item = parentTree->findGroupItemById(static_cast<int>(parentId))) {
      parentTree->setCurrentItem(item, FALSE);
      parentTree->selectItem(item, FALSE);
    }
  }
  if (typeCombo) {
    const int type = BE_Group_GetType(group);
    // A type outside the combo's entries shows the first one: with three labels 2 stays 2, while 3
    // or -1 becomes 0.
    typeCombo->setCurrentItem(type > 0 && type < typeCount ? type : 0);
  }
  if (const char *name = BE_Group_GetName(group); name && *name) nameField->setText(name);
  return 0;
}

int FF_GroupDialog::checkInput(bool quiet) {
  // simplify() changes the string it is called on, so it works on a copy and the field keeps what
  // was typed. A name of blanks alone counts as empty.
  if (!FXString(nameField->getText()).simplify().empty()) return 0;
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Empty name");
  if (!quiet) FF_ShowInputError(this, nameField, FF_N_("Please enter a name for the group."));
  return VELK_ERROR_INVALID;
}

int FF_GroupDialog::fromGui(BE_GROUP *group) {
  if (typeCombo) BE_Group_SetType(group, typeCombo->getCurrentItem());
  // The same simplification as in checkInput, so both agree on what is empty; "  My   Bank " is
  // stored as "My Bank".
  const FXString name = FXString(nameField->getText()).simplify();
  if (name.empty()) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Empty name");
    return VELK_ERROR_INVALID;
  }
  BE_Group_SetName(group, name.text());
  if (groupsRead) {
    const BE_GROUP *parent = parentTree->getFirstSelectedGroup();
    // With the groups read, an empty selection is the user's choice and moves the group to the top
    // level.
    BE_Group_SetParentId(group, parent ? BE_Group_GetId(parent) : 0);
  }
  return 0;
}

// The one way the static entries of the derived dialogs share; the dialog is theirs and outlives
// the call, so its widgets can still be read after the modal loop.
bool FF_GroupDialog::run(FF_GroupDialog &dialog, BE_GROUP *group) { return ffRunOnRecord(dialog, group); }
