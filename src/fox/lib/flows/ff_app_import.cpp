// The import pipeline of the application object: a banking result context goes into the
// open book (bank accounts assigned, statements, balances and transfer states stored, the
// new statements booked after the user checked them, sent transfers reconciled). The
// statements and their bookings are kept or discarded together: when the user cancels the
// check or the booking fails, every change the import made is undone, so that the same
// data offers its statements again at the next import. Account rules the user made while
// checking stay: they are stored again after the undo.
#include <app/ff_app.h>

#include <algorithm>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_sessions.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/statements/be_reconcile.h>
#include <engine/lib/statements/be_stm_book.h>
#include <engine/lib/statements/be_stm_import.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>

#include <app/ff_errorbox.h>
#include <app/ff_storeerror.h>
#include <app/ff_import_counteraccounts.h>
#include <app/ff_tr.h>
#include <dialogs/ff_edittransactions.h>
#include <dialogs/ff_selectbankaccount.h>

namespace {

// A context that is not the answer of an outbox session carries no valid ids of book
// transfers: they are dropped, so that such a context never changes a book transfer.
void dropTransferIds(ZV_IMEXPORTER_CONTEXT *ctx) {
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    for (const int type : {ZV_Transaction_TypeTransfer, ZV_Transaction_TypeStandingOrder}) {
      for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, type, 0); t;
           t = ZV_Transaction_List_FindNextByType(t, type, 0)) {
        if (ZV_Transaction_GetIdForApplication(t) != 0) {
          VELK_LOG_WARN(FF_LOG_DOMAIN, "Ignoring the id of a book transfer in an imported file");
          ZV_Transaction_SetIdForApplication(t, 0);
        }
      }
    }
  }
}

// The bank account to show the user for an unassigned account info.
be::BankAccountPtr patternOf(const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  be::BankAccountPtr ba(BE_BankAccount_new());
  BE_BankAccount_SetBankName(ba.get(), ZV_ImExporterAccountInfo_GetBankName(info));
  BE_BankAccount_SetAccountName(ba.get(), ZV_ImExporterAccountInfo_GetAccountName(info));
  BE_BankAccount_SetBankCode(ba.get(), ZV_ImExporterAccountInfo_GetBankCode(info));
  BE_BankAccount_SetAccountNumber(ba.get(), ZV_ImExporterAccountInfo_GetAccountNumber(info));
  BE_BankAccount_SetBic(ba.get(), ZV_ImExporterAccountInfo_GetBic(info));
  BE_BankAccount_SetIban(ba.get(), ZV_ImExporterAccountInfo_GetIban(info));
  return ba;
}

const char *orEmpty(const char *s) { return s ? s : ""; }

// The bank's answers on the book's sent transfers, stored again after the rest of an
// outbox session's import was undone: outbox and book transfers must agree.
int storeTransferStates(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *ctx) {
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) return rv;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info))
    if (ZV_ImExporterAccountInfo_GetAccountId(info) != 0)
      BE_StatementImport_UpdateTransfers(book, info, BE_BOOK_TABLE_TYPE_BANKTRANSFER,
                                         ZV_ImExporterAccountInfo_GetAccountId(info), 0);
  return edit.finish();
}

// The ids of the book's rules (empty when they cannot be read).
std::vector<uint32_t> ruleIds(BE_BOOK *book) {
  be::RuleListPtr rules(BE_Rule_List_new());
  std::vector<uint32_t> ids;
  if (BE_Book_ReadRuleList(book, BE_BOOK_TABLE_TYPE_RULE, rules.get()) < 0) return ids;
  for (const BE_RULE *r = BE_Rule_List_First(rules.get()); r; r = BE_Rule_List_Next(r)) ids.push_back(BE_Rule_GetId(r));
  return ids;
}

// Copies of the book's rules whose ids are not among before: those made during the import.
be::RuleListPtr rulesAddedSince(BE_BOOK *book, const std::vector<uint32_t> &before) {
  be::RuleListPtr rules(BE_Rule_List_new());
  be::RuleListPtr added(BE_Rule_List_new());
  if (BE_Book_ReadRuleList(book, BE_BOOK_TABLE_TYPE_RULE, rules.get()) < 0) return added;
  for (const BE_RULE *r = BE_Rule_List_First(rules.get()); r; r = BE_Rule_List_Next(r))
    if (std::find(before.begin(), before.end(), BE_Rule_GetId(r)) == before.end())
      BE_Rule_List_Add(BE_Rule_dup(r), added.get());
  return added;
}

// Stores the rules again as new ones, in one edit; a rule whose account went with the undo
// is dropped with a log line.
int storeRulesAgain(BE_BOOK *book, BE_RULE_LIST *rules) {
  if (BE_Rule_List_First(rules) == nullptr) return 0;
  be::AccountListPtr accounts(BE_Account_List_new());
  int rv = BE_Book_ReadAccountList(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
  if (rv < 0) return rv;
  be::EditGuard edit(book, 1);
  rv = edit.begin();
  if (rv < 0) return rv;
  for (BE_RULE *r = BE_Rule_List_First(rules); r; r = BE_Rule_List_Next(r)) {
    if (BE_Rule_GetOwnerType(r) == BE_BOOK_TABLE_TYPE_ACCOUNT &&
        BE_Account_List_GetById(accounts.get(), BE_Rule_GetOwnerId(r)) == nullptr) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Rule %u dropped: its account was made by the discarded import", BE_Rule_GetId(r));
      continue;
    }
    BE_Rule_SetId(r, 0);
    BE_Rule_SetDbId(r, 0);
    rv = BE_Book_AddRule(book, BE_BOOK_TABLE_TYPE_RULE, r, 0);
    if (rv < 0) return rv;
  }
  return edit.finish();
}

// The box of a failed step of the import: what happened in words, the step with its code, and
// what became of the import: its statements are taken out again (importContext undoes them),
// the rules the user made while checking stay.
FXString importFailureText(const char *step, int code, const BE_STATEMENT_LIST *statements, bool checked) {
  FXString text = FF_DatabaseFaultText(code);
  if (!text.empty()) text += "\n";
  text += FXStringFormat(FF_Tr(step), code);
  text += " ";
  text += FXStringFormat(FF_Tr("The new statements (%u) were not imported; import them again once the fault is "
                               "mended."),
                         (unsigned)BE_Statement_List_GetCount(statements));
  if (checked) text += FXString(" ") + FF_Tr("The rules you made while checking are kept.");
  return text;
}

}  // namespace

int FF_App::importContext(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, bool fromOutbox) {
  if (book == nullptr) return 0;
  if (!fromOutbox) dropTransferIds(ctx);
  const uint32_t before = BE_Book_GetNewestSessionId(book);
  const std::vector<uint32_t> rulesBefore = ruleIds(book);
  be::StatementListPtr newStatements(BE_Statement_List_new());
  int rv = importContextStatements(owner, ctx, newStatements.get());
  if (rv < 0) return rv;
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Got %d new statements", (int)BE_Statement_List_GetCount(newStatements.get()));
  if (BE_Statement_List_GetCount(newStatements.get()) > 0) {
    rv = importTransactions(owner, newStatements.get());
    if (rv < 0) {
      newStatements.reset();
      be::RuleListPtr keptRules = rulesAddedSince(book, rulesBefore);
      discardImport(owner, ctx, fromOutbox, before, keptRules.get());
      return rv;
    }
  }
  newStatements.reset();
  rv = BE_ReconTransfers_ReconTransfers(book, 1);
  if (rv < 0) return rv;
  signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  return 0;
}

void FF_App::discardImport(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, bool fromOutbox, uint32_t before,
                           BE_RULE_LIST *keptRules) {
  int rv = BE_Book_UndoSessionsAfter(book, before, lastImportSession);
  if (rv >= 0 && fromOutbox) rv = storeTransferStates(book, ctx);
  if (rv >= 0) rv = storeRulesAgain(book, keptRules);
  if (rv < 0)
    FF_ShowDatabaseError(this, owner,
                         FF_N_("The import could not be undone completely (%d). The new statements "
                               "may be stored without bookings."),
                         rv);
  signalTableChanged(0);
}

int FF_App::importContextStatements(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, BE_STATEMENT_LIST *newStatements) {
  if (book == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Book not open");
    return VELK_ERROR_NOT_OPEN;
  }
  int rv = BE_StatementImport_ContextAssignAccountIds(book, ctx);
  if (rv < 0) return rv;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    if (ZV_ImExporterAccountInfo_GetAccountId(info) != 0) continue;
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Could not determine account, asking user");
    be::BankAccountPtr pattern = patternOf(info);
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "AccName=%s, BankCode=%s, AccountNumber=%s",
                   orEmpty(ZV_ImExporterAccountInfo_GetAccountName(info)),
                   orEmpty(ZV_ImExporterAccountInfo_GetBankCode(info)),
                   orEmpty(ZV_ImExporterAccountInfo_GetAccountNumber(info)));
    VELK_Gui_ProgressLog2(0, VELK_LoggerLevel_Info, "No corresponding bank account found, asking user");
    uint32_t id = 0;
    if (!FF_SelectBankAccount::selectBankAccount(this, owner, FF_Tr("Select Account"), pattern.get(), &id))
      return VELK_ERROR_USER_ABORTED;
    ZV_ImExporterAccountInfo_SetAccountId(info, id);
  }
  rv = BE_StatementImport_ImportContext(book, ctx, newStatements, 0);
  if (rv < 0) {
    FF_ShowErrorBox(this, owner, "Import Error", FF_Tr("Error importing account data from imExport context."));
    return rv;
  }
  signalTableChanged(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  signalTableChanged(BE_BOOK_TABLE_TYPE_NOTEDBALANCE);
  signalTableChanged(BE_BOOK_TABLE_TYPE_BOOKEDBALANCE);
  signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  return 0;
}

int FF_App::importTransactions(FXWindow *owner, BE_STATEMENT_LIST *statements) {
  if (book == nullptr) return 0;
  be::TransactionListPtr transactions(BE_Transaction_List_new());
  int rv = BE_Statement2Transaction_CreateTransactions(book, statements, transactions.get());
  if (rv >= 0) rv = FF_AssignCounterAccounts(book, transactions.get());
  // Everything the import wrote so far is its own; what comes later is not.
  lastImportSession = BE_Book_GetNewestSessionId(book);
  if (rv < 0) {
    FF_ShowErrorBox(this, owner, "Import Error",
                    importFailureText("Error creating transactions from the new statements (%d).", rv, statements,
                                      false));
    return rv;
  }
  const bool accepted =
      FF_EditTransactions::editTransactions(this, owner, FF_Tr("Import Transactions"), transactions.get());
  // The rules (and the accounts for them) the user made while checking are the import's too.
  lastImportSession = BE_Book_GetNewestSessionId(book);
  if (!accepted) return VELK_ERROR_USER_ABORTED;
  rv = BE_Statement2Transaction_ImportTransactions(book, transactions.get());
  if (rv < 0) {
    FF_ShowErrorBox(this, owner, "Import Error",
                    importFailureText("Error booking the new transactions (%d).", rv, statements, true));
    return rv;
  }
  transactions.reset();
  signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  signalTableChanged(BE_BOOK_TABLE_TYPE_TRANSACTION);
  signalTableChanged(BE_BOOK_TABLE_TYPE_SPLIT);
  return 0;
}
