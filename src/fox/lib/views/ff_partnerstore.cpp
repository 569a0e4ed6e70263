#include <views/ff_partnerstore.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_apply.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_partner.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

namespace {

// The account ids a store may change, kept to be put back when the store fails.
struct PartnerIds {
  explicit PartnerIds(const BE_PARTNER *p)
      : id(BE_Partner_GetId(p)),
        dbId(BE_Partner_GetDbId(p)),
        receivable(BE_Partner_GetReceivableAccountId(p)),
        payable(BE_Partner_GetPayableAccountId(p)) {}
  void restore(BE_PARTNER *p) const {
    BE_Partner_SetId(p, id);
    BE_Partner_SetDbId(p, dbId);
    BE_Partner_SetReceivableAccountId(p, receivable);
    BE_Partner_SetPayableAccountId(p, payable);
  }
  uint32_t id, dbId, receivable, payable;
};

bool needsReceivable(const BE_PARTNER *p) {
  return (BE_Partner_GetFlags(p) & BE_PARTNER_FLAGS_CUSTOMER) && BE_Partner_GetReceivableAccountId(p) == 0;
}

bool needsPayable(const BE_PARTNER *p) {
  return (BE_Partner_GetFlags(p) & BE_PARTNER_FLAGS_VENDOR) && BE_Partner_GetPayableAccountId(p) == 0;
}

// Finds or makes (inside the caller's edit) the receivable account of a customer and the
// payable account of a vendor that lack one, for the partner's id, and notes their ids in
// the partner → 0 or negative.
int givePartnerAccounts(FF_App *app, FXWindow *owner, BE_PARTNER *partner) {
  if (!needsReceivable(partner) && !needsPayable(partner)) return 0;
  be::AccountTreePtr tree(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(app->getBook(), BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the account tree (%d)", rv);
    return rv;
  }
  if (needsReceivable(partner)) {
    const BE_ACCOUNT *a = app->getOrCreateReceivableAccount(owner, tree.get(), partner, false);
    if (a == nullptr) return VELK_ERROR_GENERIC;
    BE_Partner_SetReceivableAccountId(partner, BE_Account_GetId(a));
  }
  if (needsPayable(partner)) {
    const BE_ACCOUNT *a = app->getOrCreatePayableAccount(owner, tree.get(), partner, false);
    if (a == nullptr) return VELK_ERROR_GENERIC;
    BE_Partner_SetPayableAccountId(partner, BE_Account_GetId(a));
  }
  return 0;
}

}  // namespace

int ffStorePartnerWithAccounts(FF_App *app, FXWindow *owner, BE_PARTNER *partner, const BE_PARTNER *base,
                               const char **step) {
  BE_BOOK *book = app->getBook();
  const bool isNew = base == nullptr;
  const PartnerIds before(partner);
  be::EditGuard edit(book, 1);
  *step = "Could not lock database for write access (error: %d)";
  int rv = edit.begin();
  if (rv < 0) return rv;
  auto fail = [&](const char *failedStep, int code) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Return code: %d", code);
    edit.fail(code);
    before.restore(partner);
    *step = failedStep;
    // Accounts made in the aborted edit were announced: the pages read the book again.
    app->signalTableChanged(BE_BOOK_TABLE_TYPE_ACCOUNT);
    return code;
  };
  if (isNew) {
    // Stored first, so that the accounts found or made below carry its id.
    rv = BE_Book_ApplyPartner(book, partner, nullptr, 0);
    if (rv < 0) return fail("Unable to add partner (%d)", rv);
  }
  rv = givePartnerAccounts(app, owner, partner);
  if (rv < 0) return fail("Unable to create the partner's accounts (%d)", rv);
  // A new partner was added in this edit: nothing else can have changed it since. An edited
  // one is stored against the version its dialog started from.
  if (isNew)
    rv = BE_Book_WritePartner(book, BE_BOOK_TABLE_TYPE_PARTNER, partner, 0);
  else
    rv = BE_Book_ApplyPartner(book, partner, const_cast<BE_PARTNER *>(base), 0);
  if (rv < 0) return fail("Unable to write partner (%d)", rv);
  rv = edit.finish();
  if (rv < 0) return fail("Could not apply changes to the database (error: %d)", rv);
  return 0;
}
