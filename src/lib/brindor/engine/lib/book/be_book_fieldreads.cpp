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
#include "engine/lib/book/be_statement_fns.h"
#include "engine/lib/book/be_transaction.h"

using be_book_detail::columnIndexOf;

namespace {

// The indexes of every stored field of a record type (a column list the call takes and frees).
std::vector<int> allFields(STV_COLUMN_LIST *columnList) {
  // Takes over the list and frees it on return. A field's index is its position in the list, so
  // three columns give 0, 1, 2.
  stv::ColumnListPtr columns(columnList);
  std::vector<int> fields(static_cast<size_t>(STV_Column_List_GetCount(columns.get())));
  for (size_t i = 0; i < fields.size(); i++) fields[i] = static_cast<int>(i);
  return fields;
}

// Every stored field of transactions and of splits, and the id fields that link them.
struct JournalFields {
  // The link fields are looked up by column name, so they follow when a column moves in its list.
  std::vector<int> transaction = allFields(BE_Transaction_CreateColumnList());
  std::vector<int> split = allFields(BE_Split_CreateColumnList());
  int transactionId = columnIndexOf(BE_Transaction_CreateColumnList(), "id");
  int splitTransactionId = columnIndexOf(BE_Split_CreateColumnList(), "transactionId");
};

// Built on the first call and kept for the life of the program, so the field arrays handed to the
// database stay valid during every read.
const JournalFields &journalFields() {
  static const JournalFields fields;
  return fields;
}

// Carries the caller's function and its data through the single user pointer of the database read.
struct StatementRead {
  BE_BOOK_STATEMENT_FN fn;
  void *userData;
};

// Turns one stored object into a statement record and hands it to fn. The record is not freed here
// after that, so fn has to take care of it. What fn returns goes back to the read unchanged.
int takeStatement(STV_OBJECT *object, void *user) {
  auto *read = static_cast<StatementRead *>(user);
  BE_STATEMENT *st = nullptr;
  if (const int rv = BE_Statement_fromObject(object, &st); rv < 0) {
    // As the book's reader: an object that is no statement is skipped.
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to read a statement from its stored object (%d)", rv);
    return 0;
  }
  // The object id is not among the decoded fields; without this step the record would not know
  // which stored object it came from.
  BE_Statement_SetDbId(st, STV_Object_GetObjectId(object));
  return read->fn(st, read->userData);
}

// Where the compared fields of a statement are stored, date and value first (they pick).
struct ComparedFields {
  // Gives the field index of a column name; the members below call it while they are being
  // initialized.
  int at(const char *name) const { return columnIndexOf(BE_Statement_CreateColumnList(), name); }
  // Members are initialized in the order of their declaration, so these must stay above the list
  // that copies them. Date and value must remain the first two entries of that list, because
  // BE_Book_ReadComparedStatements tells the database that two leading fields pick.
  int date = at("date"), value = at("value"), valutaDate = at("valutaDate"), bankAccountId = at("bankAccountId"),
      fiId = at("fiId"), localCountry = at("localCountry"), localBankCode = at("localBankCode"),
      localAccountNumber = at("localAccountNumber"), localIban = at("localIban"), localBic = at("localBic"),
      remoteCountry = at("remoteCountry"), remoteBankCode = at("remoteBankCode"),
      remoteAccountNumber = at("remoteAccountNumber"), remoteIban = at("remoteIban"), remoteBic = at("remoteBic"),
      currency = at("currency"), purpose = at("purpose"), remoteName = at("remoteName");
  // In reading order: the two that pick first.
  std::vector<int> all{date,      value,          valutaDate,         bankAccountId,  fiId,
                       localCountry, localBankCode, localAccountNumber, localIban,      localBic,
                       remoteCountry, remoteBankCode, remoteAccountNumber, remoteIban, remoteBic,
                       currency,  purpose,        remoteName};
};

const ComparedFields &comparedFields() {
  static const ComparedFields fields;
  return fields;
}

// One read of compared fields: the value and the comparison forms are reused for every
// statement.
struct ComparedRead {
  // pickCompared leaves the date and value of the current statement here and takeCompared uses
  // them, so neither is parsed twice.
  BE_BOOK_STATEMENT_PICK_FN pick;
  BE_BOOK_COMPARED_FN fn;
  void *userData;
  // As storedDate gives it: -1 is kept, so that takeCompared can still skip the statement.
  int date = 0;
  // Tells whether value belongs to the current statement; when false, value may still hold
  // something from an earlier one and must not be used.
  bool hasValue = false;
  stv::ValuePtr value{STV_Value_new()};
  velk::BufferPtr purpose{velk::newBuffer(256)}, remoteName{velk::newBuffer(256)};
};

// A stored date as a record reads it: 0 when unset or empty, -1 when it is no date.
int storedDate(const STV_OBJECT *object, int field) {
  const char *text = nullptr;
  // A field that cannot be read as text counts as unset too; only a text that does not parse as a
  // date gives -1.
  if (STV_Object_GetFieldString(object, field, &text) < 0 || text == nullptr || *text == 0) return 0;
  velk::DatePtr date(VELK_Date_fromString(text));
  return date ? BE_Statement_ComparedDate(date.get()) : -1;
}

// First step for a statement: reads the date and value and lets the caller's pick decide on them.
// Its return value goes back to the database read as it is.
int pickCompared(STV_OBJECT *object, void *user) {
  auto *read = static_cast<ComparedRead *>(user);
  const ComparedFields &at = comparedFields();
  read->date = storedDate(object, at.date);
  const char *value = nullptr;
  // A missing or unreadable value does not drop the statement: pick, and later fn, get NULL for
  // it.
  read->hasValue = STV_Object_GetFieldString(object, at.value, &value) >= 0 && value != nullptr &&
                   STV_Value_SetFromString(read->value.get(), value) >= 0;
  // pick sees 0 for an unset date as well as for one that does not parse. The second kind may thus
  // be picked, and is then skipped by takeCompared, which still finds -1 in read->date.
  return read->pick(read->date > 0 ? read->date : 0, read->hasValue ? read->value.get() : nullptr, read->userData);
}

// Returns the text without copying it; a field that cannot be read gives NULL.
const char *fieldText(const STV_OBJECT *object, int field) {
  const char *text = nullptr;
  return STV_Object_GetFieldString(object, field, &text) < 0 ? nullptr : text;
}

// A buffer's text, NULL when empty.
const char *bufferText(VELK_BUFFER *buffer) {
  // A text of which the comparison form leaves nothing thus looks the same to fn as a missing one.
  return VELK_Buffer_GetUsedBytes(buffer) ? VELK_Buffer_GetStart(buffer) : nullptr;
}

// Second step for a picked statement: completes the fields and passes them to fn. Date and value
// come from the last pickCompared call, so that call must have been for this same object.
int takeCompared(STV_OBJECT *object, void *user) {
  auto *read = static_cast<ComparedRead *>(user);
  const ComparedFields &at = comparedFields();
  // An unset value date gives 0 and is accepted; only one that does not parse leads to the skip
  // below.
  const int valutaDate = storedDate(object, at.valutaDate);
  int64_t bankAccountId = 0;
  // As the record's reader: a statement whose dates or id do not read is skipped.
  if (read->date < 0 || valutaDate < 0 || STV_Object_GetFieldInt64(object, at.bankAccountId, &bankAccountId) < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Stored statement %u does not read, skipped", STV_Object_GetObjectId(object));
    return 0;
  }
  // The buffers are shared by all statements and the calls below append, so without the reset the
  // text of the statement before would stay in front.
  VELK_Buffer_Reset(read->purpose.get());
  BE_Statement_AppendComparedPurpose(fieldText(object, at.purpose), read->purpose.get());
  VELK_Buffer_Reset(read->remoteName.get());
  BE_Statement_AppendComparedRemoteName(fieldText(object, at.remoteName), read->remoteName.get());
  // The initializers go by position and must keep the member order of BE_STATEMENT_COMPARED. The
  // bank account id keeps its low 32 bits, so a stored -1 becomes 4294967295. The value and the
  // two prepared texts lie in storage that the next statement overwrites: fn must copy what it
  // wants to keep.
  const BE_STATEMENT_COMPARED fields{static_cast<uint32_t>(static_cast<uint64_t>(bankAccountId)),
                                     read->date,
                                     valutaDate,
                                     read->hasValue ? read->value.get() : nullptr,
                                     fieldText(object, at.fiId),
                                     fieldText(object, at.localCountry),
                                     fieldText(object, at.localBankCode),
                                     fieldText(object, at.localAccountNumber),
                                     fieldText(object, at.localIban),
                                     fieldText(object, at.localBic),
                                     fieldText(object, at.remoteCountry),
                                     fieldText(object, at.remoteBankCode),
                                     fieldText(object, at.remoteAccountNumber),
                                     fieldText(object, at.remoteIban),
                                     fieldText(object, at.remoteBic),
                                     fieldText(object, at.currency),
                                     bufferText(read->purpose.get()),
                                     bufferText(read->remoteName.get())};
  return read->fn(STV_Object_GetObjectId(object), &fields, read->userData);
}

struct IdRead {
  int field;
  BE_BOOK_ID_FN fn;
  void *userData;
};

int takeStatementId(STV_OBJECT *object, void *user) {
  auto *read = static_cast<IdRead *>(user);
  int64_t id = 0;
  // Ids outside 1 to 4294967295 are passed over, because the cast below would change them:
  // 4294967296 would arrive as 0. Returning 0 goes on with the next transaction.
  if (STV_Object_GetFieldInt64(object, read->field, &id) < 0 || id <= 0 || id > UINT32_MAX) return 0;
  return read->fn(static_cast<uint32_t>(id), read->userData);
}

}  // namespace

// Reads a single field of each transaction instead of decoding whole records. Duplicates are not
// removed here: a statement named by two transactions is reported twice.
int BE_Book_ReadBookedStatementIds(BE_BOOK *book, BE_BOOK_ID_FN fn, void *userData) {
  if (book == nullptr || fn == nullptr) return VELK_ERROR_INVALID;
  static const int field = columnIndexOf(BE_Transaction_CreateColumnList(), "statementId");
  IdRead read{field, fn, userData};
  return be_book_detail::readQueryFields(book, BE_BOOK_TABLE_TYPE_TRANSACTION, "$statementId>0", &field, 1,
                                         takeStatementId, &read);
}

int BE_Book_ReadBankAccountStatements(BE_BOOK *book, uint32_t bankAccountId, BE_BOOK_STATEMENT_FN fn, void *userData) {
  // The null field list asks for every stored field, so fn gets complete statements.
  return BE_Book_ReadStatementsOfQuery(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT,
                                       be_book_detail::idQuery("bankAccountId", bankAccountId).c_str(), nullptr, fn,
                                       userData);
}

// Reads in two steps, so that the many text fields are needed only for statements whose date and
// value the caller picked. Statements arrive as compared fields, without a record being built for
// each.
int BE_Book_ReadComparedStatements(BE_BOOK *book, int tableType, const char *query, BE_BOOK_STATEMENT_PICK_FN pick,
                                   BE_BOOK_COMPARED_FN fn, void *userData) {
  if (book == nullptr || pick == nullptr || fn == nullptr) return VELK_ERROR_INVALID;
  // The database is called directly below, so the book and the table type are checked here first.
  int rv = be_book_detail::checkOpenAndType(book, tableType);
  if (rv < 0) return rv;
  const std::vector<int> &fields = comparedFields().all;
  ComparedRead read{pick, fn, userData};
  // The 2 is the number of leading fields that pickCompared gets to see: date and value. It has to
  // match the order in ComparedFields.
  rv = STV_DB_QueryReadPickedFields(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, tableType), query,
                                    fields.data(), static_cast<uint32_t>(fields.size()), 2, pickCompared,
                                    takeCompared, &read);
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the statements to compare (%d)", rv);
  return rv;
}

// fieldNames ends with a null entry: {"date", "value", nullptr} reads two fields. An unknown name
// is refused before anything is read.
int BE_Book_ReadStatementsOfQuery(BE_BOOK *book, int tableType, const char *query, const char *const *fieldNames,
                                  BE_BOOK_STATEMENT_FN fn, void *userData) {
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
  // The pointer decides, not the number of names: a list that holds just its null entry selects no
  // field, while a null list selects all.
  const std::vector<int> &fields = fieldNames ? named : all;
  StatementRead read{fn, userData};
  return be_book_detail::readQueryFields(book, tableType, query, fields.data(), static_cast<uint32_t>(fields.size()),
                                         takeStatement, &read);
}

// The query finds the splits of the account, and their transactionId is the link: it is matched
// with the id of transactions and with the transactionId of splits. The split table therefore
// appears twice, once to be searched and once as a linked side, so that the splits on other
// accounts can come along with their transaction.
int BE_Book_ReadAccountJournalObjects(BE_BOOK *book, uint32_t accountId, uint32_t parts, uint32_t minSplitsPerPart,
                                      BE_BOOK_JOURNAL_FN fn, void *userData) {
  if (book == nullptr || fn == nullptr || parts == 0) return VELK_ERROR_INVALID;
  const JournalFields &f = journalFields();
  // Each side names its table, the field that holds the link, and the fields to read. The arrays
  // belong to the static JournalFields and outlive the call.
  const STV_DB_LINKED_SIDE transactions{BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_TRANSACTION), f.transactionId,
                                        f.transaction.data(), static_cast<uint32_t>(f.transaction.size())};
  const STV_DB_LINKED_SIDE splits{BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_SPLIT), f.splitTransactionId,
                                  f.split.data(), static_cast<uint32_t>(f.split.size())};
  // fn goes to the database as it is, so it gets stored objects, not decoded records.
  const int rv =
      STV_DB_QueryReadLinkedParts(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_SPLIT),
                                  be_book_detail::idQuery("accountId", accountId).c_str(), f.splitTransactionId,
                                  &transactions, &splits, parts, minSplitsPerPart, fn, userData);
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the journal of the account (%d)", rv);
  return rv;
}
