// Adds 100,000 transactions of two splits each through the book in one edit, reads them
// back and selects the splits of the year, and prints each figure beside the cost of the
// same work done directly on the object database (same run, same schema). Each row is taken
// in pairs in turn (book, raw, book, raw …) until the ratio settles; it prints the median of
// each side and the ratio's median and range.
//
// bench_book [transactions]
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <engine/be_engine.h>
#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/strovia.h>
#include <velkano/date.h>

#include "bench_book_support.h"
#include "bench_pairs.h"

namespace {

using bench::check;
using bench::createBook;
using bench::secondsOf;

// Transaction i (1-based): a day of 2024, two splits on accounts 1 and 2 in commodity 1.
BE_TRANSACTION *makeTransaction(int i) {
  BE_TRANSACTION *t = BE_Transaction_new();
  VELK_DATE *d = VELK_Date_fromGregorian(2024, 1 + (i % 12), 1 + (i % 28));
  BE_Transaction_SetDate(t, d);
  VELK_Date_free(d);
  BE_Transaction_SetMemo(t, "bench");
  return t;
}

BE_SPLIT *makeSplit(uint32_t transactionId, uint32_t accountId, const char *amount) {
  BE_SPLIT *s = BE_Split_new();
  BE_Split_SetTransactionId(s, transactionId);
  BE_Split_SetAccountId(s, accountId);
  BE_Split_SetCommodityId(s, 1);
  STV_VALUE *v = STV_Value_fromString(amount);
  BE_Split_SetAmount(s, v);
  STV_Value_free(v);
  return s;
}

void addMasterData(BE_BOOK *book) {
  BE_COMMODITY *eur = BE_Commodity_new();
  BE_Commodity_SetCode(eur, "EUR");
  check(BE_Book_AddCommodity(book, BE_BOOK_TABLE_TYPE_COMMODITY, eur, 1), "commodity");
  BE_Commodity_free(eur);
  for (const char *name : {"Giro", "Food"}) {
    BE_ACCOUNT *a = BE_Account_new();
    BE_Account_SetName(a, name);
    BE_Account_SetType(a, BE_AccountType_Asset);
    BE_Account_SetPrimaryCommodityId(a, 1);
    check(BE_Book_AddAccount(book, BE_BOOK_TABLE_TYPE_ACCOUNT, a, 1), "account");
    BE_Account_free(a);
  }
}

// The same objects written straight into the tables, ids chosen here.
void addRaw(BE_BOOK *book, int count) {
  STV_DB *db = BE_Book_GetDataBase(book);
  uint32_t tTable = BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_TRANSACTION);
  uint32_t sTable = BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_SPLIT);
  check(STV_DB_BeginEdit(db, 0), "raw begin");
  uint32_t splitId = 0;
  for (int i = 1; i <= count; i++) {
    BE_TRANSACTION *t = makeTransaction(i);
    BE_Transaction_SetId(t, i);
    STV_OBJECT *o = nullptr;
    BE_Transaction_CreateObject(db, tTable, i, &o);
    check(BE_Transaction_toObject(t, o), "raw fill");
    check(STV_DB_AddObject(db, tTable, o), "raw add");
    STV_Object_free(o);
    BE_Transaction_free(t);
    for (auto [account, amount] : {std::pair{1u, "12.50"}, std::pair{2u, "-12.50"}}) {
      BE_SPLIT *s = makeSplit(i, account, amount);
      BE_Split_SetId(s, ++splitId);
      BE_Split_CreateObject(db, sTable, splitId, &o);
      check(BE_Split_toObject(s, o), "raw fill");
      check(STV_DB_AddObject(db, sTable, o), "raw add");
      STV_Object_free(o);
      BE_Split_free(s);
    }
  }
  check(STV_DB_EndEdit(db, 0), "raw end");
}

void addThroughBook(BE_BOOK *book, int count) {
  check(BE_Book_BeginEdit(book, 0), "begin");
  for (int i = 1; i <= count; i++) {
    BE_TRANSACTION *t = makeTransaction(i);
    check(BE_Book_AddTransaction(book, BE_BOOK_TABLE_TYPE_TRANSACTION, t, 0), "add transaction");
    for (auto [account, amount] : {std::pair{1u, "12.50"}, std::pair{2u, "-12.50"}}) {
      BE_SPLIT *s = makeSplit(BE_Transaction_GetId(t), account, amount);
      check(BE_Book_AddSplit(book, BE_BOOK_TABLE_TYPE_SPLIT, s, 0), "add split");
      BE_Split_free(s);
    }
    BE_Transaction_free(t);
  }
  check(BE_Book_EndEdit(book, 0), "end");
}

// Every object of a table read and freed, batch by batch.
size_t readRaw(BE_BOOK *book, int tableType) {
  STV_DB *db = BE_Book_GetDataBase(book);
  uint32_t table = BE_Book_GetTableId(book, tableType);
  uint32_t query = 0;
  check(STV_DB_QuerySubmit(db, table, 0, nullptr, 0, &query), "raw query");
  size_t n = 0;
  uint32_t ids[16];
  uint32_t count = 16;
  int rv = STV_DB_QueryGetFirst(db, query, ids, &count);
  while (rv == 0) {
    for (uint32_t i = 0; i < count; i++) {
      STV_OBJECT *o = nullptr;
      check(STV_DB_ReadObject(db, table, ids[i], &o), "raw read");
      STV_Object_free(o);
      n++;
    }
    count = 16;
    rv = STV_DB_QueryGetNext(db, query, ids, &count);
  }
  STV_DB_QueryClose(db, query);
  return n;
}

void printRow(const char *what, const bench::Pairs &p) {
  std::printf("%-44s %8.3f s   raw %8.3f s   ratio %s\n", what, p.medianWork(), p.medianFloor(),
              p.ratioText().c_str());
  std::fflush(stdout);
}

// A new book with the accounts and commodity, in a folder of its own.
BE_BOOK *newBook(const std::string &root, const char *name, int pair) {
  BE_BOOK *book = createBook(root + "/" + name + std::to_string(pair));
  addMasterData(book);
  return book;
}

}  // namespace

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  const bench::EngineSession session("book", bench::EngineSession::Folder::EngineRoot);
  const std::string &root = session.folder();

  // Each pair adds into new books; the last pair's are read afterwards.
  BE_BOOK *rawBook = nullptr;
  BE_BOOK *book = nullptr;
  int pair = 0;
  bench::Pairs add = bench::measurePairs(
      [&] {
        BE_Book_free(book);
        book = newBook(root, "book", ++pair);
        return secondsOf([&] { addThroughBook(book, count); });
      },
      [&] {
        BE_Book_free(rawBook);
        rawBook = newBook(root, "raw", pair);
        return secondsOf([&] { addRaw(rawBook, count); });
      });
  std::printf("%d transactions, %d splits\n", count, 2 * count);
  printRow("add (BE_Book_AddTransaction/AddSplit, 1 edit)", add);

  size_t rawObjects = 0;
  auto rawRead = [&] {
    return secondsOf([&] {
      rawObjects = readRaw(rawBook, BE_BOOK_TABLE_TYPE_TRANSACTION) + readRaw(rawBook, BE_BOOK_TABLE_TYPE_SPLIT);
    });
  };
  size_t records = 0;
  auto engineRead = [&] {
    return secondsOf([&] {
      BE_TRANSACTION_LIST *tl = BE_Transaction_List_new();
      BE_SPLIT_LIST *sl = BE_Split_List_new();
      check(BE_Book_ReadTransactionList(book, BE_BOOK_TABLE_TYPE_TRANSACTION, tl), "read");
      check(BE_Book_ReadSplitList(book, BE_BOOK_TABLE_TYPE_SPLIT, sl), "read");
      records = BE_Transaction_List_GetCount(tl) + BE_Split_List_GetCount(sl);
      BE_Transaction_List_free(tl);
      BE_Split_List_free(sl);
    });
  };
  printRow("read back (Read*List, decoded records)", bench::measurePairs(engineRead, rawRead));

  VELK_DATE *first = VELK_Date_fromGregorian(2024, 1, 1);
  VELK_DATE *last = VELK_Date_fromGregorian(2024, 12, 31);
  size_t selected = 0;
  auto select = [&] {
    return secondsOf([&] {
      BE_SPLIT_LIST *sl = BE_Split_List_new();
      check(BE_Book_ReadSplitListByDateAndAccount(book, first, last, nullptr, "EUR", sl), "select");
      selected = BE_Split_List_GetCount(sl);
      BE_Split_List_free(sl);
    });
  };
  printRow("split selection over the year", bench::measurePairs(select, rawRead));
  VELK_Date_free(first);
  VELK_Date_free(last);
  std::printf("objects read raw %zu, records read %zu, splits selected %zu\n", rawObjects, records,
              selected);

  BE_Book_free(book);
  BE_Book_free(rawBook);
  return 0;
}
