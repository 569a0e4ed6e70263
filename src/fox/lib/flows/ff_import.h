#pragma once
// The import pipeline: a banking result context or stored statements go into the open book
// of the application, the new statements booked after the user checked them.
#include <fx.h>

class FF_App;
typedef struct BE_STATEMENT_LIST BE_STATEMENT_LIST;
typedef struct ZV_IMEXPORTER_CONTEXT ZV_IMEXPORTER_CONTEXT;

// Bank accounts assigned (asking the user where needed), statements, balances and transfer
// states stored, the new statements booked after the user checked them, sent transfers
// reconciled → 0 (also without a book), VELK_ERROR_USER_ABORTED when the user cancelled the
// choice of a bank account, or the failed step's code. fromOutbox: the context is the result
// of an outbox session; any other context (a file) never changes the book's transfers, so
// the ids of book transfers it carries are dropped.
// When the user cancels the check of the new transactions (VELK_ERROR_USER_ABORTED) or
// their booking fails, everything the import stored is undone (an outbox session's
// answers on sent transfers are stored again); the bank accounts the user chose or made
// for the context, the rules and currencies made on the way are kept. Only this program's own
// work is undone: when another program wrote to the book meanwhile, a box says so and
// everything is kept. A cancelled choice of
// a bank account, and a file whose statements are all in the book already, are told in a box.
int ffImportContext(FF_App *app, FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx, bool fromOutbox = false);
// The first part of it: bank accounts assigned, the context's statements, balances and
// transfer states stored; the statements new to the book are added to newStatements → 0,
// VELK_ERROR_USER_ABORTED (told in a box) or negative.
int ffImportContextStatements(FF_App *app, FXWindow *owner, ZV_IMEXPORTER_CONTEXT *ctx,
                              BE_STATEMENT_LIST *newStatements);
// Books stored statements that have no booking (a cancelled import, a deleted booking)
// through the same check as an import; those booked already are taken out of the list
// (when none is left, a box says so). Cancelling or a failure undoes the accounts made on the
// way, keeping rules and currencies the user made (nothing is undone when another program
// wrote meanwhile) → 0, VELK_ERROR_USER_ABORTED or negative.
int ffBookStatements(FF_App *app, FXWindow *owner, BE_STATEMENT_LIST *statements);
// The text of the box ("Import Kept") when a cancelled import keeps everything because
// another program wrote to the book meanwhile.
FXString ffImportKeptText();
