/*
 * Builds the rows of a two-column form, checks its dates, and fills and reads the tree from which
 * a group is picked. ffFieldGrid makes the matrix; ffGridText, ffGridMemo and ffGridDate each
 * append a label and then its field, so the order of the calls is the order of the rows.
 * ffGroupPicker makes an empty tree, ffFillGroupPicker loads the book's groups into it and
 * ffPickedGroupId reads the choice back. A group id of 0 stands for no group in both directions.
 */
#include <dialogs/vehicles/ff_fieldgrid.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <editors/ff_dateedit.h>
#include <views/ff_grouptree.h>

namespace {
constexpr FXint kFieldgridPad = 4;
constexpr FXint kColumns = 40;
// FXMatrix stretches a column only when each child in it has LAYOUT_FILL_COLUMN, so the labels,
// which lack it, keep their natural width and the fields take the rest.
constexpr FXuint kFieldgridFieldOpts = FXuint(TEXTFIELD_NORMAL) | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN;
}  // namespace

FXMatrix *ffFieldGrid(FXComposite *frame) {
  return new FXMatrix(frame, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, kFieldgridPad, kFieldgridPad,
                      kFieldgridPad, kFieldgridPad, kFieldgridPad, kFieldgridPad);
}

// The matrix places its children in the order they are made, two to a row: the label has to come
// first, and a helper that added one child or three would shift the later rows by a cell.
FXTextField *ffGridText(FXMatrix *grid, const char *labelKey, FXObject *target, FXSelector id) {
  new FXLabel(grid, FF_Tr(labelKey), nullptr, LABEL_NORMAL);
  return new FXTextField(grid, kColumns, target, id, kFieldgridFieldOpts);
}

FXText *ffGridMemo(FXMatrix *grid, const char *labelKey, FXObject *target, FXSelector id) {
  new FXLabel(grid, FF_Tr(labelKey), nullptr, LABEL_NORMAL);
  return ffMemoField(grid, target, id, kColumns);
}

FF_DateEdit *ffGridDate(FXMatrix *grid, const char *labelKey, FXObject *target, FXSelector id) {
  new FXLabel(grid, FF_Tr(labelKey), nullptr, LABEL_NORMAL);
  return new FF_DateEdit(grid, target, id, ffDateTemplate(), kFieldgridFieldOpts);
}

bool ffCheckDateInput(FXWindow *dialog, bool quiet, FF_DateEdit *field) {
  VELK_DATE *raw = nullptr;
  if (field->getDate(&raw)) {
    // Only the fact that the text reads as a date matters here; the holder frees the date on
    // return.
    velk::DatePtr date(raw);
    return true;
  }
  if (!quiet) FF_ShowInputError(dialog, field, FF_N_("Bad date input"));
  return false;
}

void ffShowText(FXTextField *field, const char *text) {
  if (text) field->setText(text);
}

void ffShowMemoText(FXText *field, const char *memo) {
  if (memo) ffShowMemo(field, memo);
}

FF_GroupTree *ffGroupPicker(FXComposite *frame, const char *boxTitleKey, FXObject *target, FXSelector id,
                            FXint columnWidth) {
  auto *box = new FXGroupBox(frame, FF_Tr(boxTitleKey),
                             FXuint(GROUPBOX_TITLE_LEFT) | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *tree = new FF_GroupTree(box, target, id,
                                FXuint(FOLDINGLIST_SINGLESELECT) | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                    FOLDINGLIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  tree->appendHeader(FF_Tr("Group Name"), nullptr, columnWidth);
  if (auto *xapp = dynamic_cast<FXXApp *>(frame->getApp())) {
    if (FXIcon *open = xapp->getIcon("minifolderopen")) tree->setOpenIcon(open);
    if (FXIcon *closed = xapp->getIcon("minifolder")) tree->setClosedIcon(closed);
  }
  return tree;
}

void ffFillGroupPicker(FF_App *app, FF_GroupTree *tree, int groupTable, uint32_t groupId) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return;
  be::GroupTreePtr groups(BE_Group_Tree_new());
  const int rv = BE_Book_ReadGroupTree(book, groupTable, groups.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the groups of the field grid (%d)", rv);
  } else {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Adding %d groups", (int)BE_Group_Tree_GetCount(groups.get()));
    tree->addGroupTree(groups.get(), 0);
  }
  // Sorting and opening follow a failed read too; only a missing app or book returns before them.
  tree->sortByColumn(0, TRUE);
  tree->expandAll();
  if (groupId == 0) return;
  if (FXFoldingItem *item = tree->findGroupItemById((int)groupId)) {
    // FALSE keeps the tree from notifying its target, so preselecting the record's group does not
    // arrive as a choice of the user.
    tree->selectItem(item, FALSE);
    tree->setCurrentItem(item, FALSE);
  }
}

uint32_t ffPickedGroupId(const FF_GroupTree *tree) {
  const BE_GROUP *group = tree->getFirstSelectedGroup();
  if (group == nullptr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No current group");
    return 0;
  }
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Current group: %d", (int)BE_Group_GetId(group));
  return BE_Group_GetId(group);
}
