#pragma once
// Storing composites in one step: a partner with its addresses, bank accounts and rules, a
// job with its items, a transaction with its splits and the account balances. The caller
// passes the edited version and the version read from the book before the edit (NULL when
// creating); a transaction is deleted by applying (NULL, old). With lock set an operation
// runs in an edit of its own, which a failure discards; with lock 0 the caller holds the
// edit and aborts it after a failure. The old version is the writer's base: a main record,
// sub-object or split that the book holds changed since (another program, another window)
// refuses the whole store with STV_ERROR_CHANGED, and only what the writer changed against
// its base is stored, so that sub-objects another writer added stay.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_ACCOUNT_TREE BE_ACCOUNT_TREE;
typedef struct BE_JOB BE_JOB;
typedef struct BE_PARTNER BE_PARTNER;
typedef struct BE_RULE_LIST BE_RULE_LIST;
typedef struct BE_STATEMENT BE_STATEMENT;
typedef struct BE_TRANSACTION BE_TRANSACTION;

int BE_Book_ApplyPartner(BE_BOOK *book, BE_PARTNER *newPartner, BE_PARTNER *oldPartner, int lock);
// A job whose new or changed number another job of its type holds (BE_Book_RequireFreeJobCode,
// checked inside the edit) or whose line sums are no whole multiples of their currency's smallest unit
// (BE_Book_RequireWholeJobAmounts) is refused before anything changes, the reason in words.
int BE_Book_ApplyJob(BE_BOOK *book, BE_JOB *newJob, BE_JOB *oldJob, int lock);
// A new version whose splits do not sum to zero in each commodity is refused with
// VELK_ERROR_BAD_DATA before anything changes (BE_Transaction_FindUnbalancedCommodity).
// A split amount new or changed against the old version that is no whole multiple of its
// currency's smallest unit is refused likewise (BE_Book_RequireWholeSplitAmounts).
// Adjusts the balances of accountTree (when given; storing them is the caller's business)
// and stores the transaction with its splits. Any of the three may be NULL.
int BE_Book_ApplyTransactionWithBalances(BE_BOOK *book, BE_ACCOUNT_TREE *accountTree,
                                         BE_TRANSACTION *newTransaction,
                                         BE_TRANSACTION *oldTransaction, int lock);
// Reads the account tree with its stored balances, applies and writes the balances back.
int BE_Book_ApplyTransaction(BE_BOOK *book, BE_TRANSACTION *newTransaction,
                             BE_TRANSACTION *oldTransaction, int lock);
// Adjusts only the own balances held in a tree in memory; stores nothing; always 0. A split
// whose commodity is not that of the account's balance is left out (logged): a balance
// never sums two commodities.
int BE_Book_ApplyTransactionToAccountTree(BE_BOOK *book, BE_TRANSACTION *newTransaction,
                                          BE_TRANSACTION *oldTransaction,
                                          BE_ACCOUNT_TREE *accountTree);
// Stores the matching rules of the account accountId (owner type account) against oldRules,
// the account's rules as its writer read them, by the sub-object rule of the partners: rules
// without id added, those that differ from their read version written, those newRules lacks
// deleted; one another program changed since refuses with STV_ERROR_CHANGED, one it added
// stays. Either list may be NULL (no rules).
int BE_Book_ApplyAccountRules(BE_BOOK *book, uint32_t accountId, BE_RULE_LIST *newRules, BE_RULE_LIST *oldRules,
                              int lock);
// Sets the status of a stored statement of tableType (a bank transfer, ...) that its writer read
// as base: inside the edit the statement is read again and only its status is changed, so that
// what another program stored in its other fields since stays. STV_ERROR_CHANGED when the book
// holds it with another status than base (another program sent, queued or aborted it since),
// VELK_ERROR_NOT_FOUND when it is gone, VELK_ERROR_INVALID for a base never stored; nothing is
// written then.
int BE_Book_ApplyStatementStatus(BE_BOOK *book, int tableType, const BE_STATEMENT *base, int status, int lock);
