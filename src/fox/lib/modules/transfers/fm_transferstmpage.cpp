/*
 * Fills the tree with one group per month and carries out the page's commands on the book. Rows
 * arrive through readStatements and are placed by fillTree, which gets its month groups from
 * getMonthGroupItem. Popup entries and buttons send message ids to the page. Creating, repeating
 * and planning go on to the FM_Transfers module, while deleting, status changes and reconciling
 * work on the book table here. These last three signal a change to the application and do not edit
 * the tree's rows themselves.
 */
#include <modules/transfers/fm_transferstmpage.h>

#include <unordered_map>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_reconcile.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/popup.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_menucommand.h>
#include <app/ff_tr.h>
#include <flows/ff_outbox.h>
#include <modules/transfers/fm_transferrules.h>
#include <modules/transfers/fm_transfers.h>
#include <views/ff_transfertree.h>

namespace {

// The status each "Change Status" entry sets, in menu order.
struct StatusEntry {
  FXSelector id;
  const char *label;
  // Serves both ways: the popup compares it with the current transfer's status for the check mark,
  // and onCmdStatus writes it.
  int status;
};
// The ids must stay within ID_STATUS_ACCEPTED to ID_STATUS_RECONCILED, because the message table
// routes just that range to onCmdStatus. The last entry sets the manual variant of the reconciled
// status, so its check mark appears for that variant alone.
const StatusEntry kStatusEntries[] = {
    {FM_TransferStmPage::ID_STATUS_ACCEPTED, FF_N_("Accepted"), BE_Statement_Status_Accepted},
    {FM_TransferStmPage::ID_STATUS_REJECTED, FF_N_("Rejected"), BE_Statement_Status_Rejected},
    {FM_TransferStmPage::ID_STATUS_ABORTED, FF_N_("Aborted"), BE_Statement_Status_Aborted},
    {FM_TransferStmPage::ID_STATUS_REVOKED, FF_N_("Revoked"), BE_Statement_Status_Revoked},
    {FM_TransferStmPage::ID_STATUS_PENDING, FF_N_("Pending"), BE_Statement_Status_Pending},
    {FM_TransferStmPage::ID_STATUS_RECONCILED, FF_N_("Reconciled"), BE_Statement_Status_ManuallyReconciled},
};

}  // namespace

FF_IMPLEMENT_MESSAGES(FM_TransferStmPage, FM_TransferListPage, FM_TRANSFERSTMPAGE_MESSAGES);

// ID_FILTER goes to the base page; its SEL_CHANGED message is routed to refilter by the message
// table.
FM_TransferStmPage::FM_TransferStmPage(const FXString &name, FF_ModTabBook *book, FXuint opts)
    : FM_TransferListPage(name, book, opts, "transferPage", ID_FILTER,
                          // Date and Type wider than their usual 100: dates sit indented under
                          // their month, and "Internal Transfer" needs the room.
                          {{FF_TransferTree::COLUMN_DATE, 130},
                           {FF_TransferTree::COLUMN_NAME, 200},
                           {FF_TransferTree::COLUMN_PURPOSE, 200},
                           {FF_TransferTree::COLUMN_TYPE, 130},
                           {FF_TransferTree::COLUMN_AMOUNT, 100},
                           {FF_TransferTree::COLUMN_STATUS, 100},
                           {FF_TransferTree::COLUMN_ID, 100}},
                          {BE_BOOK_TABLE_TYPE_BANKTRANSFER, BE_BOOK_TABLE_TYPE_BANKTRANSFERGROUP}) {
  addButton(FF_N_("New SEPA Transfer"), ID_NEW_SEPA);
  addButton(FF_N_("New Internal Transfer"), ID_NEW_INTERNAL);
  repeatButton = addButton(FF_N_("Repeat Transfer"), ID_REPEAT, true);
  addButton(FF_N_("Copy As Planned Transfer"), ID_COPY_AS_PLANNED);
}

FM_TransferStmPage::~FM_TransferStmPage() = default;

int FM_TransferStmPage::readStatements(BE_STATEMENT_LIST *list) {
  return BE_Book_ReadStatementList(getFFApp()->getBook(), BE_BOOK_TABLE_TYPE_BANKTRANSFER, list);
}

void FM_TransferStmPage::fillTree(const std::vector<BE_STATEMENT *> &statements) {
  // Month items by id: a search of the tree for each transfer would walk it once per row.
  std::unordered_map<int, FF_GroupTreeItem *> months;
  for (BE_STATEMENT *st : statements) {
    const VELK_DATE *date = BE_Statement_GetDate(st);
    FF_GroupTreeItem *month = nullptr;
    // Id 0 means the transfer has no usable date; month then stays null and the row goes to the
    // root.
    if (const int id = fmMonthGroupId(date); id != 0) {
      // try_emplace adds a null placeholder only for an id not met before, so the tree is searched
      // once per month. Two transfers with year 2024 and month value 5 share id 2024 * 256 + 5 =
      // 518149: the first fetches or makes the group, the second takes it from the map.
      auto [known, added] = months.try_emplace(id, nullptr);
      if (added) known->second = getMonthGroupItem(date, true);
      month = known->second;
    }
    if (month)
      tree->addTransferToItem(st, month, 0);
    else
      tree->addTransfer(st, TRUE, 0);  // no date: at the root
  }
}

// Looks for an existing group first, so repeated calls for one month give the same item and add no
// second group.
FF_GroupTreeItem *FM_TransferStmPage::getMonthGroupItem(const VELK_DATE *date, bool create) {
  const int id = fmMonthGroupId(date);
  if (id == 0) return nullptr;
  if (FF_GroupTreeItem *item = tree->findGroupItemById(id)) return item;
  if (!create) return nullptr;
  BE_GROUP *group = BE_Group_new();
  BE_Group_SetId(group, (uint32_t)id);
  BE_Group_SetName(group, fmMonthGroupName(VELK_Date_GetYear(date), VELK_Date_GetMonth(date)).text());
  tree->addGroup(group);
  // The new item is found by the id set above, which is why the id has to be in the group before
  // addGroup.
  return tree->findGroupItemById(id);
}

int FM_TransferStmPage::createTransfer(int kind) {
  if (FM_Transfers *module = getTransfers()) module->createTransfer(this, kind);
  return 0;
}

int FM_TransferStmPage::copyTransferToTable(const BE_STATEMENT *transfer, int tableType) {
  return copyToTable(transfer, tableType, true);
}

int FM_TransferStmPage::deleteSelectedTransfers() {
  std::vector<uint32_t> deleted;
  const int rv = deleteSelected(BE_BOOK_TABLE_TYPE_BANKTRANSFER, &deleted);
  // A negative code and an empty deletion both end here, before the outbox is touched.
  if (rv < 0 || deleted.empty()) return rv;
  // A job still waiting in the outbox must not send a transfer the user deleted.
  FF_App *app = getFFApp();
  bool aborted = false;
  // The call stands left of || so that it runs for each id. The other way round, the first aborted
  // job would short-circuit the rest and leave their jobs waiting.
  for (uint32_t id : deleted) aborted = ffAbortWaitingJobsOfTransfer(app, id) || aborted;
  if (aborted) app->signalOutboxChanged();
  return 0;
}

// Collects the ids of the selected rows, then rereads, changes and writes each record inside a
// single edit. The first failure aborts that edit and returns its code without signalling a table
// change.
int FM_TransferStmPage::setStatusOfSelected(int status) {
  if (!haveBookAndBanking()) return VELK_ERROR_NOT_OPEN;
  std::vector<uint32_t> ids;
  for (FXFoldingItem *i = tree->getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    // The walk also meets month groups; the cast filters them out, since only transfer items carry
    // a record.
    auto *item = dynamic_cast<FF_TransferTreeItem *>(i);
    if (item && item->isSelected() && item->getTransfer()) ids.push_back(BE_Statement_GetId(item->getTransfer()));
  }
  if (ids.empty()) return 0;
  FF_App *app = getFFApp();
  BE_BOOK *book = app->getBook();
  {
    // The enclosing braces end the guard's life before the table change is signalled below.
    be::EditGuard edit(book, 1);
    int rv = edit.begin();
    if (rv < 0) {
      FF_ShowDatabaseError(app, this, "Could not apply changes to database (%d)", rv);
      return rv;
    }
    for (uint32_t id : ids) {
      BE_STATEMENT *read = nullptr;
      // The record is read afresh so that writing it back changes the status on the book's present
      // data, not on the copy the tree holds.
      rv = BE_Book_ReadStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, id, &read);
      be::StatementPtr record(read);
      // A read that succeeds without giving a record counts as a failure, so the loop never goes
      // on with a null record.
      if (rv >= 0 && !record) rv = VELK_ERROR_NOT_FOUND;
      if (rv < 0) {
        // The edit is given up before the error box appears, so it is not held open while the box
        // is showing.
        edit.abort();
        FF_ShowDatabaseError(app, this, "Could not read transfer from database (%d)", rv);
        return rv;
      }
      BE_Statement_SetStatus(record.get(), status);
      rv = BE_Book_WriteStatement(book, BE_BOOK_TABLE_TYPE_BANKTRANSFER, record.get(), 0);
      if (rv < 0) {
        edit.abort();
        FF_ShowDatabaseError(app, this, "Could not write transfer to database (%d)", rv);
        return rv;
      }
    }
    rv = edit.finish();
    if (rv < 0) {
      edit.abort();
      FF_ShowDatabaseError(app, this, "Could not apply changes to database (%d)", rv);
      return rv;
    }
  }
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  return 0;
}

// Returns the engine's negative code, or 0 for any other result. The table change is signalled
// after a failed run as well.
int FM_TransferStmPage::reconcile() {
  FF_App *app = getFFApp();
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return VELK_ERROR_NOT_OPEN;
  const int rv = BE_ReconTransfers_ReconTransfers(book, 1);
  if (rv < 0) FF_ShowDatabaseError(app, this, "Error automatically reconciling transfers (%d)", rv);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  return rv < 0 ? rv : 0;
}

long FM_TransferStmPage::onTreeRightBtnRelease(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  if (event == nullptr || event->moved) return 1;
  const BE_STATEMENT *current = tree->getCurrentTransfer();
  // -1 stands for no current transfer.
  const int status = current ? BE_Statement_GetStatus(current) : -1;
  FXMenuPane pane(this);
  FXMenuPane statusPane(this);
  auto entry = [&](FXComposite *p, const char *text, FXSelector id, bool needsTransfer) {
    ffMenuCommand(p, text, this, id, !needsTransfer || current != nullptr);
  };
  entry(&pane, "New SEPA Transfer", ID_NEW_SEPA, false);
  entry(&pane, "New Internal Transfer", ID_NEW_INTERNAL, false);
  ffMenuSeparator(&pane);
  entry(&pane, "Repeat transfer", ID_REPEAT, true);
  entry(&pane, "Copy As Planned Transfer", ID_COPY_AS_PLANNED, true);
  // The check mark reflects the current transfer, whereas choosing an entry sets the status of all
  // selected ones.
  for (const StatusEntry &s : kStatusEntries) ffMenuCheck(&statusPane, s.label, this, s.id, status == s.status);
  auto *cascade = ffMenuCascade(&pane, "Change Status", &statusPane);
  if (current == nullptr) cascade->disable();
  entry(&pane, "Delete transfer(s)", ID_DELETE, true);
  ffMenuSeparator(&pane);
  entry(&pane, "Save as template", ID_SAVE_TEMPLATE, true);
  ffMenuSeparator(&pane);
  entry(&pane, "Automatically reconcile", ID_RECONCILE, false);
  ffMenuSeparator(&pane);
  // The entry targets the pane itself, so it closes the menu without sending the page a command.
  ffMenuCommand(&pane, "Back", &pane, FXWindow::ID_UNPOST);
  // Both panes are locals and die when the handler returns, so the popup has to run to its end
  // inside this call.
  FXXRunPopup(&pane, event->root_x, event->root_y);
  return 1;
}

long FM_TransferStmPage::onCmdRepeat(FXObject *, FXSelector, void *) {
  const BE_STATEMENT *current = tree->getCurrentTransfer();
  FM_Transfers *module = getTransfers();
  if (current && module) {
    const bool done = module->repeatTransfer(this, current);
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Repeat transfer: %s", done ? "done" : "not done");
  }
  return 1;
}

long FM_TransferStmPage::onCmdSaveTemplate(FXObject *, FXSelector, void *) {
  if (const BE_STATEMENT *current = tree->getCurrentTransfer())
    copyTransferToTable(current, BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
  return 1;
}

// FXSELID strips the message type from the selector, leaving the id to look up: 65 is
// ID_STATUS_ABORTED and gives BE_Statement_Status_Aborted.
long FM_TransferStmPage::onCmdStatus(FXObject *, FXSelector sel, void *) {
  for (const StatusEntry &s : kStatusEntries)
    if (s.id == FXSELID(sel)) setStatusOfSelected(s.status);
  return 1;
}

long FM_TransferStmPage::onCmdCopyAsPlanned(FXObject *, FXSelector, void *) {
  const BE_STATEMENT *current = tree->getCurrentTransfer();
  FM_Transfers *module = getTransfers();
  if (current && module) module->createPlannedTransferFromTransfer(this, current);
  return 1;
}
