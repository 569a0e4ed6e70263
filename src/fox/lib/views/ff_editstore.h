#pragma once
// The edit of a stored record that a page, tab or view shows: the dialog works on a copy (a
// reload while it is open frees the shown records) and each accepted pass is stored against
// the version read before the first one, so that a record another program changed or deleted
// meanwhile is refused in words and the user's input offered again (the answers of
// ffEditUntilStored, views/ff_objectview.h).
#include <functional>

#include <fx.h>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_GROUP BE_GROUP;

// dialog (false: cancelled) edits the copy, store writes it against the version read (the
// book's code), a failure is shown in words (stepFormat with one "%d") and the input offered
// again (another program's change meanwhile, a full disk, a lock held elsewhere); a record
// no longer in the book ends the edit → the answer of ffEditUntilStored.
long ffEditAndStore(FXApp *app, FXWindow *owner, const char *stepFormat, const std::function<bool()> &dialog,
                    const std::function<int()> &store);
// The same for a new record: store adds it. A refused add (a full disk, a lock held elsewhere,
// a record it refers to deleted meanwhile) is shown in words and the dialog offered again
// with what was typed, until it is stored or the user cancels.
long ffAddUntilStored(FXApp *app, FXWindow *owner, const char *stepFormat, const std::function<bool()> &dialog,
                      const std::function<int()> &store);
// The same for a group of groupTable: dialog edits grp, which the caller keeps alive, stored
// against the version grp had before the first pass (and given that version back when the
// user cancels after a refused store); *lastCode (when given) gets the last store's code.
long ffEditStoredGroup(FXApp *app, FXWindow *owner, BE_BOOK *book, int groupTable, BE_GROUP *grp,
                       const char *stepFormat, const std::function<bool()> &dialog, int *lastCode = nullptr);
// ffAddUntilStored for a new group of groupTable: dialog edits grp, which the caller keeps
// alive, and each accepted pass adds it. grp holds its ids only once added.
long ffAddGroupUntilStored(FXApp *app, FXWindow *owner, BE_BOOK *book, int groupTable, BE_GROUP *grp,
                           const char *stepFormat, const std::function<bool()> &dialog);
