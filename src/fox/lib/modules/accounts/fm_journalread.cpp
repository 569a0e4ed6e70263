/*
 * Thin wrappers that count the query, pass the read to the engine and hand memory back after a
 * large journal is freed.
 */
#include <modules/accounts/fm_journalread.h>

#include <engine/lib/book/be_book_journal.h>
#include <velkano/roompool.h>

int fmReadAccountJournal(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out, int *queries) {
  // Raised before the read, so a failed read is counted too.
  if (queries) (*queries)++;
  return BE_Book_ReadAccountJournal(book, accountId, out);
}

int fmReadAccountJournalInParts(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out, int *queries,
                                uint32_t parts, uint32_t minSplitsPerPart) {
  if (queries) (*queries)++;
  return BE_Book_ReadAccountJournalInParts(book, accountId, out, parts, minSplitsPerPart);
}

std::size_t fmFreeJournal(be::TransactionListPtr &journal) {
  // release() empties the holder first, so the list has one owner.
  return BE_Transaction_List_FreeJournal(journal.release());
}

void fmJournalFreed(std::size_t transactions) {
  if (BE_Book_JournalIsLarge(transactions)) velk::releaseFreeMemory();
}
