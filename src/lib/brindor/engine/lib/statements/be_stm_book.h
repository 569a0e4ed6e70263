#pragma once
// Booking statements as double-entry transactions: one transaction per statement with its
// split on the bank account's asset account and a balancing split on the category's account
// or the currency's automatic equity account; account rules that move the balancing split;
// and the storing of the edited transactions with the account balances.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_ACCOUNT BE_ACCOUNT;
typedef struct BE_ACCOUNT_TREE BE_ACCOUNT_TREE;
typedef struct BE_COMMODITY BE_COMMODITY;
typedef struct BE_RULE_LIST BE_RULE_LIST;
typedef struct BE_STATEMENT_LIST BE_STATEMENT_LIST;
typedef struct BE_TRANSACTION BE_TRANSACTION;
typedef struct BE_TRANSACTION_LIST BE_TRANSACTION_LIST;
typedef struct VELK_STRINGLIST VELK_STRINGLIST;

// Appends one new, unstored transaction per stored statement to transactions; accounts that
// are missing on the way are looked for and created in one edit of its own, so that two
// programs booking at once never make one account twice. 0 or the first failure's code (the
// transactions made before it stay in the list, with the accounts made for them).
int BE_Statement2Transaction_CreateTransactions(BE_BOOK *book, BE_STATEMENT_LIST *statements,
                                                BE_TRANSACTION_LIST *transactions);
// Moves the statements whose currency the book does not know (by code or symbol, as the
// booking looks it up; a statement without currency counts as EUR) from statements to the end
// of unknown, in their order, and appends each such currency once to codes. 0 or the book's
// code (nothing moved).
int BE_Statement2Transaction_TakeUnknownCurrencies(BE_BOOK *book, BE_STATEMENT_LIST *statements,
                                                   BE_STATEMENT_LIST *unknown, VELK_STRINGLIST *codes);
// Moves the statements that a transaction of the book books (one carries the statement's id)
// from statements to the end of booked, in their order → 0 or the book's code (nothing moved).
int BE_Statement2Transaction_TakeBooked(BE_BOOK *book, BE_STATEMENT_LIST *statements, BE_STATEMENT_LIST *booked);
// Stores every transaction with its splits and the account balances in one edit; any failure
// discards everything. The list stays the caller's.
int BE_Statement2Transaction_ImportTransactions(BE_BOOK *book, BE_TRANSACTION_LIST *transactions);
// The automatic equity account of the commodity (a member of accountTree), created when
// missing; NULL on failure.
BE_ACCOUNT *BE_Statement2Transaction_GetAutoEquityAccount(BE_BOOK *book, BE_ACCOUNT_TREE *accountTree,
                                                          const BE_COMMODITY *commodity, int lock);
// Stores account (new; it receives its id) in the table of tableType and, when it has a
// primary commodity, its zero opening-balance transaction against the commodity's automatic
// equity account (a member of accountTree). lock 1: in an edit of its own that a failure
// discards. 0, or VELK_ERROR_GENERIC when the commodity or the equity account cannot be had,
// or the book's code.
int BE_Statement2Transaction_AddAccountWithOpeningBalance(BE_BOOK *book, BE_ACCOUNT_TREE *accountTree,
                                                          int tableType, BE_ACCOUNT *account, int lock);
// The account rules with their compiled statement queries; NULL when there are none or on
// error. The caller frees the list.
BE_RULE_LIST *BE_Statement2Transaction_ReadAndPrepareMatchRules(BE_BOOK *book);
// 1 when the rules moved a split of the transaction to their account, else 0.
int BE_Statement2Transaction_MatchTransaction(BE_BOOK *book, BE_RULE_LIST *rules,
                                              BE_TRANSACTION *transaction);
