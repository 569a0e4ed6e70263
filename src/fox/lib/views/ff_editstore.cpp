#include "views/ff_editstore.h"

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_group.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_errorbox.h>
#include <app/ff_logdomain.h>

#include "views/ff_objectview.h"

long ffEditAndStore(FXApp *app, FXWindow *owner, const char *stepFormat, const std::function<bool()> &dialog,
                    const std::function<int()> &store) {
  return ffEditUntilStored(dialog, [&] {
    const int rv = store();
    // Another program's change offers the input again; any other refusal is shown and ends
    // the edit, the owner reading the book again.
    if (rv < 0 && rv != STV_ERROR_CHANGED) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Return code: %d", rv);
      FF_ShowDatabaseError(app, owner, stepFormat, rv);
      return FF_VIEW_STORE_RELOAD;
    }
    return ffViewStoreAnswer(app, owner, stepFormat, rv);
  });
}

long ffEditStoredGroup(FXApp *app, FXWindow *owner, BE_BOOK *book, int groupTable, BE_GROUP *grp,
                       const char *stepFormat, const std::function<bool()> &dialog, int *lastCode) {
  be::GroupPtr base(BE_Group_dup(grp));
  return ffEditAndStore(app, owner, stepFormat, dialog, [&] {
    const int rv = BE_Book_ReplaceGroup(book, groupTable, grp, base.get(), 1);
    if (lastCode) *lastCode = rv;
    return rv;
  });
}
