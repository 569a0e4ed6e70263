#include "views/ff_editstore.h"

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_group.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>
#include <app/ff_storeerror.h>
#include "views/ff_objectview.h"

long ffEditAndStore(FXApp *app, FXWindow *owner, const char *stepFormat, const std::function<bool()> &dialog,
                    const std::function<int()> &store) {
  // A refused store (another program's change, a full disk, a lock held elsewhere) is shown
  // in words and the input offered again; a record gone from the book is read anew.
  return ffEditUntilStored(dialog, [&] { return ffViewStoreAnswer(app, owner, stepFormat, store()); });
}

long ffAddUntilStored(FXApp *app, FXWindow *owner, const char *stepFormat, const std::function<bool()> &dialog,
                      const std::function<int()> &store) {
  // A new record cannot be gone from the book: a record it refers to is, and the user may
  // choose another one in the dialog.
  return ffEditUntilStored(dialog, [&] {
    const int rv = store();
    if (rv >= 0) return FF_VIEW_STORED;
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Return code: %d", rv);
    return FF_ShowStoreError(app, owner, stepFormat, rv) ? FF_VIEW_STORE_RELOAD : FF_VIEW_STORE_KEEP_INPUT;
  });
}

long ffEditStoredGroup(FXApp *app, FXWindow *owner, BE_BOOK *book, int groupTable, BE_GROUP *grp,
                       const char *stepFormat, const std::function<bool()> &dialog, int *lastCode) {
  be::GroupPtr base(BE_Group_dup(grp));
  const long answer = ffEditAndStore(app, owner, stepFormat, dialog, [&] {
    const int rv = BE_Book_ReplaceGroup(book, groupTable, grp, base.get(), 1);
    if (lastCode) *lastCode = rv;
    return rv;
  });
  if (answer == FF_VIEW_STORE_KEEP_INPUT) {
    // Cancelled after a refused store: the caller's group is as the book holds it, not as
    // typed.
    BE_Group_SetName(grp, BE_Group_GetName(base.get()));
    BE_Group_SetDescription(grp, BE_Group_GetDescription(base.get()));
    BE_Group_SetParentId(grp, BE_Group_GetParentId(base.get()));
    BE_Group_SetType(grp, BE_Group_GetType(base.get()));
  }
  return answer;
}

long ffAddGroupUntilStored(FXApp *app, FXWindow *owner, BE_BOOK *book, int groupTable, BE_GROUP *grp,
                           const char *stepFormat, const std::function<bool()> &dialog) {
  return ffAddUntilStored(app, owner, stepFormat, dialog, [&] { return BE_Book_AddGroup(book, groupTable, grp, 1); });
}
