// The import pipeline: a banking result context goes into the open book (bank accounts
// assigned, statements, balances and transfer states stored, the new statements booked after
// the user checked them, sent transfers reconciled). The statements and their bookings are
// kept or discarded together: when the user cancels the check or the booking fails, every
// change the import made is undone, so that the same data offers its statements again at the
// next import. The standing orders the bank reports are stored before that part and stay.
// What the user made on the way stays: the bank accounts chosen or created for the file come
// before the undoable part, account rules and currencies made while checking are stored again
// after the undo.
#include <flows/ff_import.h>

#include <algorithm>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_currencies.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_ownerreads.h>
#include <engine/lib/book/be_book_sessions.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/statements/be_reconcile.h>
#include <engine/lib/statements/be_stm_book.h>
#include <engine/lib/statements/be_stm_import.h>
#include <strovia/holders.h>
#include <strovia/sharing.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/gui.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_import_counteraccounts.h>
#include <app/ff_storeerror.h>
#include <app/ff_tr.h>
#include <dialogs/currency/ff_unknowncurrencies.h>
#include <views/ff_editstore.h>
#include <views/ff_objectview.h>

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

// The statements a context holds, of every account.
unsigned statementCount(ZV_IMEXPORTER_CONTEXT *ctx) {
  unsigned n = 0;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info))
    for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeStatement, 0); t;
         t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeStatement, 0))
      n++;
  return n;
}

// The book's import mark while it lives: another program that finds the statements of its
// file in the book is told that this one is still importing them (its check may still take
// them out), not that they are imported. Closing the book or the end of the program drops it.
using ImportMarkHold = velk::Owned<STV_DB, STV_DB_ReleaseImportMark>;

ImportMarkHold holdImportMark(BE_BOOK *book) {
  STV_DB *db = BE_Book_GetDataBase(book);
  if (const int rv = STV_DB_HoldImportMark(db); rv < 0) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "No import mark (%d)", rv);
    return nullptr;
  }
  return ImportMarkHold(db);
}

// The account of an account info as the user knows it: name, IBAN or bank code and number,
// currency.
FXString accountLabel(const ZV_IMEXPORTER_ACCOUNTINFO *info) {
  FXString number = orEmpty(ZV_ImExporterAccountInfo_GetIban(info));
  if (number.empty())
    number = FXString(orEmpty(ZV_ImExporterAccountInfo_GetBankCode(info))) + " / " +
             orEmpty(ZV_ImExporterAccountInfo_GetAccountNumber(info));
  FXString label = FXString("\"") + orEmpty(ZV_ImExporterAccountInfo_GetAccountName(info)) + "\" (" + number;
  if (const char *currency = ZV_ImExporterAccountInfo_GetCurrency(info); currency && *currency)
    label += FXString(", ") + currency;
  return label + ")";
}

unsigned bankAccountCount(BE_BOOK *book) {
  be::BankAccountListPtr list(BE_BankAccount_List_new());
  if (BE_Book_ReadBankAccountList(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, list.get()) < 0) return 0;
  return BE_BankAccount_List_GetCount(list.get());
}

// The texts of a string list joined by ", ".
FXString joined(const VELK_STRINGLIST *codes) {
  FXString text;
  for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(codes); e; e = VELK_StringListEntry_Next(e)) {
    if (!text.empty()) text += ", ";
    text += VELK_StringListEntry_Data(e);
  }
  return text;
}

// A new currency with code filled in, as Edit > Currencies starts one.
be::CommodityPtr newCurrency(const char *code) {
  be::CommodityPtr c(BE_Commodity_new());
  stv::ValuePtr unit(STV_Value_fromDouble(0.01));  // exactly 1/100
  BE_Commodity_SetSmallestUnit(c.get(), unit.get());
  BE_Commodity_SetNameSpace(c.get(), "iso4217code");
  BE_Commodity_SetCode(c.get(), code);
  BE_Commodity_SetName(c.get(), code);
  return c;
}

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

// Whether an account info reports a standing order the bank names (the bank's order id).
bool reportsStandingOrders(ZV_IMEXPORTER_ACCOUNTINFO *info) {
  for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(info, ZV_Transaction_TypeStandingOrder, 0); t;
       t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeStandingOrder, 0))
    if (const char *fiId = ZV_Transaction_GetFiId(t); fiId && *fiId) return true;
  return false;
}

// Stores the standing orders the bank reports for the book's bank accounts (its answer to a
// creation, or its list), added or updated by the bank's order id, in one edit → 0, 1 when
// some were stored, or the book's code.
int storeStandingOrders(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *ctx) {
  std::vector<ZV_IMEXPORTER_ACCOUNTINFO *> infos;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info))
    if (ZV_ImExporterAccountInfo_GetAccountId(info) != 0 && reportsStandingOrders(info)) infos.push_back(info);
  if (infos.empty()) return 0;
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) return rv;
  for (ZV_IMEXPORTER_ACCOUNTINFO *info : infos) {
    rv = BE_StatementImport_ImportStandingOrders(book, info, BE_BOOK_TABLE_TYPE_STANDINGORDER,
                                                 ZV_ImExporterAccountInfo_GetAccountId(info), 0);
    if (rv < 0) return edit.fail(rv);
  }
  rv = edit.finish();
  return rv < 0 ? rv : 1;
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
      VELK_LOG_INFO(FF_LOG_DOMAIN, "Rule %u dropped: its account was made by the discarded import", BE_Rule_GetId(r));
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
// storedBefore: the statements were in the book before (Book Statements): they stay there.
FXString importFailureText(const char *step, int code, const BE_STATEMENT_LIST *statements, bool checked,
                           bool storedBefore) {
  FXString text = FF_DatabaseFaultText(code);
  if (!text.empty()) text += "\n";
  text += FXStringFormat(FF_Tr(step), code);
  text += " ";
  if (storedBefore)
    text += FF_Tr("The statements stay in the book without booking; book them again once the fault is mended.");
  else
    text += FXStringFormat(FF_Tr("The new statements (%u) were not imported; import them again once the fault is "
                                 "mended."),
                           (unsigned)BE_Statement_List_GetCount(statements));
  if (checked) text += FXString(" ") + FF_Tr("The rules you made while checking are kept.");
  return text;
}

// Stores the currencies again as new ones, in one edit.
int storeCurrenciesAgain(BE_BOOK *book, BE_COMMODITY_LIST *currencies) {
  if (BE_Commodity_List_First(currencies) == nullptr) return 0;
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) return rv;
  for (BE_COMMODITY *c = BE_Commodity_List_First(currencies); c; c = BE_Commodity_List_Next(c)) {
    BE_Commodity_SetId(c, 0);
    BE_Commodity_SetDbId(c, 0);
    rv = BE_Book_StoreCurrency(book, c, nullptr, 0);
    if (rv < 0) return edit.fail(rv);
  }
  return edit.finish();
}

// One run of the import into the application's open book. It notes the newest change
// session the run made before the user's check dialog showed, so that a discarded run undoes
// its own sessions and none of the user's later ones.
class ImportRun {
public:
  explicit ImportRun(FF_App *app) : app(app), book(app->getBook()) {}

  // See ffImportContext.
  int importContext(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, bool fromOutbox);
  // See ffImportContextStatements.
  int importContextStatements(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, BE_STATEMENT_LIST *newStatements);
  // See ffBookStatements.
  int bookStatements(FXWindow *owner, BE_STATEMENT_LIST *statements);

private:
  // Gives every account info of the context its bank account, asking the user for those the
  // book cannot tell → 0, VELK_ERROR_USER_ABORTED (told in a box) or negative.
  int assignBankAccounts(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx);
  // Proposes the bookings (counter accounts from categories, account rules and partners),
  // lets the user check them and books them → 0, VELK_ERROR_USER_ABORTED, or negative.
  // Statements in currencies the book lacks are asked about first (resolveUnknownCurrencies);
  // currencies the user adds then are appended to addedCurrencies when given.
  // storedBefore: the statements were in the book before (Book Statements): the questions
  // say that cancelling leaves them unbooked rather than discarding them.
  int importTransactions(FXWindow *owner, BE_STATEMENT_LIST *statements, BE_COMMODITY_LIST *addedCurrencies,
                         bool storedBefore);
  // While statements are in currencies the book lacks, asks the user: the currencies added
  // (each in the currency dialog, stored at once and copied to addedCurrencies) and asked
  // again, or the statements in them taken out of the list to stay unbooked → 0, or
  // VELK_ERROR_USER_ABORTED, or the book's code.
  int resolveUnknownCurrencies(FXWindow *owner, BE_STATEMENT_LIST *statements, BE_COMMODITY_LIST *addedCurrencies,
                               bool storedBefore);
  // Undoes the change sessions after before (see ffImportContext).
  // keptRules, keptCurrencies: rules and currencies made during the import, stored again
  // after the undo.
  void discardImport(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, bool fromOutbox, uint32_t before,
                     BE_RULE_LIST *keptRules, BE_COMMODITY_LIST *keptCurrencies);

  FF_App *app;
  BE_BOOK *book;
};

int ImportRun::importContext(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, bool fromOutbox) {
  if (book == nullptr) return 0;
  if (!fromOutbox) dropTransferIds(ctx);
  // The bank accounts the user chooses or creates for the file are kept whatever follows.
  int rv = assignBankAccounts(owner, ctx);
  if (rv < 0) return rv;
  // The bank's standing orders are its own record, kept whatever the check of the statements
  // gives; a failure to store them leaves the statements to be imported.
  rv = storeStandingOrders(book, ctx);
  if (rv < 0)
    FF_ShowDatabaseError(app, owner, "Unable to store the standing orders the bank reports (%d)", rv);
  else if (rv > 0)
    app->signalTableChanged(BE_BOOK_TABLE_TYPE_STORECURRENCE);
  const uint32_t before = BE_Book_GetNewestSessionId(book);
  const std::vector<uint32_t> rulesBefore = ruleIds(book);
  be::CommodityListPtr addedCurrencies(BE_Commodity_List_new());
  be::StatementListPtr newStatements(BE_Statement_List_new());
  // Held from the first statement stored until the import is kept or undone.
  const ImportMarkHold importing = holdImportMark(book);
  rv = importContextStatements(owner, ctx, newStatements.get());
  if (rv < 0) return rv;
  VELK_LOG_INFO(FF_LOG_DOMAIN, "Got %d new statements", (int)BE_Statement_List_GetCount(newStatements.get()));
  if (BE_Statement_List_GetCount(newStatements.get()) == 0 && !fromOutbox && statementCount(ctx) > 0) {
    // Statements another program is still importing are not settled: its check may still
    // take them out, so they are not called imported here.
    if (STV_DB_ImportingElsewhere(BE_Book_GetDataBase(book)))
      FF_ShowInformation(
          app, ffDialogOwner(owner), "Import in Another Program",
          FF_Tr("The statements of this import are in the book, but another program is importing into this book "
                "right now and has not finished: it may still take them out again.\nNothing was imported here. "
                "When the other program is done, import the file again: what it did not keep is offered then."));
    else
      FF_ShowInformation(app, ffDialogOwner(owner), "Nothing New",
                         FF_Tr("Every statement of this import is already in the book: nothing new was imported."));
  }
  if (BE_Statement_List_GetCount(newStatements.get()) > 0) {
    rv = importTransactions(owner, newStatements.get(), addedCurrencies.get(), false);
    if (rv < 0) {
      newStatements.reset();
      be::RuleListPtr keptRules = rulesAddedSince(book, rulesBefore);
      discardImport(owner, ctx, fromOutbox, before, keptRules.get(), addedCurrencies.get());
      return rv;
    }
  }
  newStatements.reset();
  rv = BE_ReconTransfers_ReconTransfers(book, 1);
  if (rv < 0) return rv;
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  return 0;
}

int ImportRun::bookStatements(FXWindow *owner, BE_STATEMENT_LIST *statements) {
  if (book == nullptr) return 0;
  be::StatementListPtr booked(BE_Statement_List_new());
  int rv = BE_Statement2Transaction_TakeBooked(book, statements, booked.get());
  if (rv < 0) {
    FF_ShowDatabaseError(app, owner, "Unable to read the bookings of the statements (%d)", rv);
    return rv;
  }
  if (BE_Statement_List_GetCount(statements) == 0) {
    FF_ShowInformation(app, ffDialogOwner(owner), "Book Statements",
                       FF_Tr("Every selected statement is booked already."));
    return 0;
  }
  const uint32_t before = BE_Book_GetNewestSessionId(book);
  const std::vector<uint32_t> rulesBefore = ruleIds(book);
  be::CommodityListPtr addedCurrencies(BE_Commodity_List_new());
  rv = importTransactions(owner, statements, addedCurrencies.get(), true);
  if (rv < 0) {
    be::RuleListPtr keptRules = rulesAddedSince(book, rulesBefore);
    discardImport(owner, nullptr, false, before, keptRules.get(), addedCurrencies.get());
  }
  return rv;
}

void ImportRun::discardImport(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, bool fromOutbox, uint32_t before,
                              BE_RULE_LIST *keptRules, BE_COMMODITY_LIST *keptCurrencies) {
  int rv = BE_Book_UndoSessionsAfter(book, before);
  if (rv == STV_ERROR_CHANGED) {
    // Undoing takes back every later session too: with another program's work among them,
    // everything is kept.
    FF_ShowInformation(app, ffDialogOwner(owner), "Import Kept", ffImportKeptText());
    app->signalTableChanged(0);
    return;
  }
  if (rv >= 0 && fromOutbox) rv = storeTransferStates(book, ctx);
  if (rv >= 0) rv = storeRulesAgain(book, keptRules);
  if (rv >= 0 && keptCurrencies) rv = storeCurrenciesAgain(book, keptCurrencies);
  if (rv < 0)
    FF_ShowDatabaseError(app, owner,
                         FF_N_("The import could not be undone completely (%d). The new statements "
                               "may be stored without bookings."),
                         rv);
  app->signalTableChanged(0);
}

int ImportRun::assignBankAccounts(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx) {
  if (book == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Book not open");
    return VELK_ERROR_NOT_OPEN;
  }
  int rv = BE_StatementImport_ContextAssignAccountIds(book, ctx);
  if (rv < 0) return rv;
  const unsigned bankAccountsBefore = bankAccountCount(book);
  for (ZV_IMEXPORTER_ACCOUNTINFO *info = ZV_ImExporterContext_GetFirstAccountInfo(ctx); info;
       info = ZV_ImExporterAccountInfo_List_Next(info)) {
    if (ZV_ImExporterAccountInfo_GetAccountId(info) != 0) continue;
    be::BankAccountPtr pattern = patternOf(info);
    VELK_LOG_INFO(FF_LOG_DOMAIN, "No bank account for AccName=%s, BankCode=%s, AccountNumber=%s, asking user",
                  orEmpty(ZV_ImExporterAccountInfo_GetAccountName(info)),
                  orEmpty(ZV_ImExporterAccountInfo_GetBankCode(info)),
                  orEmpty(ZV_ImExporterAccountInfo_GetAccountNumber(info)));
    VELK_Gui_ProgressLog2(0, VELK_LoggerLevel_Info, "No corresponding bank account found, asking user");
    uint32_t id = 0;
    if (!ffDialogs().selectBankAccount(app, owner, FF_Tr("Select Account"), pattern.get(), &id)) {
      FXString text = FXStringFormat(FF_Tr("No bank account was chosen for the account %s, so the import stopped: "
                                           "no statement of it was stored."),
                                     accountLabel(info).text());
      if (bankAccountCount(book) > bankAccountsBefore)
        text += FXString("\n") + FF_Tr("The bank accounts you created for this import are kept.");
      text += FXString("\n") + FF_Tr("Import the file again to choose a bank account for every account in it.");
      FF_ShowInformation(app, ffDialogOwner(owner), "Import Cancelled", text);
      return VELK_ERROR_USER_ABORTED;
    }
    ZV_ImExporterAccountInfo_SetAccountId(info, id);
  }
  return 0;
}

int ImportRun::importContextStatements(FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, BE_STATEMENT_LIST *newStatements) {
  if (book == nullptr) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Book not open");
    return VELK_ERROR_NOT_OPEN;
  }
  int rv = assignBankAccounts(owner, ctx);
  if (rv < 0) return rv;
  rv = BE_StatementImport_ImportContext(book, ctx, newStatements, 0);
  if (rv < 0) {
    FF_ShowErrorBox(app, owner, "Import Error", FF_Tr("Error importing account data from imExport context."));
    return rv;
  }
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKSTATEMENT);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_NOTEDBALANCE);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BOOKEDBALANCE);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_BANKTRANSFER);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  return 0;
}

int ImportRun::resolveUnknownCurrencies(FXWindow *owner, BE_STATEMENT_LIST *statements,
                                        BE_COMMODITY_LIST *addedCurrencies, bool storedBefore) {
  for (;;) {
    be::StatementListPtr unknown(BE_Statement_List_new());
    velk::StringListPtr codes(VELK_StringList_new());
    int rv = BE_Statement2Transaction_TakeUnknownCurrencies(book, statements, unknown.get(), codes.get());
    if (rv < 0) {
      FF_ShowDatabaseError(app, owner, "Unable to read the currencies of the book (%d)", rv);
      return rv;
    }
    const int count = static_cast<int>(VELK_StringList_Count(codes.get()));
    if (count == 0) return 0;
    const int choice = ffDialogs().askUnknownCurrencies(
        app, owner, joined(codes.get()), count, static_cast<int>(BE_Statement_List_GetCount(unknown.get())),
        static_cast<int>(BE_Statement_List_GetCount(statements)), storedBefore);
    if (choice == FF_UNKNOWN_CURRENCY_CANCEL) return VELK_ERROR_USER_ABORTED;
    if (choice == FF_UNKNOWN_CURRENCY_BOOK_OTHERS) return 0;
    BE_Statement_List_AddList(statements, unknown.get());
    for (VELK_STRINGLISTENTRY *e = VELK_StringList_FirstEntry(codes.get()); e; e = VELK_StringListEntry_Next(e)) {
      be::CommodityPtr c = newCurrency(VELK_StringListEntry_Data(e));
      // A refused add offers the dialog again with what was typed.
      const long answer = ffAddUntilStored(
          app, owner, "Unable to add commodity (%d)",
          [&] { return ffDialogs().editCurrency(app, owner, FF_Tr("Add Currency"), c.get()); },
          [&] { return BE_Book_StoreCurrency(book, c.get(), nullptr, 1); });
      if (answer != FF_VIEW_STORED) continue;
      app->signalTableChanged(BE_BOOK_TABLE_TYPE_COMMODITY);
      if (addedCurrencies) BE_Commodity_List_Add(BE_Commodity_dup(c.get()), addedCurrencies);
    }
  }
}

int ImportRun::importTransactions(FXWindow *owner, BE_STATEMENT_LIST *statements, BE_COMMODITY_LIST *addedCurrencies,
                                  bool storedBefore) {
  if (book == nullptr) return 0;
  int rv = resolveUnknownCurrencies(owner, statements, addedCurrencies, storedBefore);
  if (rv < 0) return rv;
  // Only statements in currencies the book lacks, kept without booking.
  if (BE_Statement_List_GetCount(statements) == 0) return 0;
  be::TransactionListPtr transactions(BE_Transaction_List_new());
  rv = BE_Statement2Transaction_CreateTransactions(book, statements, transactions.get());
  if (rv >= 0) rv = FF_AssignCounterAccounts(book, transactions.get());
  if (rv < 0) {
    FF_ShowErrorBox(
        app, owner, "Import Error",
        importFailureText(storedBefore ? FF_N_("The bookings of the statements could not be made (error %d).")
                                       : FF_N_("The bookings of the new statements could not be made (error %d)."),
                          rv, statements, false, storedBefore));
    return rv;
  }
  // A failed booking stores nothing: the rows come back as the user left them, to be mended
  // or cancelled.
  for (;;) {
    const bool accepted = ffDialogs().editImportTransactions(
        app, owner, storedBefore ? FF_Tr("Book Statements") : FF_Tr("Import Transactions"), transactions.get(),
        storedBefore);
    if (!accepted) return VELK_ERROR_USER_ABORTED;
    rv = BE_Statement2Transaction_ImportTransactions(book, transactions.get());
    if (rv >= 0) break;
    FXString text = FF_DatabaseFaultText(rv);
    if (!text.empty()) text += "\n";
    text += FXStringFormat(FF_Tr("The bookings could not be stored (error %d). Nothing was booked; the rows are "
                                 "shown again as you left them."),
                           rv);
    FF_ShowErrorBox(app, owner, "Import Error", text);
  }
  transactions.reset();
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_TRANSACTION);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_SPLIT);
  return 0;
}

}  // namespace

int ffImportContext(FF_App *app, FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, bool fromOutbox) {
  return ImportRun(app).importContext(owner, ctx, fromOutbox);
}

int ffImportContextStatements(FF_App *app, FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx,
                              BE_STATEMENT_LIST *newStatements) {
  return ImportRun(app).importContextStatements(owner, ctx, newStatements);
}

FXString ffImportKeptText() {
  return FF_Tr(
      "Another program changed the book while these bookings were being checked.\nUndoing what this "
      "import stored would take back that program's work too,\nso everything is kept: the statements stay "
      "in the book without the bookings\nyou cancelled, and so does what was made on the way.\n\nBook "
      "them later with Book Statements, or delete them.");
}

int ffBookStatements(FF_App *app, FXWindow *owner, BE_STATEMENT_LIST *statements) {
  return ImportRun(app).bookStatements(owner, statements);
}
