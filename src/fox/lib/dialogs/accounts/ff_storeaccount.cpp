#include <dialogs/accounts/ff_storeaccount.h>

#include <vector>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_ownerreads.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_rule.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <views/ff_objectview.h>

namespace {

// The ids the book handed out inside an edit that was then discarded are free again; the
// records forget them so that none is written later under an id another record gets.
struct AddedRecords {
  BE_ACCOUNT *account = nullptr;
  std::vector<BE_RULE *> rules;

  void forgetIds() {
    if (account) {
      BE_Account_SetId(account, 0);
      BE_Account_SetDbId(account, 0);
    }
    for (BE_RULE *r : rules) {
      BE_Rule_SetId(r, 0);
      BE_Rule_SetDbId(r, 0);
    }
  }
};

int storeRule(BE_BOOK *book, BE_RULE *rule, AddedRecords &added) {
  if (BE_Rule_GetRuntimeFlags(rule) & BE_RULE_RTFLAGS_DELETED)
    return BE_Book_DeleteRule(book, BE_BOOK_TABLE_TYPE_RULE, rule, 0);
  if (BE_Rule_GetId(rule) != 0) return BE_Book_WriteRule(book, BE_BOOK_TABLE_TYPE_RULE, rule, 0);
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Rule added");
  int rv = BE_Book_AddRule(book, BE_BOOK_TABLE_TYPE_RULE, rule, 0);
  if (rv >= 0) added.rules.push_back(rule);
  return rv;
}

// Inside the caller's edit: the rules of the account's list against readRules, the account's
// rules as the book held them before the dialog → 0 or the code (STV_ERROR_CHANGED for a rule
// another program changed since). Copies are applied, without the rules marked deleted: what
// readRules holds and the list lacks is deleted.
int applyRules(BE_BOOK *book, uint32_t accountId, const BE_RULE_LIST *rules, const BE_RULE_LIST *readRules) {
  be::RuleListPtr kept(BE_Rule_List_new());
  for (const BE_RULE *r = BE_Rule_List_First(rules); r; r = BE_Rule_List_Next(r))
    if (!(BE_Rule_GetRuntimeFlags(r) & BE_RULE_RTFLAGS_DELETED)) BE_Rule_List_Add(BE_Rule_dup(r), kept.get());
  return BE_Book_ApplyAccountRules(book, accountId, kept.get(), const_cast<BE_RULE_LIST *>(readRules), 0);
}

}  // namespace

int ffStoreAccountWithRules(FF_App *app, FXWindow *owner, BE_ACCOUNT *account, const BE_ACCOUNT *base) {
  BE_BOOK *book = app->getBook();
  const bool isNew = base == nullptr;
  AddedRecords added;
  auto fail = [&](const char *step, int rv) {
    FXString line;
    line.format(step, rv);
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "%s", line.text());
    added.forgetIds();
    if (rv != STV_ERROR_CHANGED) FF_ShowDatabaseError(app, owner, step, rv);
    return rv;
  };
  be::EditGuard edit(book, 1);
  int rv = edit.begin();
  if (rv < 0) return fail(FF_N_("Could not lock database: %d"), rv);
  rv = BE_Book_ReplaceAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, account, base, 0);
  if (rv < 0)
    return fail(isNew ? FF_N_("Unable to add account (%d)") : FF_N_("Unable to write account (%d)"), edit.fail(rv));
  if (isNew) added.account = account;
  const uint32_t accountId = BE_Account_GetId(account);
  BE_RULE_LIST *rules = BE_Account_GetRules(account);
  const BE_RULE_LIST *readRules = base ? BE_Account_GetRules(base) : nullptr;
  if (rules && readRules) {
    rv = applyRules(book, accountId, rules, readRules);
    if (rv < 0) return fail(FF_N_("Unable to store matching rule (%d)"), edit.fail(rv));
  } else if (rules) {
    for (BE_RULE *r = BE_Rule_List_First(rules); r; r = BE_Rule_List_Next(r)) {
      BE_Rule_SetOwnerType(r, BE_BOOK_TABLE_TYPE_ACCOUNT);
      BE_Rule_SetOwnerId(r, accountId);
      rv = storeRule(book, r, added);
      if (rv < 0) return fail(FF_N_("Unable to store matching rule (%d)"), edit.fail(rv));
    }
  }
  rv = edit.finish();
  if (rv < 0) return fail(FF_N_("Error committing data: %d"), rv);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_RULE);
  return 0;
}

long ffEditStoredAccount(FF_App *app, FXWindow *owner, const FXString &title, const BE_ACCOUNT *shown) {
  be::AccountPtr base(BE_Account_dup(shown));
  // The rules as the book holds them before the dialog: what the user changes is stored
  // against them.
  be::RuleListPtr readRules(BE_Rule_List_new());
  int rv = app->getBook() ? BE_Book_ReadAccountRules(app->getBook(), BE_Account_GetId(shown), readRules.get())
                          : VELK_ERROR_NOT_OPEN;
  if (rv >= 0 || rv == VELK_ERROR_NOT_FOUND)
    BE_Account_SetRules(base.get(), readRules.release());
  else
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the stored rules of the account (%d)", rv);
  be::AccountPtr account(BE_Account_dup(shown));
  return ffEditAndStoreAccount(app, owner, title, account.get(), base.get());
}

long ffEditAndStoreAccount(FF_App *app, FXWindow *owner, const FXString &title, BE_ACCOUNT *account,
                           const BE_ACCOUNT *base) {
  return ffEditUntilStored([&] { return ffDialogs().editAccount(app, owner, title, account); },
                           [&] {
                             // A failure but another program's change was shown; each keeps what
                             // was typed for the next pass.
                             const int rv = ffStoreAccountWithRules(app, owner, account, base);
                             // A new account is not gone from the book: a record it refers to
                             // is (its currency, its parent), and another may be chosen.
                             if (base == nullptr && rv == VELK_ERROR_NOT_FOUND) return FF_VIEW_STORE_KEEP_INPUT;
                             return ffShownStoreAnswer(app, owner, FF_N_("Unable to write account (%d)"), rv);
                           });
}
