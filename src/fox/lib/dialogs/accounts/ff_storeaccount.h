#pragma once
// Storing an account that the account editor returned, together with the rules of its rule
// list, the way every dialog that writes accounts does it: all in one edit of the book.
#include <engine/lib/book/be_account.h>
#include <fx.h>

class FF_App;

// Adds the account (base NULL) or writes it against base, the version read before the user's
// change, then stores the rules of its rule list with owner type "account" and the account's
// id. When base holds a rule list (the account's rules as read before the dialog) they are
// stored against it: only what the user changed is written, a rule another program changed
// since refuses (STV_ERROR_CHANGED), one it added stays. Otherwise a rule marked deleted is
// deleted, a rule without id added, every other one written.
// Everything happens in one edit: on a failure nothing is kept, the user sees "Database
// Error" with the failed step and its code (except STV_ERROR_CHANGED, an account another
// program changed or deleted meanwhile, which the caller shows), and the account and the
// rules added in the aborted edit get their ids back to 0. After the commit the account and
// rule tables are broadcast. → 0 or the failed step's code.
int ffStoreAccountWithRules(FF_App *app, FXWindow *owner, BE_ACCOUNT *account, const BE_ACCOUNT *base);

// Edits a copy of the stored account shown in the account editor (title) and stores it with
// its rules against shown, until stored; a store refused (another program changed the
// account meanwhile, a full disk, a lock held elsewhere) is shown in words and the user's
// input offered again → the answer of ffEditUntilStored (views/ff_objectview.h).
long ffEditStoredAccount(FF_App *app, FXWindow *owner, const FXString &title, const BE_ACCOUNT *shown);
// The same on the caller's account, against base (NULL: the account is added).
long ffEditAndStoreAccount(FF_App *app, FXWindow *owner, const FXString &title, BE_ACCOUNT *account,
                           const BE_ACCOUNT *base);
