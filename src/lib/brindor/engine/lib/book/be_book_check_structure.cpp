// Checks of the shape of a book's records: parent chains of accounts and splits without a
// transaction.
#include "engine/lib/book/be_book_check_structure.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_split.h>
#include <strovia/object.h>
#include <velkano/buffer.h>
#include <velkano/error.h>

#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_split_facts_p.h"

namespace {

// Two independent passes over a book's records, each adding its fault lines to the shared report
// and returning a count. The account pass loads the whole list and walks parent ids in memory,
// while the split pass lets a query pick the records and takes them one by one. The entry point
// runs them in that order and adds up the counts. A negative result from either ends the run at
// once, before the summary line.
void faultLine(VELK_BUFFER *report, const char *table, uint32_t id, const std::string &text) {
  VELK_Buffer_AppendArgs(report, "  ERROR: table \"%s\", id %u: %s\n", table, id, text.c_str());
}

// Every account whose parents lead back to it, named once with its loop → the count.
int checkAccountLoops(BE_BOOK *book, VELK_BUFFER *report) {
  if (BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_ACCOUNT) == 0) return 0;
  be::AccountListPtr accounts(BE_Account_List_new());
  int rv = BE_Book_ReadAccountList(book, BE_BOOK_TABLE_TYPE_ACCOUNT, accounts.get());
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_Buffer_AppendArgs(report, "  ERROR: the accounts cannot be read (%d)\n", rv);
    return rv;
  }
  std::map<uint32_t, uint32_t> parentOf;
  for (const BE_ACCOUNT *a = BE_Account_List_First(accounts.get()); a; a = BE_Account_List_Next(a))
    parentOf[BE_Account_GetId(a)] = BE_Account_GetParentId(a);
  int faults = 0;
  for (const auto &[id, firstParent] : parentOf) {
    std::vector<uint32_t> chain{id};
    std::set<uint32_t> seen{id};
    // With 3 under 4 and 4 under 3, the walk from 3 gives 3, 4, 3 and is reported; the walk from 4
    // reports 4, 3, 4 as a second fault. An account 5 under 3 gives 5, 3, 4, 3: the set of seen
    // ids stops it there, as it would otherwise circle forever without meeting 5.
    for (uint32_t parent = firstParent; parent != 0;) {
      chain.push_back(parent);
      if (parent == id || !seen.insert(parent).second) break;
      const auto up = parentOf.find(parent);
      // A parent id without an account ends the walk like a top-level account, so it is no loop.
      parent = up == parentOf.end() ? 0 : up->second;
    }
    if (chain.size() < 2 || chain.back() != id) continue;  // ends at the top, or in another's loop
    std::string text = "its parents come back to it (";
    for (size_t i = 0; i < chain.size(); i++) text += (i ? ", " : "") + std::to_string(chain[i]);
    faultLine(report, "account", id, text + ")");
    faults++;
  }
  return faults;
}

// Every split stored with transaction id 0 → the count.
int checkSplitsWithoutTransaction(BE_BOOK *book, VELK_BUFFER *report) {
  if (BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_SPLIT) == 0) return 0;
  int faults = 0;
  const int rv = be_book_detail::forEachQueryObject(
      book, BE_BOOK_TABLE_TYPE_SPLIT, 0, "$transactionId<=0", [&](STV_OBJECT *object) {
        BE_SPLIT *raw = nullptr;
        // The split is handed to its owner before the result is looked at, so both outcomes
        // release it. When decoding fails there is no record id to rely on, and the line names the
        // object id instead.
        const int decoded = BE_Split_fromObject(object, &raw);
        be::SplitPtr split(raw);
        const uint32_t id = decoded < 0 ? STV_Object_GetObjectId(object) : BE_Split_GetId(split.get());
        faultLine(report, "split", id, "it belongs to no transaction (transaction id 0) yet counts in its account");
        faults++;
        return 0;
      });
  if (rv < 0) {
    VELK_Buffer_AppendArgs(report, "  ERROR: the splits cannot be read (%d)\n", rv);
    return rv;
  }
  return faults;
}

}  // namespace

int BE_Book_CheckStructure(BE_BOOK *book, VELK_BUFFER *report) {
  BE_BOOK_ASSERT(book);
  int faults = 0;
  for (auto check : {checkAccountLoops, checkSplitsWithoutTransaction}) {
    const int found = check(book, report);
    if (found < 0) return found;
    faults += found;
  }
  if (faults)
    VELK_Buffer_AppendArgs(report, "Account parents and split owners: %d faults\n", faults);
  else
    VELK_Buffer_AppendString(report, "Account parents and split owners: ok\n");
  return faults;
}
