/*
 * Fills a transfer tree from a list of statements and connects it to the shared add, edit and
 * delete frame. The frame gets its texts and switches from a constant description, and its record
 * operations from a rows type handed to the handler macro. The table type chosen at construction
 * decides the editor mode, the due date colours and whether groups are used on loading.
 */
#include "views/ff_transferview.h"

#include <engine/lib/book/be_book_tabletypes.h>
#include <velkano/holders.h>

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct TransferViewRows : FF_OBJECTVIEW_ROWS(FF_TransferTree, BE_STATEMENT_LIST, be::StatementPtr, BE_Statement) {
  // A transfer added by the user goes under its group, whatever the table.
  static void add(Tree *t, BE_STATEMENT *r) { t->addTransfer(r, FALSE, 0); }
  // The cast relies on these rows being used with FF_TransferView only, as the handler macro at
  // the end does.
  static bool edit(FF_ObjectView *v, const FXString &title, BE_STATEMENT *r) {
    return ffDialogs().editTransfer(v->ffApp(), static_cast<FF_TransferView *>(v)->getDialogMode(), v, title, r,
                                    DECOR_ALL);
  }
};

bool editTransferGroup(FF_App *app, FXWindow *owner, const FXString &title, BE_GROUP *g) {
  return ffDialogs().editTransferGroup(app, owner, title, g);
}

constexpr FF_ObjectViewKind kTransferKind = {
    .addObjectText = FF_N_("Add Transfer"),
    .editObjectText = FF_N_("Edit Transfer"),
    .deleteObjectText = FF_N_("Delete Transfer"),
    .modifiedLog = "Modified transfer",
    .groupTable = BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP,
    .newInCurrentGroup = true,
    .notes = FF_NOTE_INSERTED | FF_NOTE_OPENED | FF_NOTE_REPLACED | FF_NOTE_DELETED,
    .removesRow = true,
    .deleteCaption = FF_N_("Delete Transfer"),
    .deleteQuestion = FF_N_("Are you sure you want to delete the selected transfer?"),
    .editGroup = editTransferGroup,
};

}  // namespace

// With today the 10th, a transfer due on the 9th gives -1 and mode 2, the 16th gives 6 and mode 1,
// the 17th gives 7 and mode 0.
int ffTransferDueColorMode(const VELK_DATE *date, const VELK_DATE *today) {
  if (!date || !today) return 0;
  const int days = VELK_Date_Diff(date, today);
  return days <= 2 ? 2 : (days <= 6 ? 1 : 0);
}

FXDEFMAP(FF_TransferView) FF_TransferViewMap[] = {
    FF_OBJECTVIEW_ENTRIES(FF_TransferView, onCmdAddTransfer, onCmdEditTransfer, onCmdDeleteTransfer),
    FF_OBJECTVIEW_GROUP_ENTRIES(FF_TransferView),
};

// FOX passes messages missing from this map on to FXHorizontalFrame, the base named here, so the
// frame's own entries have to stand in the map above.
FXIMPLEMENT(FF_TransferView, FXHorizontalFrame, FF_TransferViewMap, ARRAYNUMBER(FF_TransferViewMap))

FF_TransferView::FF_TransferView(FXComposite *p, int table, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kTransferKind, ffMakeTree<FF_TransferTree>, p, opts, x, y, w, h, kTreeOptions), tableType(table) {}

int FF_TransferView::getDialogMode() const {
  switch (tableType) {
  case BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED: return 1;
  case BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE: return 2;
  default: return 0;
  }
}

void FF_TransferView::setTransfers(const BE_STATEMENT_LIST *list) {
  // When the reload is refused, nothing has been touched yet and endReload must not be called.
  if (!beginReload()) return;
  velk::DatePtr today(VELK_Date_CurrentDate());
  const bool planned = tableType == BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED;
  const bool flat = tableType == BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE;
  // Indexed once before the loop, so that each transfer finds its group item without a search
  // through the tree.
  const FF_GroupItemIndex groups = indexGroupItems();
  for (auto *r = TransferViewRows::first(list); r; r = TransferViewRows::next(r)) {
    const int colorMode = planned ? ffTransferDueColorMode(BE_Statement_GetDate(r), today.get()) : 0;
    // Without a group item the transfer goes through addTransfer, which puts it at the root and
    // logs an unknown group id.
    FXFoldingItem *parent = flat ? nullptr : ffGroupItemOf(groups, BE_Statement_GetGroupId(r));
    if (parent)
      getTransferTree()->addTransferToItem(BE_Statement_dup(r), parent, colorMode);
    else
      getTransferTree()->addTransfer(BE_Statement_dup(r), flat, colorMode);
  }
  sort();
  endReload();
}

FF_OBJECTVIEW_DEFINE_HANDLERS(FF_TransferView, TransferViewRows, onCmdAddTransfer, onCmdEditTransfer,
                              onCmdDeleteTransfer)
