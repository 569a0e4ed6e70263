#pragma once
// The store of a partner the user added or edited in a partner view (the partners page, the
// partner picker): the partner with its addresses, bank accounts and rules and, for a
// customer or vendor without one, its receivable or payable account, all in one edit.
#include <fx.h>

class FF_App;
typedef struct BE_PARTNER BE_PARTNER;

// Stores partner, new when base is NULL (added first, so that the accounts found or made
// for it carry its id), else against base, the version its dialog started from (only what
// the user changed is stored; a partner another program changed since refuses with
// STV_ERROR_CHANGED). The accounts it lacks are found or made in the same edit, so that
// nothing another program stores meanwhile is written over and a failure leaves no partner
// without its accounts. → 0 or the code, with the failed step's text (one "%d") in *step; a
// partner that could not be stored gets its ids back.
int ffStorePartnerWithAccounts(FF_App *app, FXWindow *owner, BE_PARTNER *partner, const BE_PARTNER *base,
                               const char **step);
