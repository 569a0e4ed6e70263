// The last step of a restore: the restored book must work exactly like one built by hand.
// Id counters never hand out an id a restored object holds, and a dump without stored account
// balances gets them computed from its splits. The programs then refuse a dump whose records
// do not hold together.
#include <string>
#include <vector>

#include <strovia/db.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include "engine/lib/book/be_account.h"
#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_check.h"
#include "engine/lib/book/be_book_check_structure.h"
#include "engine/lib/exchange/xml/be_xml_p.h"

using namespace be_xml;

namespace {


// Runs fn with the table of the type open; a table the call had to open is closed again.
template <typename Fn>
int withOpenTable(BE_BOOK *book, int tableType, Fn fn) {
  if (BE_Book_GetTableId(book, tableType) != 0)
    return fn();
  int rv = BE_Book_OpenTable(book, tableType, BE_BOOK_FLAGS_READWRITE);
  if (rv < 0)
    return rv;
  rv = fn();
  int closeRv = BE_Book_CloseTable(book, tableType, 0);
  return rv < 0 ? rv : closeRv;
}

int raiseCounters(BE_BOOK *book) {
  const int *types = BE_Book_GetTableIdList(book);
  for (int i = 0; types[i] != BE_BOOK_TABLE_TYPE_END; i++) {
    int tableType = types[i];
    if (tableType == BE_BOOK_TABLE_TYPE_IDCOUNTER)
      continue;
    uint32_t highest = 0;
    int rv = withOpenTable(book, tableType, [&] {
      return STV_DB_GetHighestObjectId(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, tableType), &highest);
    });
    if (rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Cannot read the ids of table [%s] (%d)",
                     BE_Book_GetTableName(book, tableType), rv);
      return rv;
    }
    if (highest == 0)
      continue;
    rv = withOpenTable(book, BE_BOOK_TABLE_TYPE_IDCOUNTER,
                       [&] { return BE_Book_RaiseIdCounter(book, tableType, highest); });
    if (rv < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Cannot set the id counter of table [%s] (%d)",
                     BE_Book_GetTableName(book, tableType), rv);
      return rv;
    }
  }
  return 0;
}

// 1 when the table holds an object, 0 when it is empty.
int tableHoldsObjects(BE_BOOK *book, int tableType) {
  uint32_t id = 0;
  int rv = BE_Book_GetFirstDbIdForQuery(book, tableType, nullptr, &id);
  return rv == 0 ? 1 : rv == VELK_ERROR_NOT_FOUND ? 0 : rv;
}

int computeBalances(BE_BOOK *book) {
  be::AccountTreePtr tree(BE_Account_Tree_new());
  int rv = BE_Book_ReadAccountTree(book, BE_BOOK_TABLE_TYPE_ACCOUNT, tree.get());
  if (rv >= 0)
    rv = BE_Book_CalcAccountTreeBalances(book, tree.get());
  if (rv >= 0)
    rv = BE_Book_WriteAccountTreeBalances(book, tree.get(), 0);
  return rv;
}

// Computes the account balances from the splits when the dump held no balance.
int balancesFromSplits(BE_BOOK *book) {
  return withOpenTable(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, [&] {
    int held = tableHoldsObjects(book, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE);
    if (held != 0)
      return held < 0 ? held : 0;
    return withOpenTable(book, BE_BOOK_TABLE_TYPE_SPLIT, [&] {
      int splits = tableHoldsObjects(book, BE_BOOK_TABLE_TYPE_SPLIT);
      if (splits <= 0)
        return splits;
      VELK_LOG_NOTICE(BE_LOGDOMAIN, "The dump holds no account balances, computing them");
      return withOpenTable(book, BE_BOOK_TABLE_TYPE_ACCOUNT, [&] { return computeBalances(book); });
    });
  });
}

// The tables the reference check reads, open while it lives; those it opened are closed again.
class CheckedTables {
public:
  explicit CheckedTables(BE_BOOK *book) : book_(book) {
    for (int type : {BE_BOOK_TABLE_TYPE_IDCOUNTER, BE_BOOK_TABLE_TYPE_COMMODITY, BE_BOOK_TABLE_TYPE_ACCOUNT,
                     BE_BOOK_TABLE_TYPE_TRANSACTION, BE_BOOK_TABLE_TYPE_SPLIT, BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE}) {
      if (BE_Book_GetTableId(book, type) != 0) continue;
      if (int rv = BE_Book_OpenTable(book, type, BE_BOOK_FLAGS_READWRITE); rv < 0) {
        failure_ = rv;
        return;
      }
      opened_.push_back(type);
    }
  }
  ~CheckedTables() {
    for (int type : opened_) BE_Book_CloseTable(book_, type, 0);
  }
  CheckedTables(const CheckedTables &) = delete;
  CheckedTables &operator=(const CheckedTables &) = delete;
  int failure() const { return failure_; }

private:
  BE_BOOK *book_;
  std::vector<int> opened_;
  int failure_ = 0;
};

}  // namespace

int BE_Book_CheckRestore(BE_BOOK *book) {
  CheckedTables tables(book);
  if (tables.failure() < 0)
    return tables.failure();
  velk::BufferPtr report(VELK_Buffer_new(nullptr, 256, 0, 1));
  int faults = BE_Book_CheckIds(book, report.get());
  if (faults >= 0) {
    const int references = BE_Book_CheckReferences(book, report.get());
    faults = references < 0 ? references : faults + references;
  }
  if (faults >= 0) {
    const int loops = BE_Book_CheckStructure(book, report.get());
    faults = loops < 0 ? loops : faults + loops;
  }
  if (faults == 0)
    faults = BE_Book_CheckSmallestUnits(book, report.get());
  if (faults == 0)
    return 0;
  std::string text = VELK_Buffer_GetStart(report.get());
  const size_t at = text.find("ERROR: ");
  std::string first = at == std::string::npos ? text : text.substr(at + 7);
  first = first.substr(0, first.find('\n'));
  VELK_LOG_ERROR(BE_LOGDOMAIN, "The dump is no sound book, nothing of it is restored: %s", first.c_str());
  return faults < 0 ? faults : VELK_ERROR_BAD_DATA;
}

namespace be_xml {

int finishRestore(BE_BOOK *book) {
  int rv = raiseCounters(book);
  if (rv < 0)
    return rv;
  rv = balancesFromSplits(book);
  if (rv < 0)
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Cannot compute the account balances (%d)", rv);
  return rv;
}

}  // namespace be_xml
