#pragma once
// The journal of one ledger account as the accounts page reads and drops it: the engine reads
// and frees it (engine/lib/book/be_book_journal.h, where a large journal is read and freed on
// several threads inside the call); the page counts its book queries and gives the memory of
// a large journal back to the system.
#include <cstddef>
#include <cstdint>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_transaction.h>

typedef struct BE_BOOK BE_BOOK;

// BE_Book_ReadAccountJournal: appends to out one transaction with all its splits per
// transaction that has a split on the account, in ascending id order; queries (may be NULL)
// is raised by the number of book queries made. → 0, or the failed read's code (out is then
// unchanged).
int fmReadAccountJournal(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out, int *queries);

// fmReadAccountJournal with the read cut into parts of ids as STV_DB_QueryReadLinkedParts
// cuts it; fmReadAccountJournal takes 32 parts for a journal of at least 8,192 splits.
int fmReadAccountJournalInParts(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out, int *queries,
                                uint32_t parts, uint32_t minSplitsPerPart);

// Frees the journal's records and the list (journal is NULL afterwards) → the count of its
// transactions, by BE_Transaction_List_FreeJournal (a large one on several threads, so that
// the page waits for a fraction of the time).
std::size_t fmFreeJournal(be::TransactionListPtr &journal);

// To be called once the records of a journal of that many transactions are freed: after a
// journal large enough to be read in parts, gives the memory its records held back to the
// system (velk::releaseFreeMemory); after a smaller one nothing.
void fmJournalFreed(std::size_t transactions);
