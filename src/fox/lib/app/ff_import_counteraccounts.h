#pragma once
// The counter accounts of the transactions proposed for newly imported statements. The
// proposal already books a statement with a category on the category's account; then the
// book's account rules decide, and where neither assigned an account, a known partner of the
// statement's counterpart gives its receivable account (money received) or its payable
// account (money paid). A proposal that nothing assigns keeps the automatic equity account
// without certainty (BE_SPLIT_RTFLAGS_ASSIGN_MASK clear), so that the check dialog can show it.
typedef struct BE_BOOK BE_BOOK;
typedef struct BE_SPLIT BE_SPLIT;
typedef struct BE_TRANSACTION BE_TRANSACTION;
typedef struct BE_TRANSACTION_LIST BE_TRANSACTION_LIST;

// 0, or the code of a failed read of the partners (the rules' assignments stay).
int FF_AssignCounterAccounts(BE_BOOK *book, BE_TRANSACTION_LIST *transactions);

// The split that balances the statement's own one: the first split not fixed to the bank
// account; NULL when there is none.
BE_SPLIT *FF_CounterSplit(const BE_TRANSACTION *transaction);
