#pragma once
// Reading the journal of one ledger account with one statement: the account's splits, by the
// index of their account id, name their transactions, which come with all of their splits
// through the indexed id columns. The work grows with the account's share of the book, never
// with the book; a large journal is read in parts by several threads at once.
#include <cstddef>
#include <cstdint>

#include <engine/be_holders.h>
#include <engine/lib/book/be_transaction.h>

typedef struct BE_BOOK BE_BOOK;

// Appends to out one transaction with all its splits per transaction that has a split on
// the account (several splits on it still give one), in ascending id order; a transaction
// with more than two splits carries BE_TRANSACTION_RTFLAGS_MULTISPLIT. queries (may be NULL)
// is raised by the number of book queries made. → 0, or the failed read's code (out is then
// unchanged).
int fmReadAccountJournal(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out, int *queries);

// fmReadAccountJournal with the read cut into parts of ids as STV_DB_QueryReadLinkedParts
// cuts it; fmReadAccountJournal takes 32 parts for a journal of at least 8,192 splits.
int fmReadAccountJournalInParts(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out, int *queries,
                                uint32_t parts, uint32_t minSplitsPerPart);

// Frees the journal's records and the list (journal is NULL afterwards) → the count of its
// transactions. The records of a journal large enough to be read in parts are taken off the
// list, then freed in runs by several threads at once, so that the page waits for a fraction
// of the time; a record with a further reference survives, in no list. The records' parts
// (splits, their values) must be shared with no record outside the journal: references are
// dropped on several threads.
std::size_t fmFreeJournal(be::TransactionListPtr &journal);

// To be called once the records of a journal of that many transactions are freed: after a
// journal large enough to be read in parts, gives the memory its records held back to the
// system (velk::releaseFreeMemory); after a smaller one nothing.
void fmJournalFreed(std::size_t transactions);
