/*
 * Shows the transfers of the open book as a tree with a filter field above and command buttons
 * beside it. reload() reads the records into bookRecords through readStatements(), and rebuild()
 * passes those that match the filter to fillTree(), so a new search needs no reading.
 * deleteSelected() and copyToTable() change the book without touching the tree; they broadcast the
 * table, and tableChanged() then refreshes a page that lists it in reloadTables. Whatever empties
 * or refills the tree ends with updateTransferButtons(), as the buttons depend on the current row.
 */
#include <modules/transfers/fm_transferlistpage.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_statement_fns.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/app.h>
#include <widgora/question.h>

#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <modules/ff_modulesettings.h>
#include <modules/transfers/fm_transfers.h>
#include <views/ff_transfertree.h>

namespace {

// Copies of the selected transfers: a command acts on them after its question, while a
// reload meanwhile frees the tree's records.
be::StatementListPtr copySelectedTransfers(const FF_TransferTree *tree) {
  be::StatementList2Ptr list(BE_Statement_List2_new());
  tree->getSelectedTransfers(list.get(), FF_LIST_COPIES);
  be::StatementListPtr out(BE_Statement_List_new());
  BE_Statement_List2_ForEach(
      list.get(),
      [](BE_STATEMENT *st, void *user) -> BE_STATEMENT * {
        // The tree delivers its selection in the other list type, so each entry is added to a
        // plain list that deleteSelected() can count and walk.
        BE_Statement_List_Add(st, static_cast<BE_STATEMENT_LIST *>(user));
        return nullptr;
      },
      out.get());
  return out;
}

}  // namespace

FF_IMPLEMENT_ABSTRACT_MESSAGES(FM_TransferListPage, FF_ModTabPage, FM_TRANSFERLISTPAGE_MESSAGES);

FM_TransferListPage::FM_TransferListPage(const FXString &name, FF_ModTabBook *book, FXuint opts,
                                         const char *settingsGroup, FXSelector filterId,
                                         std::initializer_list<Column> columns, std::initializer_list<int> reactsTo)
    : FF_ModTabPage(name, book, opts), settingsGroup(settingsGroup), reloadTables(reactsTo) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  auto *filterRow = new FXHorizontalFrame(frame, LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FXLabel(filterRow, FF_Tr("Filter"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y, 0, 0, 0, 0, 2, 2, 2, 2);
  filterField =
      new FXTextField(filterRow, 64, this, filterId, TEXTFIELD_NORMAL | LAYOUT_CENTER_Y, 0, 0, 0, 0, 2, 2, 2, 2);
  auto *body = new FXHorizontalFrame(frame, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  tree =
      new FF_TransferTree(body, this, ID_TREE,
                          FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES | FOLDINGLIST_ROOT_BOXES |
                              FOLDINGLIST_EXTENDEDSELECT | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) {
    if (FXIcon *open = xapp->getIcon("minifolderopen")) tree->setOpenIcon(open);
    if (FXIcon *closed = xapp->getIcon("minifolder")) tree->setClosedIcon(closed);
  }
  for (const Column &c : columns) tree->addColumn(c.type, c.width);
  buttonFrame = new FXVerticalFrame(body, PACK_UNIFORM_WIDTH | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
}

FM_TransferListPage::~FM_TransferListPage() = default;

FXButton *FM_TransferListPage::addButton(const char *text, FXSelector id, bool forTransfers) {
  auto *button =
      new FXButton(buttonFrame, FF_Tr(text), nullptr, this, id, BUTTON_NORMAL | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  // Such a button starts disabled because the tree has no rows yet; updateTransferButtons()
  // switches it from then on.
  if (forTransfers) {
    transferButtons.push_back(button);
    button->disable();
  }
  return button;
}

void FM_TransferListPage::updateTransferButtons() {
  // The current row decides, not the selection. The cast gives null for a group row and also when
  // there is no current row, so both disable the buttons.
  const bool transfer = dynamic_cast<const FF_TransferTreeItem *>(tree->getCurrentItem()) != nullptr;
  for (FXButton *b : transferButtons) {
    if (transfer)
      b->enable();
    else
      b->disable();
  }
}

void FM_TransferListPage::restoreSettings(VELK_DB_NODE *db) { ffRestorePageLayout(tree, db, settingsGroup); }

void FM_TransferListPage::storeSettings(VELK_DB_NODE *db) { ffStorePageLayout(tree, db, settingsGroup); }

void FM_TransferListPage::bookClosing() {
  tree->clearItems();
  bookRecords.reset();  // nothing of the closing book stays searchable
  updateTransferButtons();
}

void FM_TransferListPage::spareEvent() {
  tree->clearItems();
  bookRecords.reset();
  updateTransferButtons();
}

void FM_TransferListPage::tableChanged(int tableType) {
  // Type 0 concerns every page, whatever its list says. With reloadTables holding 3 and 5, a
  // change of table 5 refreshes the page and one of table 4 does not.
  bool concerned = tableType == 0;
  for (int t : reloadTables) concerned = concerned || t == tableType;
  // No book is passed along, so an implementation of bookOpened() must not depend on its argument;
  // reload() takes the book from the application.
  if (concerned) bookOpened(nullptr);
}

FF_App *FM_TransferListPage::getFFApp() const { return dynamic_cast<FF_App *>(getApp()); }

FM_Transfers *FM_TransferListPage::getTransfers() const { return dynamic_cast<FM_Transfers *>(getModule()); }

FXString FM_TransferListPage::searchText() const {
  FXString text = filterField->getText();
  // Trims the ends and reduces inner runs of white space to one blank, so "  rent   may " searches
  // for "rent may". A field with only blanks gives an empty text, which filters nothing out.
  return text.simplify();
}

bool FM_TransferListPage::haveBookAndBanking() const {
  FF_App *app = getFFApp();
  if (app && app->getBook() && app->getBanking()) return true;
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Database not open or Zentavo not available");
  FF_ShowErrorBox(app, const_cast<FM_TransferListPage *>(this), "Banking Error",
                  FF_Tr("Database not open or Zentavo not available"));
  return false;
}

void FM_TransferListPage::reload() {
  // Dropped before reading, so that without a book or after a failed read rebuild() shows an empty
  // tree and not the records of the last successful read.
  bookRecords.reset();
  FF_App *app = getFFApp();
  if (app == nullptr || app->getBook() == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No book");
  } else {
    be::StatementListPtr list(BE_Statement_List_new());
    if (int rv = readStatements(list.get()); rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error reading transfers (%d)", rv);
    else
      bookRecords = std::move(list);
  }
  rebuild();
}

void FM_TransferListPage::rebuild() {
  const FXString text = searchText();
  const BE_GROUP *currentGroup = tree->getCurrentGroup();
  // Ids are remembered instead of pointers, because clearItems() below takes away the rows these
  // records belong to.
  const int groupId = currentGroup ? (int)BE_Group_GetId(currentGroup) : 0;
  const BE_STATEMENT *currentTransfer = tree->getCurrentTransfer();
  const int transferId = currentTransfer ? (int)BE_Statement_GetId(currentTransfer) : 0;
  tree->clearItems();

  if (bookRecords) {
    // The tree holds a reference of each record the search keeps.
    std::vector<BE_STATEMENT *> shown;
    for (BE_STATEMENT *st = BE_Statement_List_First(bookRecords.get()); st; st = BE_Statement_List_Next(st))
      if (text.empty() || BE_Statement_Matches(st, text.text())) {
        // The extra reference lets a record live in the tree and in bookRecords at once. Without
        // it, clearing the tree for the next search would release records the list still holds.
        BE_Statement_Attach(st);
        shown.push_back(st);
      }
    fillTree(shown);
    tree->sort();
    if (expandsOnReload()) tree->expandAll();
  }

  // The lookup is needed although the id is known: the filter may hide the transfer now, or it may
  // have been deleted. The remembered group is tried next, and failing that no row stays current.
  if (transferId != 0 && tree->findTransferItemById(transferId)) {
    tree->deselectAll();
    tree->selectTransfer(transferId, true);
    tree->makeTransferVisible(transferId);
    tree->setCurrentItem(tree->findTransferItemById(transferId), false);
  } else if (groupId != 0 && tree->findGroupItemById(groupId)) {
    tree->selectGroup(groupId, true);
    tree->makeGroupVisible(groupId);
    tree->setCurrentItem(tree->findGroupItemById(groupId), false);
  } else {
    if (transferId != 0 || groupId != 0)
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Item %d (group %d) is gone", transferId, groupId);
    // The list makes its first row current when filled: no command may act on a transfer the
    // user did not choose.
    tree->setCurrentItem(nullptr, false);
  }
  // The calls above set the current row without notifying, so onTreeChanged() does not run for
  // them and the buttons have to be adjusted here.
  updateTransferButtons();
}

long FM_TransferListPage::onTreeChanged(FXObject *, FXSelector, void *) {
  updateTransferButtons();
  return 1;
}

void FM_TransferListPage::refilter() {
  rebuild();
  // Opens the tree whatever expandsOnReload() says, so that matches inside closed groups can be
  // seen.
  tree->expandAll();
}

// Returns 0 also when nothing is selected or the user answers No, so 0 alone does not mean
// something was deleted. In those cases, and after an error, ids is left as the caller passed it.
int FM_TransferListPage::deleteSelected(int tableType, std::vector<uint32_t> *ids) {
  if (!haveBookAndBanking()) return VELK_ERROR_NOT_OPEN;
  // What the user selected when asked, not what the tree shows after the question.
  be::StatementListPtr selected = copySelectedTransfers(tree);
  if (BE_Statement_List_GetCount(selected.get()) == 0) return 0;
  if (FXXQuestion(this, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr("Delete Transfer(s)"),
                  FF_Tr("Are you sure you want to delete the selected transfer(s)?")) != MBOX_CLICKED_YES) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Aborted");
    return 0;
  }
  FF_App *app = getFFApp();
  BE_BOOK *book = app->getBook();
  std::vector<uint32_t> deleted;
  {
    // All deletions share one edit. If the second of three transfers is refused, the edit that
    // also holds the first is aborted, and neither ids nor the broadcast is reached.
    be::EditGuard edit(book, 1);
    int rv = edit.begin();
    if (rv < 0) {
      FF_ShowDatabaseError(app, this, "Could not apply changes to database (%d)", rv);
      return rv;
    }
    for (BE_STATEMENT *st = BE_Statement_List_First(selected.get()); st; st = BE_Statement_List_Next(st)) {
      const uint32_t id = BE_Statement_GetId(st);
      // Only as the user saw it: one another program changed or deleted meanwhile is refused.
      rv = BE_Book_ReplaceStatement(book, tableType, nullptr, st, 0);
      if (rv < 0) {
        edit.abort();
        FF_ShowDatabaseError(app, this, "Could not delete transfer from database (%d)", rv);
        return rv;
      }
      deleted.push_back(id);
    }
    rv = edit.finish();
    if (rv < 0) {
      edit.abort();
      FF_ShowDatabaseError(app, this, "Could not apply changes to database (%d)", rv);
      return rv;
    }
  }
  if (ids) *ids = deleted;
  // Sent after the guard's block has ended, so a page that reloads in answer reads the book with
  // the edit finished.
  if (!deleted.empty()) app->signalTableChanged(tableType);
  return 0;
}

int FM_TransferListPage::copyToTable(const BE_STATEMENT *transfer, int tableType, bool clearIdentity) {
  FF_App *app = getFFApp();
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return VELK_ERROR_NOT_OPEN;
  // The caller's transfer stays unchanged; the identity is removed from a duplicate.
  be::StatementPtr copy(BE_Statement_dup(transfer));
  if (clearIdentity) {
    fmClearTransferIdentity(copy.get());
  } else {
    // Without clearIdentity just these two ids are reset, so the copy is added as a record of its
    // own and keeps its other fields.
    BE_Statement_SetId(copy.get(), 0);
    BE_Statement_SetDbId(copy.get(), 0);
  }
  const int rv = BE_Book_AddStatement(book, tableType, copy.get(), 1);
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error adding transfer (%d)", rv);
    FF_ShowDatabaseError(app, this, "Error adding transfer (%d)", rv);
    return rv;
  }
  // Names the table that received the copy, so the pages listing that table reload; the source
  // table has not changed.
  app->signalTableChanged(tableType);
  return 0;
}
