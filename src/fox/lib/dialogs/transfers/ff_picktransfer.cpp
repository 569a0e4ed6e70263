/*
 * Fills a list with the statements of one book table and returns a copy of the one the user picks.
 * reload moves the statements from the book's list into the tree, and the tree's selection or a
 * double click then decides which one fromGui duplicates. A double click records its statement in
 * chosen and ends the modal loop itself, without going through checkInput. The chosen pointer
 * refers to a statement held by the tree, so it is valid only until the next reload.
 */
#include <dialogs/transfers/ff_picktransfer.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <views/ff_transfertree.h>

static_assert(FF_PickTransfer::ID_TREE == 62, "id of the template picker's tree");

FXDEFMAP(FF_PickTransfer) FF_PickTransferMap[] = {
    FXMAPFUNC(SEL_CHANGED, FF_PickTransfer::ID_TREE, FF_PickTransfer::onTreeChanged),
    FXMAPFUNC(SEL_DOUBLECLICKED, FF_PickTransfer::ID_TREE, FF_PickTransfer::onTreeDoubleClicked),
};

FXIMPLEMENT(FF_PickTransfer, FF_Dialog, FF_PickTransferMap, ARRAYNUMBER(FF_PickTransferMap))

namespace {

// The statement of a tree item, NULL for a group item or no item of the tree's family.
const BE_STATEMENT *statementOf(void *item) {
  // The void pointer is first turned back into the FXFoldingItem it was sent as; only then can
  // dynamic_cast test the real type. A null item passes through both casts and yields NULL.
  auto *t = dynamic_cast<FF_TransferTreeItem *>(static_cast<FXFoldingItem *>(item));
  return t && t->isObjectItem() ? t->getTransfer() : nullptr;
}

}  // namespace

FF_PickTransfer::FF_PickTransfer(FF_App *app, FXWindow *owner, const FXString &title, int tableType, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app), tableType(tableType) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  tree = new FF_TransferTree(
      frame, this, ID_TREE,
      FXuint(FOLDINGLIST_SINGLESELECT) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  tree->addColumn(FF_TransferTree::COLUMN_NAME, 200);
  tree->addColumn(FF_TransferTree::COLUMN_PURPOSE, 200);
  tree->addColumn(FF_TransferTree::COLUMN_AMOUNT, 100);
  acceptButton = ffButtonRow(frame, this, FF_N_("Accept")).ok;
  keepSettings("FF_PickTransfer", FF_FallbackSize(150), tree);
}

FF_PickTransfer::~FF_PickTransfer() = default;

FXint FF_PickTransfer::getDefaultWidth() {
  // The columns are built 200 + 200 + 100 = 500 pixels wide; the scroll bar and 16 pixels for
  // frames and margins come on top.
  const FXint columns = tree->getContentWidth();
  // The list's frame and scroll bar and the frame's margins around it.
  return FXMAX(FF_Dialog::getDefaultWidth(), columns + tree->verticalScrollBar()->getDefaultWidth() + 4 * 4);
}

void FF_PickTransfer::init() {
  // Replaces the constructor's fallback before the base init runs, this time with a width taken
  // from the columns.
  setFallbackSize(FF_FallbackSize(150, getDefaultWidth() + 150));
  FF_Dialog::init();
}

void FF_PickTransfer::reload() {
  tree->clearItems();
  // The old statement went with the cleared items, so keeping the pointer would leave it dangling.
  chosen = nullptr;
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    be::StatementListPtr list(BE_Statement_List_new());
    if (int rv = BE_Book_ReadStatementList(book, tableType, list.get()); rv < 0) {
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Unable to read the transfers to pick from (%d)", rv);
    } else {
      // Each statement is unlinked before the tree gets it. Without that the loop would meet the
      // same first element forever, and the list's holder would free statements the tree still
      // shows.
      while (BE_STATEMENT *st = BE_Statement_List_First(list.get())) {
        BE_Statement_List_Del(st);
        tree->addTransfer(st, TRUE, 0);
      }
    }
  }
  tree->sort();
  tree->expandAll();
  tree->killSelection(false);
}

long FF_PickTransfer::onTreeChanged(FXObject *, FXSelector, void *ptr) {
  // A change to no item leaves the button as it is.
  if (!ptr) return 1;
  if (statementOf(ptr))
    acceptButton->enable();
  else
    acceptButton->disable();
  return 1;
}

long FF_PickTransfer::onTreeDoubleClicked(FXObject *, FXSelector, void *ptr) {
  const BE_STATEMENT *st = statementOf(ptr);
  // A double click on a group item picks nothing and keeps the dialog open.
  if (!st) return 1;
  chosen = st;
  getApp()->stopModal(this, 1);
  hide();
  return 1;
}

int FF_PickTransfer::checkInput(bool) { return tree->getCurrentTransfer() ? 0 : VELK_ERROR_NOT_FOUND; }

int FF_PickTransfer::fromGui(BE_STATEMENT **result) {
  // A double-clicked statement wins over the current one. The result has to be a copy, because the
  // tree and its statements go away with the dialog.
  const BE_STATEMENT *st = chosen ? chosen : tree->getCurrentTransfer();
  if (!st) return VELK_ERROR_NOT_FOUND;
  *result = BE_Statement_dup(st);
  return 0;
}

bool FF_PickTransfer::pickTransfer(FF_App *app, FXWindow *owner, const FXString &title, int tableType,
                                   BE_STATEMENT **result) {
  if (!result) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No result");
    return false;
  }
  FF_PickTransfer dialog(app, ffDialogOwner(owner), title, tableType);
  return ffRunDialog(
      dialog,
      [&] {
        // Reports success even when the read failed, so the user gets an empty list rather than no
        // dialog.
        dialog.reload();
        return 0;
      },
      [&] { return dialog.fromGui(result); });
}
