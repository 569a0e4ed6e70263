// Standing orders reported by the bank: added when new, rewritten with their recurrence when
// the book holds them.
#include <cstdio>

#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_import.h>
#include <engine/lib/statements/be_stm_p.h>
#include <strovia/db.h>
#include <strovia/object.h>
#include <velkano/date.h>
#include <velkano/logger.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

namespace {

constexpr int kRecurrenceTable = BE_BOOK_TABLE_TYPE_STORECURRENCE;

// Builds the statement in a local holder and moves it to out at the end, so out stays as it was
// when the conversion fails. The bank account id is set after the conversion so that the caller's
// id is the one that counts.
int convert(const ZV_TRANSACTION *t, uint32_t bankAccountId, be::StatementPtr &out) {
  be::StatementPtr st(BE_Statement_new());
  int rv = BE_StatementImport_TransactionToStatement(t, st.get());
  if (rv < 0) return rv;
  BE_Statement_SetBankAccountId(st.get(), bankAccountId);
  out = std::move(st);
  return 0;
}

// A recurrence points to its owner by table type and statement id together. The statement
// therefore needs its final id before this is called.
void bindRecurrence(BE_RECURRENCE *rec, int tableType, uint32_t statementId) {
  velk::DatePtr today(VELK_Date_CurrentDate());
  BE_Recurrence_SetLastUpdated(rec, today.get());
  BE_Recurrence_SetOwnerType(rec, tableType);
  BE_Recurrence_SetOwnerId(rec, statementId);
}

// Stores a standing order in two steps, the statement first and then its recurrence, since the
// recurrence refers to the statement.
int addStandingOrder(BE_BOOK *book, const ZV_TRANSACTION *t, int tableType, uint32_t bankAccountId) {
  be::StatementPtr st;
  int rv = convert(t, bankAccountId, st);
  if (rv < 0) return rv;
  VELK_LOG_INFO(BE_LOGDOMAIN, "Adding standing order for bank account id %u", bankAccountId);
  rv = BE_Book_AddStatement(book, tableType, st.get(), 0);
  if (rv < 0) return rv;
  BE_RECURRENCE *rec = BE_Statement_GetRecurrence(st.get());
  // A standing order without recurrence is accepted: the statement alone is stored and the result
  // is 0.
  if (!rec) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No recurrence information, not adding one");
    return 0;
  }
  // The id is read from the statement after it was added, not before, so the recurrence gets the
  // id under which the book holds it.
  bindRecurrence(rec, tableType, BE_Statement_GetId(st.get()));
  VELK_LOG_INFO(BE_LOGDOMAIN, "Adding recurrence to statement %u", BE_Statement_GetId(st.get()));
  return BE_Book_AddRecurrence(book, kRecurrenceTable, rec, 0);
}

// Replaces the content of a stored standing order while keeping its identity. The stored version
// is read just to learn the ids of the statement and its recurrence; all other content comes from
// the bank's transaction.
int updateStandingOrder(BE_BOOK *book, const ZV_TRANSACTION *t, int tableType, uint32_t bankAccountId,
                        uint32_t dbId) {
  VELK_LOG_INFO(BE_LOGDOMAIN, "Updating standing order");
  STV_OBJECT *raw = nullptr;
  int rv = STV_DB_ReadObject(BE_Book_GetDataBase(book), BE_Book_GetTableId(book, tableType), dbId, &raw);
  if (rv < 0) return rv;
  stv::ObjectPtr object(raw);
  BE_STATEMENT *read = nullptr;
  rv = BE_Statement_fromObject(object.get(), &read);
  if (rv < 0) return rv;
  be::StatementPtr stored(read);
  BE_Statement_SetDbId(stored.get(), dbId);
  // Loads the parts kept outside the statement's own row. Without this step the recurrence asked
  // for next would not be there, and the update would end early.
  rv = BE_Book_ReadBankStandingOrderSubObjects(book, stored.get());
  if (rv < 0) return rv;
  const BE_RECURRENCE *storedRec = BE_Statement_GetRecurrence(stored.get());
  if (!storedRec) return 0;  // a standing order kept without recurrence is left alone

  be::StatementPtr st;
  rv = convert(t, bankAccountId, st);
  if (rv < 0) return rv;
  // The new statement takes over both ids of the stored one, so the write hits the existing row
  // and references by statement id stay valid.
  BE_Statement_SetId(st.get(), BE_Statement_GetId(stored.get()));
  BE_Statement_SetDbId(st.get(), dbId);
  BE_RECURRENCE *rec = BE_Statement_GetRecurrence(st.get());
  // When the bank now sends no recurrence, the statement is still rewritten and the stored
  // recurrence stays untouched.
  if (rec) {
    BE_Recurrence_SetId(rec, BE_Recurrence_GetId(storedRec));
    BE_Recurrence_SetDbId(rec, BE_Recurrence_GetDbId(storedRec));
    bindRecurrence(rec, tableType, BE_Statement_GetId(st.get()));
  }
  rv = BE_Book_WriteStatement(book, tableType, st.get(), 0);
  if (rv < 0) return rv;
  return rec ? BE_Book_WriteRecurrence(book, kRecurrenceTable, rec, 0) : 0;
}

}  // namespace

// Handles the account's standing orders one by one. The first one that cannot be stored ends the
// loop with its code, and those after it are not tried.
int BE_StatementImport_ImportStandingOrders(BE_BOOK *book, ZV_IMEXPORTER_ACCOUNTINFO *accountInfo,
                                            int tableType, uint32_t bankAccountId, uint32_t) {
  for (ZV_TRANSACTION *t = ZV_ImExporterAccountInfo_GetFirstTransaction(accountInfo, ZV_Transaction_TypeStandingOrder, 0);
       t; t = ZV_Transaction_List_FindNextByType(t, ZV_Transaction_TypeStandingOrder, 0)) {
    const char *fiId = ZV_Transaction_GetFiId(t);
    // The bank's id is the key for finding the order again. Without it a repeated import could not
    // tell a known order from a new one, so it is passed over.
    if (!be_stm::hasText(fiId)) continue;
    VELK_LOG_INFO(BE_LOGDOMAIN, "Handling standing order [%s]", fiId);
    // Large enough for the longest case: 17 characters, up to 10 digits of the account id, 13 more
    // characters and the final zero make 41.
    char prefix[64];
    snprintf(prefix, sizeof(prefix), "($bankAccountId==%u) && ($fiId==", bankAccountId);
    // The bank's id has no fixed length, so it is joined in a string here instead of being printed
    // into the prefix buffer.
    const std::string query = be_stm::queryWithText(prefix, fiId, ")");
    uint32_t dbId = 0;
    int rv = BE_Book_GetFirstDbIdForQuery(book, tableType, query.c_str(), &dbId);
    // A failed lookup and a row id of 0 are treated alike: the order counts as not held and is
    // added.
    rv = (rv < 0 || dbId == 0) ? addStandingOrder(book, t, tableType, bankAccountId)
                               : updateStandingOrder(book, t, tableType, bankAccountId, dbId);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to store the standing order (%d)", rv);
      return rv;
    }
  }
  return 0;
}
