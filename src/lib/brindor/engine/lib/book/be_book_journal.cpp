// The journal of one ledger account read with one statement, in parts on several threads
// when it is large, and freed on several threads. Every thread started here has ended when
// the call returns; the threads make or free records and touch nothing else.
#include "engine/lib/book/be_book_journal.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include <strovia/object.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_fieldreads.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_split.h"
#include "engine/lib/book/be_transaction.h"
#include "engine/lib/book/be_transaction_fns.h"

namespace {

int compareIds(const BE_TRANSACTION *a, const BE_TRANSACTION *b, int) {
  const uint32_t ia = BE_Transaction_GetId(a), ib = BE_Transaction_GetId(b);
  return ia < ib ? -1 : ia > ib ? 1 : 0;
}

// A large journal is read in parts of ids by several threads, each taking the next part
// left: more parts than threads keep them all busy to the end. A journal of fewer splits
// than twice this is read whole: setting up the threads would cost more than they save.
constexpr uint32_t kParts = BE_BOOK_READ_PARTS, kMinSplitsPerPart = BE_BOOK_READ_MIN_SPLITS_PER_PART;
// A large journal is freed by up to this many threads, each taking the next run of records
// left: neighbouring records lie together in the pools, whose rooms a thread then gives back
// to lists of one block.
constexpr unsigned kFreeThreads = 8;
constexpr std::size_t kFreeRun = 4096;

// The transactions read for one part, in the order read. Parts read at once by several
// threads lie on cache lines of their own: each thread writes its part at every transaction.
struct alignas(64) JournalPart {
  be::TransactionListPtr list{BE_Transaction_List_new()};
  BE_TRANSACTION *current = nullptr;
  bool ascending = true;

  // Marks the transaction read last once all its splits are in.
  void finishCurrent() {
    const BE_SPLIT_LIST *splits = current ? BE_Transaction_GetSplitList(current) : nullptr;
    if (splits && BE_Split_List_GetCount(splits) > 2)
      BE_Transaction_AddRuntimeFlags(current, BE_TRANSACTION_RTFLAGS_MULTISPLIT);
  }

  int take(STV_OBJECT *parent, STV_OBJECT *child) {
    if (!current || STV_Object_GetObjectId(parent) != BE_Transaction_GetDbId(current)) {
      finishCurrent();
      BE_TRANSACTION *t = nullptr;
      const int r = BE_Transaction_fromObject(parent, &t);
      if (r < 0) return r;
      BE_Transaction_SetDbId(t, STV_Object_GetObjectId(parent));
      ascending = ascending && (!current || BE_Transaction_GetId(current) <= BE_Transaction_GetId(t));
      BE_Transaction_List_Add(t, list.get());
      current = t;
    }
    if (child) {
      BE_SPLIT *s = nullptr;
      const int r = BE_Split_fromObject(child, &s);
      if (r < 0) return r;
      BE_Split_SetDbId(s, STV_Object_GetObjectId(child));
      BE_Transaction_AddSplit(current, s);
    }
    return 0;
  }
};

}  // namespace

int BE_Book_ReadAccountJournal(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out) {
  return BE_Book_ReadAccountJournalInParts(book, accountId, out, kParts, kMinSplitsPerPart);
}

int BE_Book_ReadAccountJournalInParts(BE_BOOK *book, uint32_t accountId, BE_TRANSACTION_LIST *out,
                                      uint32_t partCount, uint32_t minSplitsPerPart) {
  if (!book || !out || partCount == 0) return VELK_ERROR_INVALID;
  std::vector<JournalPart> parts(partCount);
  auto take = [](uint32_t part, STV_OBJECT *parent, STV_OBJECT *child, void *user) {
    return (*static_cast<std::vector<JournalPart> *>(user))[part].take(parent, child);
  };
  const int rv = BE_Book_ReadAccountJournalObjects(book, accountId, partCount, minSplitsPerPart, take, &parts);
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to read the journal of the account (%d)", rv);
    return rv;
  }
  // The account's splits come in their own id order, which is the transactions' in a book
  // written transaction by transaction: then the parts go to the list as they are.
  bool ascending = true;
  const BE_TRANSACTION *last = nullptr;
  for (JournalPart &part : parts) {
    part.finishCurrent();
    const BE_TRANSACTION *first = BE_Transaction_List_First(part.list.get());
    if (!first) continue;
    ascending = ascending && part.ascending && (!last || BE_Transaction_GetId(last) <= BE_Transaction_GetId(first));
    last = BE_Transaction_List_Last(part.list.get());
  }
  be::TransactionListPtr read(BE_Transaction_List_new());
  BE_TRANSACTION_LIST *target = ascending ? out : read.get();
  for (JournalPart &part : parts) BE_Transaction_List_AddList(target, part.list.get());
  if (!ascending) {
    BE_Transaction_List_SetSortFn(read.get(), compareIds);
    BE_Transaction_List_Sort(read.get(), 0);
    BE_Transaction_List_AddList(out, read.get());
  }
  return 0;
}

int BE_Book_JournalIsLarge(std::size_t transactions) { return transactions >= 2 * kMinSplitsPerPart; }

std::size_t BE_Transaction_List_FreeJournal(BE_TRANSACTION_LIST *journal) {
  const std::size_t count = journal ? BE_Transaction_List_GetCount(journal) : 0;
  const unsigned threads = std::min(kFreeThreads, std::thread::hardware_concurrency());
  if (count < 2 * kMinSplitsPerPart || threads < 2) {
    if (journal) BE_Transaction_List_free(journal);
    return count;
  }
  // Off the list first: each record is then freed by one thread alone, and none unlinks from
  // a list another thread changes.
  std::vector<BE_TRANSACTION *> records;
  records.reserve(count);
  while (BE_TRANSACTION *t = BE_Transaction_List_First(journal)) {
    BE_Transaction_List_Del(t);
    records.push_back(t);
  }
  BE_Transaction_List_free(journal);
  std::atomic<std::size_t> next{0};
  auto freeRuns = [&records, &next] {
    for (std::size_t from; (from = next.fetch_add(kFreeRun, std::memory_order_relaxed)) < records.size();)
      for (std::size_t i = from; i < std::min(records.size(), from + kFreeRun); i++) BE_Transaction_free(records[i]);
  };
  std::vector<std::thread> helpers;
  try {
    for (unsigned i = 1; i < threads; i++) helpers.emplace_back(freeRuns);
  } catch (const std::system_error &) {
    // Fewer threads: those started and this one free what is left.
  }
  freeRuns();
  for (std::thread &helper : helpers) helper.join();
  return count;
}

