// Reading many records of one table straight from their stored fields.
#include "engine/lib/book/be_book_fieldreads.h"

#include <vector>

#include <strovia/column.h>
#include <strovia/db.h>
#include <strovia/holders.h>
#include <strovia/object.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_book_split_facts_p.h"
#include "engine/lib/book/be_split.h"
#include "engine/lib/book/be_statement.h"
#include "engine/lib/book/be_transaction.h"

using be_book_detail::columnIndexOf;

namespace {

// The indexes of every stored field of a record type (a column list the call takes and frees).
std::vector<int> allFields(STV_COLUMN_LIST *columnList) {
  stv::ColumnListPtr columns(columnList);
  std::vector<int> fields(static_cast<size_t>(STV_Column_List_GetCount(columns.get())));
  for (size_t i = 0; i < fields.size(); i++) fields[i] = static_cast<int>(i);
  return fields;
}

// Every stored field of transactions and of splits, and the id fields that link them.
struct JournalFields {
  std::vector<int> transaction = allFields(BE_Transaction_CreateColumnList());
  std::vector<int> split = allFields(BE_Split_CreateColumnList());
  int transactionId = columnIndexOf(BE_Transaction_CreateColumnList(), "id");
  int splitTransactionId = columnIndexOf(BE_Split_CreateColumnList(), "transactionId");
};

const JournalFields &journalFields() {
  static const JournalFields fields;
  return fields;
}

struct StatementRead {
  BE_BOOK_STATEMENT_FN fn;
  void *userData;
  BE_BOOK_STATEMENT_PICK_FN pick = nullptr;
};

// Where a statement's date and value are stored.
struct StatementPickFields {
  int date = columnIndexOf(BE_Statement_CreateColumnList(), "date");
  int value = columnIndexOf(BE_Statement_CreateColumnList(), "value");
};

int takeStatement(STV_OBJECT *object, void *user) {
  auto *read = static_cast<StatementRead *>(user);
  if (read->pick) {
    static const StatementPickFields at;
    velk::DatePtr date(STV_Object_GetFieldDate(object, at.date));
    stv::ValuePtr value(STV_Object_GetFieldValue(object, at.value));
    if (!read->pick(date.get(), value.get(), read->userData)) return 0;
  }
  BE_STATEMENT *st = nullptr;
  if (const int rv = BE_Statement_fromObject(object, &st); rv < 0) {
    // As the book's reader: an object that is no statement is skipped.
    VELK_LOG_ERROR(BE_LOGDOMAIN, "here (%d)", rv);
    return 0;
  }
  BE_Statement_SetDbId(st, STV_Object_GetObjectId(object));
  return read->fn(st, read->userData);
}

struct IdRead {
  int field;
  BE_BOOK_ID_FN fn;
  void *userData;
};

int takeStatementId(STV_OBJECT *object, void *user) {
  auto *read = static_cast<IdRead *>(user);
  int64_t id = 0;
  if (STV_Object_GetFieldInt64(object, read->field, &id) < 0 || id <= 0 || id > UINT32_MAX) return 0;
  return read->fn(static_cast<uint32_t>(id), read->userData);
}

}  // namespace

int BE_Book_ReadBookedStatementIds(BE_BOOK *book, BE_BOOK_ID_FN fn, void *userData) {
  if (book == nullptr || fn == nullptr) return VELK_ERROR_INVALID;
  static const int field = columnIndexOf(BE_Transaction_CreateColumnList(), "statementId");
  IdRead read{field, fn, userData};
  return be_book_detail::readQueryFields(book, BE_BOOK_TABLE_TYPE_TRANSACTION, "$statementId>0", &field, 1,
                                         takeStatementId, &read);
}

int BE_Book_ReadBankAccountStatements(BE_BOOK *book, uint32_t bankAccountId, BE_BOOK_STATEMENT_FN fn, void *userData) {
  return BE_Book_ReadStatementsOfQuery(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT,
                                       be_book_detail::idQuery("bankAccountId", bankAccountId).c_str(), nullptr, nullptr,
                                       fn, userData);
}

int BE_Book_ReadStatementsOfQuery(BE_BOOK *book, int tableType, const char *query, const char *const *fieldNames,
                                  BE_BOOK_STATEMENT_PICK_FN pick, BE_BOOK_STATEMENT_FN fn, void *userData) {
  if (book == nullptr || fn == nullptr) return VELK_ERROR_INVALID;
  static const std::vector<int> all = allFields(BE_Statement_CreateColumnList());
  std::vector<int> named;
  for (const char *const *name = fieldNames; name && *name; name++) {
    named.push_back(columnIndexOf(BE_Statement_CreateColumnList(), *name));
    if (named.back() < 0) {
      VELK_LOG_ERROR(BE_LOGDOMAIN, "No statement field [%s]", *name);
      return VELK_ERROR_INVALID;
    }
  }
  const std::vector<int> &fields = fieldNames ? named : all;
  StatementRead read{fn, userData, pick};
  return be_book_detail::readQueryFields(book, tableType, query, fields.data(), static_cast<uint32_t>(fields.size()),
                                         takeStatement, &read);
}

int BE_Book_ReadAccountJournalObjects(BE_BOOK *book, uint32_t accountId, uint32_t parts, uint32_t minSplitsPerPart,
                                      BE_BOOK_JOURNAL_FN fn, void *userData) {
  if (book == nullptr || fn == nullptr || parts == 0) return VELK_ERROR_INVALID;
  const JournalFields &f = journalFields();
  const STV_DB_LINKED_SIDE transactions{BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_TRANSACTION), f.transactionId,
                                        f.transaction.data(), static_cast<uint32_t>(f.transaction.size())};
  const STV_DB_LINKED_SIDE splits{BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_SPLIT), f.splitTransactionId,
                                  f.split.data(), static_cast<uint32_t>(f.split.size())};
  const int rv =
      STV_DB_QueryReadLinkedParts(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_SPLIT),
                                  be_book_detail::idQuery("accountId", accountId).c_str(), f.splitTransactionId,
                                  &transactions, &splits, parts, minSplitsPerPart, fn, userData);
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "here (%d)", rv);
  return rv;
}
