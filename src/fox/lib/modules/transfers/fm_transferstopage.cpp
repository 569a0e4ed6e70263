/*
 * Lists the standing orders under their bank accounts and turns the user's commands into banking
 * jobs. readStatements has to run before fillTree, which takes the group names from the account
 * list it leaves in bankAccounts. Creating and modifying pass through request, which shows the
 * dialog, and then sendRequest, which checks the accounts and queues the job; deleting goes
 * straight to sendRequest. The constant request tables hold the dialogs, titles, commands and
 * texts, picked by whether the order is a SEPA order.
 */
#include <modules/transfers/fm_transferstopage.h>

#include <unordered_map>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_export.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <flows/ff_outbox.h>
#include <modules/ff_popupmenu.h>
#include <modules/transfers/fm_transferrules.h>
#include <views/ff_transfertree.h>

FF_IMPLEMENT_MESSAGES(FM_TransferStoPage, FM_TransferListPage, FM_TRANSFERSTOPAGE_MESSAGES);

FM_TransferStoPage::FM_TransferStoPage(const FXString &name, FF_ModTabBook *book, FXuint opts)
    : FM_TransferListPage(name, book, opts, "stoPage", ID_FILTER,
                          // Period wider than its usual 100, so that "Every 1 month(s) on 15" shows uncut.
                          {{FF_TransferTree::COLUMN_NAME, 200},
                           {FF_TransferTree::COLUMN_PURPOSE, 200},
                           {FF_TransferTree::COLUMN_AMOUNT, 100},
                           {FF_TransferTree::COLUMN_PERIOD, 170},
                           {FF_TransferTree::COLUMN_LAST_UPDATE, 100}},
                          {BE_BOOK_TABLE_TYPE_BANKTRANSFER, BE_BOOK_TABLE_TYPE_STORECURRENCE}) {
  addButton(FF_N_("FM_TransferStoPage|Create Order"), ID_CREATE);
  modifyButton = addButton(FF_N_("FM_TransferStoPage|Modify Order"), ID_MODIFY, true);
  deleteButton = addButton(FF_N_("FM_TransferStoPage|Delete Order"), ID_DELETE, true);
}

FM_TransferStoPage::~FM_TransferStoPage() = default;

int FM_TransferStoPage::readStatements(BE_STATEMENT_LIST *list) {
  BE_BOOK *book = getFFApp()->getBook();
  // A new list replaces the one from the previous read, so the groups match the accounts as they
  // are now.
  bankAccounts.reset(BE_BankAccount_List_new());
  int rv = BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccounts.get());
  if (rv < 0) return rv;
  rv = BE_Book_ReadStatementList(book, BE_BOOK_TABLE_TYPE_STANDINGORDER, list);
  if (rv < 0) return rv;
  rv = BE_Book_ReadBankStandingOrderListSubObjects(book, list);
  // Missing recurrences are only logged: the orders themselves were read, so the page still shows
  // them.
  if (rv < 0) VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error reading recurrences of standing orders (%d)", rv);
  return 0;
}

void FM_TransferStoPage::fillTree(const std::vector<BE_STATEMENT *> &statements) {
  // Bank account items by id: a search of the tree for each order would walk it once per row.
  std::unordered_map<uint32_t, FF_GroupTreeItem *> groups;
  for (BE_STATEMENT *st : statements) {
    const uint32_t bankAccountId = BE_Statement_GetBankAccountId(st);
    auto known = groups.find(bankAccountId);
    FF_GroupTreeItem *group = known != groups.end() ? known->second : nullptr;
    // Entered once per account id. Id 0 means no account and skips the search, leaving the order
    // at the root.
    if (known == groups.end() && bankAccountId != 0) {
      for (BE_BANKACCOUNT *ba = BE_BankAccount_List_First(bankAccounts.get()); ba; ba = BE_BankAccount_List_Next(ba)) {
        if (BE_BankAccount_GetId(ba) != bankAccountId) continue;
        BE_GROUP *g = BE_Group_new();
        BE_Group_SetId(g, bankAccountId);
        BE_Group_SetName(g, fmBankAccountGroupName(ba).text());
        group = new FF_GroupTreeItem(g, tree->getOpenIcon(), tree->getClosedIcon(), nullptr);
        // A null parent puts the account group at the top level of the tree.
        tree->appendItem(nullptr, group);
        break;
      }
      // The id is remembered even when no account matched. With ten orders of an account the book
      // lacks, the list is scanned for the first, and the other nine find the stored null and go
      // to the root.
      groups.emplace(bankAccountId, group);
    }
    // Orders without bank account, or of one the book does not have, stay at the root: this
    // page's group items are bank accounts, never transfer groups.
    if (group)
      tree->addTransferToItem(st, group, 0);
    else
      tree->addTransfer(st, TRUE, 0);
  }
}

void FM_TransferStoPage::bookClosing() {
  FM_TransferListPage::bookClosing();
  // From here until the next readStatements there is no account list, so fillTree must not run in
  // between.
  bankAccounts.reset();
}

// Needs an open book and banking, which the callers ensure through bankingApp. Each check comes
// before the job is queued, so a failure leaves the outbox as it was, and each failure shows its
// own box. The order is only read.
int FM_TransferStoPage::sendRequest(const BE_STATEMENT *order, int command, const char *notOfferedText,
                                    const char *confirmation) {
  FF_App *app = getFFApp();
  BE_BOOK *book = app->getBook();
  const uint32_t bankAccountId = BE_Statement_GetBankAccountId(order);
  BE_BANKACCOUNT *read = nullptr;
  int rv = BE_Book_ReadBankAccount(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, bankAccountId, &read);
  // The holder takes the record before the result is checked, so it is released on the error path
  // too.
  be::BankAccountPtr bankAccount(read);
  if (rv < 0 || !bankAccount) {
    FF_ShowDatabaseError(app, this, FF_N_("Error reading bank account %lu from database (%d)"),
                         (unsigned long)bankAccountId, rv < 0 ? rv : VELK_ERROR_NOT_FOUND);
    return VELK_ERROR_NOT_FOUND;
  }
  // The book's account id and the banking library's account id are separate numbers; this one
  // links them, and it is all that is needed from the bank account.
  const uint32_t bankingId = BE_BankAccount_GetBankingId(bankAccount.get());
  bankAccount.reset();
  ZV_ACCOUNTSPEC *spec = nullptr;
  rv = ZV_Banking_GetAccountSpecByUniqueId(app->getBanking(), bankingId, &spec);
  zv::AccountSpecPtr account(spec);
  if (rv < 0 || !account) {
    FF_ShowErrorBox(app, this, "Banking Error",
                    FXStringFormat(FF_Tr("Zentavo account %lu not found"), (unsigned long)bankingId));
    return rv < 0 ? rv : VELK_ERROR_NOT_FOUND;
  }
  // No limits for the command means that the account does not offer this job, so the request stops
  // before a transaction is built.
  if (ZV_AccountSpec_GetTransactionLimitsForCommand(account.get(), command) == nullptr) {
    FF_ShowErrorBox(app, this, "Banking Error", FXStringFormat(FF_Tr(notOfferedText), rv));
    return VELK_ERROR_NOT_SUPPORTED;
  }
  zv::TransactionPtr job(ZV_Transaction_new());
  rv = BE_StatementExport_StatementToTransaction(order, job.get());
  if (rv < 0) {
    FF_ShowErrorBox(app, this, "Banking Error", ffStepErrorText("Unable to create a banking transaction (%d)", rv));
    return rv;
  }
  // Command and account are set after the export, so these values stand whatever the export put
  // into the job.
  ZV_Transaction_SetCommand(job.get(), command);
  ZV_Transaction_SetUniqueAccountId(job.get(), bankingId);
  // release gives the job away to the outbox call; it must not be used through the holder
  // afterwards.
  ffEnqueueTransaction(app, job.release());
  app->signalOutboxChanged();
  FF_ShowInformation(app, this, "Online Banking", FF_Tr(confirmation));
  return 0;
}

// Callers turn the null result into VELK_ERROR_USER_ABORTED, which the create and modify handlers
// do not log, so the line logged here is the one trace of a missing book or banking.
FF_App *FM_TransferStoPage::bankingApp() const {
  FF_App *app = getFFApp();
  if (app == nullptr || app->getBook() == nullptr || app->getBanking() == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No book or no banking");
    return nullptr;
  }
  return app;
}

// A request on a standing order in its domestic [0] and SEPA [1] form: request edits the
// order in the dialog edit (none for deleting) under the title, then sends the job command.
struct FM_StandingOrderRequest {
  // Pointers to members of FF_DialogEntries, so the dialog is looked up in ffDialogs() at the
  // moment of the call.
  FF_EditTransferEntry FF_DialogEntries::*edit[2];
  const char *title[2];
  int command[2];
  // Format texts with one %d, filled in by sendRequest.
  const char *notOfferedText[2];
  const char *confirmation;
};

namespace {
// In this and the following tables the domestic form must come first, since a bool picks the slot:
// false is 0, true is 1.
const FM_StandingOrderRequest createRequest = {
    {&FF_DialogEntries::editNewStandingOrder, &FF_DialogEntries::editNewSepaStandingOrder},
    {FF_N_("Create Standing Order"), FF_N_("Create SEPA Standing Order")},
    {ZV_Transaction_CommandCreateStandingOrder, ZV_Transaction_CommandSepaCreateStandingOrder},
    {FF_N_("Create Standing Order job is not available (%d)"),
     FF_N_("Create SEPA Standing Order job is not available (%d)")},
    FF_N_("A creation request for a standing order has been added to the outbox.")};
const FM_StandingOrderRequest modifyRequest = {
    {&FF_DialogEntries::editStandingOrder, &FF_DialogEntries::editSepaStandingOrder},
    {FF_N_("Modify Standing Order"), FF_N_("Modify SEPA Standing Order")},
    {ZV_Transaction_CommandModifyStandingOrder, ZV_Transaction_CommandSepaModifyStandingOrder},
    {FF_N_("Modify Standing Order job is not available (%d)"),
     FF_N_("Modify SEPA Standing Order job is not available (%d)")},
    FF_N_("A modification request for a standing order has been added to the outbox.")};
// Has neither dialog nor title, so it must not be passed to request, which would call through the
// null pointer. deleteStandingOrder takes its command and texts from here directly.
const FM_StandingOrderRequest deleteRequest = {
    {nullptr, nullptr},
    {nullptr, nullptr},
    {ZV_Transaction_CommandDeleteStandingOrder, ZV_Transaction_CommandSepaDeleteStandingOrder},
    {FF_N_("Delete Standing Order job is not available (%d)"),
     FF_N_("Delete SEPA Standing Order job is not available (%d)")},
    FF_N_("A request for deleting a standing order has been added to the outbox.")};
}  // namespace

// With sepa true and createRequest, this opens editNewSepaStandingOrder under "Create SEPA
// Standing Order" and then sends the SEPA creation command. The dialog edits order in place, so
// sendRequest exports what the user entered.
int FM_TransferStoPage::request(FF_App *app, BE_STATEMENT *order, const FM_StandingOrderRequest &r, bool sepa) {
  if (!(ffDialogs().*r.edit[sepa])(app, 0, this, FF_Tr(r.title[sepa]), order, DECOR_ALL)) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "User aborted");
    return VELK_ERROR_USER_ABORTED;
  }
  return sendRequest(order, r.command[sepa], r.notOfferedText[sepa], r.confirmation);
}

int FM_TransferStoPage::createStandingOrder() {
  FF_App *app = bankingApp();
  if (app == nullptr) return VELK_ERROR_USER_ABORTED;
  be::StatementPtr order(BE_Statement_new());
  // newOrdersAreSepa uses the book and the banking handle without checking them, so it may only be
  // called after bankingApp has succeeded.
  return request(app, order.get(), createRequest, newOrdersAreSepa());
}

// Looks through the accounts for the two creation jobs and notes whether each is offered anywhere.
// If the account list cannot be read, the answer is SEPA.
bool FM_TransferStoPage::newOrdersAreSepa() const {
  FF_App *app = getFFApp();
  be::BankAccountListPtr accounts(BE_BankAccount_List_new());
  if (BE_Book_ReadBankAccountList(app->getBook(), BE_BOOK_TABLE_TYPE_BANKACCOUNT, accounts.get()) < 0) return true;
  bool sepaOffered = false, domesticOffered = false;
  for (const BE_BANKACCOUNT *ba = BE_BankAccount_List_First(accounts.get()); ba; ba = BE_BankAccount_List_Next(ba)) {
    // Accounts without a banking id or marked inactive have no say in the choice.
    if (BE_BankAccount_GetBankingId(ba) == 0 || (BE_BankAccount_GetFlags(ba) & BE_BANKACCOUNT_FLAGS_INACTIVE)) continue;
    ZV_ACCOUNTSPEC *raw = nullptr;
    if (ZV_Banking_GetAccountSpecByUniqueId(app->getBanking(), BE_BankAccount_GetBankingId(ba), &raw) < 0) continue;
    zv::AccountSpecPtr spec(raw);
    auto offers = [&](int command) {
      return ZV_AccountSpec_GetTransactionLimitsForCommand(spec.get(), command) != nullptr;
    };
    // Once one account offers a job the flag stays set, and || skips further lookups for it.
    sepaOffered = sepaOffered || offers(ZV_Transaction_CommandSepaCreateStandingOrder);
    domesticOffered = domesticOffered || offers(ZV_Transaction_CommandCreateStandingOrder);
  }
  // False only for domestic without SEPA. If one account offers only the domestic job and another
  // the SEPA one, the result is true; if no account offers either, it is true as well.
  return sepaOffered || !domesticOffered;
}

// An empty text counts as missing. An order with both IBAN and account number is SEPA, one with
// only an account number is domestic, and one with neither is SEPA.
bool FM_TransferStoPage::isSepaOrder(const BE_STATEMENT *order) {
  const char *iban = BE_Statement_GetRemoteIban(order);
  const char *accountNumber = BE_Statement_GetRemoteAccountNumber(order);
  return (iban && *iban) || !(accountNumber && *accountNumber);
}

int FM_TransferStoPage::modifyStandingOrder(const BE_STATEMENT *order) {
  FF_App *app = bankingApp();
  if (app == nullptr) return VELK_ERROR_USER_ABORTED;
  // The dialog works on a copy, so the record shown in the tree keeps its values whether the user
  // accepts or cancels.
  be::StatementPtr copy(BE_Statement_dup(order));
  // The form is decided from the order as stored, before the dialog runs; what the user types
  // cannot switch between domestic and SEPA commands.
  return request(app, copy.get(), modifyRequest, isSepaOrder(order));
}

// Sends the order unchanged, with no dialog and so no copy.
int FM_TransferStoPage::deleteStandingOrder(const BE_STATEMENT *order) {
  FF_App *app = bankingApp();
  if (app == nullptr) return VELK_ERROR_USER_ABORTED;
  const bool sepa = isSepaOrder(order);
  return sendRequest(order, deleteRequest.command[sepa], deleteRequest.notOfferedText[sepa],
                     deleteRequest.confirmation);
}

long FM_TransferStoPage::onTreeRightBtnPress(FXObject *, FXSelector, void *ptr) {
  auto *event = static_cast<FXEvent *>(ptr);
  // A press that counts as moved is reported as not handled (0).
  if (event == nullptr || event->moved) return 0;
  // Without a current order, modifying and deleting are disabled; creating is always possible.
  const bool haveOrder = tree->getCurrentTransfer() != nullptr;
  ffRunPopup(this, this, event,
             {{nullptr, 0, false},
              {"Create standing order", ID_CREATE, true},
              {nullptr, 0, false},
              {"Modify standing order", ID_MODIFY, haveOrder},
              {"Delete standing order", ID_DELETE, haveOrder}});
  return 1;
}

long FM_TransferStoPage::onCmdCreate(FXObject *, FXSelector, void *) {
  const int rv = createStandingOrder();
  // A cancelled dialog is the user's choice, no failure.
  if (rv < 0 && rv != VELK_ERROR_USER_ABORTED)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to create the standing order (%d)", rv);
  return 1;
}

long FM_TransferStoPage::onCmdModify(FXObject *, FXSelector, void *) {
  if (const BE_STATEMENT *order = tree->getCurrentTransfer()) {
    const int rv = modifyStandingOrder(order);
    // A cancelled dialog is the user's choice, no failure.
    if (rv < 0 && rv != VELK_ERROR_USER_ABORTED)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to change the standing order (%d)", rv);
  }
  return 1;
}

long FM_TransferStoPage::onCmdDelete(FXObject *, FXSelector, void *) {
  // The result can be dropped: sendRequest has shown its failures already, and bankingApp has
  // logged a missing book or banking.
  if (const BE_STATEMENT *order = tree->getCurrentTransfer()) deleteStandingOrder(order);
  return 1;
}
