/*
 * Shows the planned transfers of the book in the tree and lets the user act on the current one.
 * The base page reads the records through readStatements() and has them drawn by fillTree().
 * Creating and executing are left to the FM_Transfers module, while editing is done here, on a
 * copy that is stored against the version shown. Changes end in signalTableChanged(), which is
 * what makes the page read its table again, so the tree itself is not patched by hand.
 */
#include <modules/transfers/fm_transferplannedpage.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_statement.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <modules/ff_popupmenu.h>
#include <modules/transfers/fm_transferrules.h>
#include <modules/transfers/fm_transfers.h>
#include <views/ff_editstore.h>
#include <views/ff_objectview.h>
#include <views/ff_transfertree.h>

FF_IMPLEMENT_MESSAGES(FM_TransferPlannedPage, FM_TransferListPage, FM_TRANSFERPLANNEDPAGE_MESSAGES);

FM_TransferPlannedPage::FM_TransferPlannedPage(const FXString &name, FF_ModTabBook *book, FXuint opts)
    : FM_TransferListPage(name, book, opts, "plannedTransferPage", ID_FILTER,
                          {{FF_TransferTree::COLUMN_DATE, 100},
                           {FF_TransferTree::COLUMN_NAME, 200},
                           {FF_TransferTree::COLUMN_PURPOSE, 200},
                           {FF_TransferTree::COLUMN_AMOUNT, 100}},
                          {BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED}) {
  addButton(FF_N_("New SEPA Transfer"), ID_NEW_SEPA);
  addButton(FF_N_("New Internal Transfer"), ID_NEW_INTERNAL);
  // These two start disabled and follow the tree's current item, since their handlers need a
  // current transfer; the two buttons above work without one.
  editButton = addButton(FF_N_("Edit Transfer"), ID_EDIT, true);
  executeButton = addButton(FF_N_("Execute Transfer"), ID_EXECUTE, true);
}

FM_TransferPlannedPage::~FM_TransferPlannedPage() = default;

int FM_TransferPlannedPage::readStatements(BE_STATEMENT_LIST *list) {
  return BE_Book_ReadStatementList(getFFApp()->getBook(), BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, list);
}

void FM_TransferPlannedPage::fillTree(const std::vector<BE_STATEMENT *> &statements) {
  // Today is taken once for the whole fill, so all rows are coloured against the same day: a
  // transfer due in five days gets mode 1, one due yesterday mode 2.
  velk::DatePtr today(VELK_Date_CurrentDate());
  for (BE_STATEMENT *st : statements) {
    tree->addTransfer(st, TRUE, fmDueColorModeOfDate(BE_Statement_GetDate(st), today.get()));
  }
}

int FM_TransferPlannedPage::createPlannedTransfer(int kind) {
  FM_Transfers *module = getTransfers();
  // A page without a transfers module has nothing to do, which counts as success and not as an
  // error.
  if (module == nullptr) return 0;
  return module->createPlannedTransfer(this, kind) ? 0 : -1;
}

void FM_TransferPlannedPage::editCurrentTransfer() {
  const BE_STATEMENT *current = tree->getCurrentTransfer();
  if (current == nullptr || !haveBookAndBanking()) return;
  FF_App *app = getFFApp();
  const uint32_t flags = BE_Statement_GetFlags(current);
  int kind;
  // The kind picks both the dialog and its title in fmRunTransferDialog(), so it has to be one
  // single job flag; the internal transfer is tested first.
  if (flags & BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER)
    kind = BE_STATEMENT_FLAGS_JOB_INTERNALTRANSFER;
  else if (flags & BE_STATEMENT_FLAGS_JOB_SEPATRANSFER)
    kind = BE_STATEMENT_FLAGS_JOB_SEPATRANSFER;
  else {
    FF_ShowErrorBox(app, this, "Internal Error", FF_Tr("No job-specific statement flags (SNH!)."));
    return;
  }
  // Edited on a copy, stored against the version shown: one another program changed meanwhile
  // is refused in words and the input offered again.
  be::StatementPtr base(BE_Statement_dup(current));
  // The dialog writes into this copy only. The other copy stays as the user first saw it, because
  // BE_Book_ReplaceStatement() needs that state to notice a change made elsewhere.
  be::StatementPtr copy(BE_Statement_dup(current));
  const FM_TransferDialogTitles titles = {nullptr, FF_N_("Edit Internal Bank Transfer"), FF_N_("Edit SEPA Transfer")};
  const long answer = ffEditAndStore(
      app, this, "Error writing transfer (%d)",
      [&] {
        // Only 1 means that the dialog was accepted; 0 (not accepted) and -1 (no dialog for this
        // kind) both leave the book alone.
        return fmRunTransferDialog(app, this, kind, titles, 1, copy.get(), FM_TRANSFER_DIALOG_OPTS_WITH_DATE) == 1;
      },
      [&] {
        return BE_Book_ReplaceStatement(app->getBook(), BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, copy.get(), base.get(),
                                        1);
      });
  // Only this answer skips the signal. After any other one, even if nothing was stored, the table
  // is announced as changed, so that the page shows what the book holds now.
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return;
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED);
}

void FM_TransferPlannedPage::executeCurrentTransfer() {
  const BE_STATEMENT *current = tree->getCurrentTransfer();
  FM_Transfers *module = getTransfers();
  FF_App *app = getFFApp();
  if (current == nullptr || module == nullptr || app == nullptr || app->getBook() == nullptr) return;
  // The copy the module works on outlives a reload of this page's tree.
  be::StatementPtr planned(BE_Statement_dup(current));
  if (!module->executePlannedTransfer(this, planned.get()))
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Planned transfer not executed, it stays");
  // Sent whatever the outcome: the planned transfer may be gone from the book even though false
  // came back, for example when it was stored as sent but could not be queued.
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED);
}

int FM_TransferPlannedPage::deleteSelectedTransfers() {
  return deleteSelected(BE_BOOK_TABLE_TYPE_BANKTRANSFERPLANNED, nullptr);
}

int FM_TransferPlannedPage::copyTransferToTable(const BE_STATEMENT *transfer, int tableType) {
  return copyToTable(transfer, tableType, false);
}

long FM_TransferPlannedPage::onTreeRightBtnPress(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  if (event == nullptr || event->moved) return 0;
  // The entries are offered by the current item, but deleting works on the selection and does
  // nothing when that is empty.
  const bool haveTransfer = tree->getCurrentTransfer() != nullptr;
  ffRunPopup(this, this, event,
             {{"New SEPA Transfer", ID_NEW_SEPA, true},
              {"New Internal Transfer", ID_NEW_INTERNAL, true},
              {nullptr, 0, false},
              {"Edit transfer", ID_EDIT, haveTransfer},
              {"Execute transfer", ID_EXECUTE, haveTransfer},
              {"Delete transfer(s)", ID_DELETE, haveTransfer},
              {nullptr, 0, false},
              {"Save as template", ID_SAVE_TEMPLATE, haveTransfer}});
  return 1;
}

long FM_TransferPlannedPage::onCmdSaveTemplate(FXObject *, FXSelector, void *) {
  if (const BE_STATEMENT *current = tree->getCurrentTransfer())
    copyTransferToTable(current, BE_BOOK_TABLE_TYPE_BANKTRANSFERTEMPLATE);
  // The command counts as handled even without a current transfer; a failed copy has already been
  // shown by copyToTable().
  return 1;
}
