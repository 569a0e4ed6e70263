#pragma once
// The rule of the transaction editor that needs no window: the split its new-split row
// starts with, which balances the transaction in the currency of its first split.
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>

// A new split (the caller's) in the commodity of the first split, in list order, that has
// one (0 when none has), holding the negated sum of the amounts of every split in that
// commodity; splits without an amount add nothing. When none of them has an amount, or the
// sum is zero, the split keeps the zero amount of a new split. No account, no memo.
BE_SPLIT *ffBalancingSplit(const BE_TRANSACTION *t);
