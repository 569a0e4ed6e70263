#pragma once
// Reading the journal of one ledger account with one statement: the account's splits, by the
// index of their account id, name their transactions, which come with all of their splits
// through the indexed id columns. The work grows with the account's share of the book, never
// with the book. A large journal is read in parts by several threads at once and freed by
// several threads at once; each call returns only after its threads ended, and the threads
// make or free records and nothing else.
#include <cstddef>
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct BE_TRANSACTION_LIST BE_TRANSACTION_LIST;

// Appends to out one transaction with all its splits per transaction that has a split on
// the account (several splits on it still give one), in ascending id order; a transaction
// with more than two splits carries BE_TRANSACTION_RTFLAGS_MULTISPLIT. A journal of at least
// 8,192 splits is read in 32 parts of ids by up to 8 threads (BE_Book_ReadAccountJournalObjects).
// → 0, or the failed read's code (out is then unchanged).
int BE_Book_ReadAccountJournal(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out);
// BE_Book_ReadAccountJournal with the read cut into `parts` parts of ids when the account has
// at least twice minSplitsPerPart splits.
int BE_Book_ReadAccountJournalInParts(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out,
                                      uint32_t parts, uint32_t minSplitsPerPart);

// Frees the journal's records and the list → the count of its transactions. The records of a
// journal large enough to be read in parts are taken off the list, then freed in runs by up to
// 8 threads at once; a record with a further reference survives, in no list. The records' parts
// (splits, their values) must be shared with no record outside the journal: references are
// dropped on several threads.
std::size_t BE_Transaction_List_FreeJournal(BE_TRANSACTION_LIST *journal);
// 1 when a journal of that many transactions is large enough to be read in parts, else 0.
int BE_Book_JournalIsLarge(std::size_t transactions);
