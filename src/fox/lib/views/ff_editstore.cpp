#include "views/ff_editstore.h"

#include <engine/be_holders.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/be_group.h>

#include "views/ff_objectview.h"

long ffEditAndStore(FXApp *app, FXWindow *owner, const char *stepFormat, const std::function<bool()> &dialog,
                    const std::function<int()> &store) {
  return ffEditUntilStored(dialog, [&] { return ffViewStoreAnswer(app, owner, stepFormat, store()); });
}

long ffEditStoredGroup(FXApp *app, FXWindow *owner, BE_BOOK *book, int groupTable, BE_GROUP *grp,
                       const char *stepFormat, const std::function<bool()> &dialog) {
  be::GroupPtr base(BE_Group_dup(grp));
  return ffEditAndStore(app, owner, stepFormat, dialog,
                        [&] { return BE_Book_ReplaceGroup(book, groupTable, grp, base.get(), 1); });
}
