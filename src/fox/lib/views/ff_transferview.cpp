#include "views/ff_transferview.h"

#include <engine/lib/book/be_book_tabletypes.h>
#include <velkano/holders.h>

#include <app/ff_dialogentries.h>
#include "views/ff_objectviewops.h"

namespace {

struct TransferRows
    : FF_RecordRows<BE_STATEMENT, BE_STATEMENT_LIST, be::StatementPtr, BE_Statement_new, BE_Statement_Attach,
                    BE_Statement_dup, BE_Statement_GetId, BE_Statement_GetGroupId, BE_Statement_SetGroupId,
                    BE_Statement_List_First, BE_Statement_List_Next, BE_Statement_List_Add> {
  using Tree = FF_TransferTree;
  using Item = FF_TransferTreeItem;
  static BE_STATEMENT *record(const Item *i) { return i->getTransfer(); }
  // A transfer added by the user goes under its group, whatever the table.
  static void add(Tree *t, BE_STATEMENT *r) { t->addTransfer(r, FALSE, 0); }
  static Item *find(const Tree *t, const BE_STATEMENT *r) { return t->findTransferItemByPtr(r); }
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
    .addTitle = FF_N_("Add Transfer"),
    .editTitle = FF_N_("Edit Transfer"),
    .modifiedLog = "Modified transfer",
    .groupTable = BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP,
    .addGroupTitle = FF_N_("Add Transfer Group"),
    .editGroupTitle = FF_N_("Edit Transfer Group"),
    .groupWriteFailedLog = "Unable to write group (%d)",
    .newInCurrentGroup = true,
    .notes = FF_NOTE_INSERTED | FF_NOTE_OPENED | FF_NOTE_REPLACED | FF_NOTE_DELETED,
    .removesRow = true,
    .deleteCaption = FF_N_("Delete Transfer"),
    .deleteQuestion = FF_N_("Are you sure you want to delete the selected transfer?"),
    .editGroup = editTransferGroup,
};

FF_GroupTree *makeTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts) {
  return new FF_TransferTree(p, tgt, sel, opts);
}

}  // namespace

int ffTransferDueColorMode(const VELK_DATE *date, const VELK_DATE *today) {
  if (!date || !today) return 0;
  const int days = VELK_Date_Diff(date, today);
  return days <= 2 ? 2 : (days <= 6 ? 1 : 0);
}

FXDEFMAP(FF_TransferView) FF_TransferViewMap[] = {
    FF_OBJECTVIEW_OBJECT_ENTRIES(FF_TransferView, onCmdAddTransfer, onCmdEditTransfer, onCmdDeleteTransfer),
    FF_OBJECTVIEW_GROUP_ENTRIES(FF_TransferView),
    FXMAPFUNC(SEL_CHANGED, FF_OBJECTVIEW_ID_TREE, FF_TransferView::onChgTree),
};

FXIMPLEMENT(FF_TransferView, FXHorizontalFrame, FF_TransferViewMap, ARRAYNUMBER(FF_TransferViewMap))

FF_TransferView::FF_TransferView(FXComposite *p, int table, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kTransferKind, makeTree, p, opts, x, y, w, h, kTreeOptions), tableType(table) {}

int FF_TransferView::getDialogMode() const {
  switch (tableType) {
  case BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED: return 1;
  case BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE: return 2;
  default: return 0;
  }
}

void FF_TransferView::setTransfers(const BE_STATEMENT_LIST *list) {
  if (!beginReload()) return;
  velk::DatePtr today(VELK_Date_CurrentDate());
  const bool planned = tableType == BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED;
  const bool flat = tableType == BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE;
  const FF_GroupItemIndex groups = indexGroupItems();
  for (auto *r = TransferRows::first(list); r; r = TransferRows::next(r)) {
    const int colorMode = planned ? ffTransferDueColorMode(BE_Statement_GetDate(r), today.get()) : 0;
    FXFoldingItem *parent = flat ? nullptr : ffGroupItemOf(groups, BE_Statement_GetGroupId(r));
    if (parent)
      getTransferTree()->addTransferToItem(BE_Statement_dup(r), parent, colorMode);
    else
      getTransferTree()->addTransfer(BE_Statement_dup(r), flat, colorMode);
  }
  sort();
  endReload();
}

void FF_TransferView::getTransfers(BE_STATEMENT_LIST *list) const { ffGetObjects<TransferRows>(this, list); }

FF_TransferTree *FF_TransferView::getTransferTree() const { return ffViewTree<TransferRows>(this); }

long FF_TransferView::onCmdAddTransfer(FXObject *, FXSelector, void *) { return ffAddObject<TransferRows>(this); }

long FF_TransferView::onCmdEditTransfer(FXObject *, FXSelector, void *) { return ffEditObject<TransferRows>(this); }

long FF_TransferView::onCmdDeleteTransfer(FXObject *, FXSelector, void *) { return ffDeleteObject<TransferRows>(this); }
