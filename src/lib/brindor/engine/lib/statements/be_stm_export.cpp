// Statements and transfers converted back into banking transactions; statuses and
// recurrence periods mapped as the inverse of the import's.
#include "engine/lib/statements/be_stm_export.h"

#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_p.h>
#include <strovia/object.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <zentavo/holders.h>
#include <zentavo/imexporter.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>

namespace {

void setStatus(const BE_STATEMENT *st, ZV_TRANSACTION *t) {
  // Enqueued goes out as sending; statuses outside -1..10 leave the transaction's alone.
  static const int kMap[] = {-1, 0, 2, 2, 4, 5, 6, 7, 8, 9, 10, 3};
  const int status = BE_Statement_GetStatus(st);
  // The index is shifted by one so that -1 reads the first entry. Status 10 reads entry 11 and
  // goes out as 3, which statusFromBanking turns back into 10; status 1 goes out as 2 and would
  // come back as 2.
  if (status >= -1 && status <= 10) ZV_Transaction_SetStatus(t, kMap[status + 1]);
}

// The amount passes through its text form, and whenever a step fails the transaction keeps the
// value it had.
void setValue(const BE_STATEMENT *st, ZV_TRANSACTION *t) {
  const STV_VALUE *value = BE_Statement_GetValue(st);
  if (!value) return;
  velk::BufferPtr text = be_stm::newBuffer();
  if (STV_Value_toString(value, text.get()) < 0) return;
  zv::ValuePtr zv(ZV_Value_fromString(VELK_Buffer_GetStart(text.get())));
  if (!zv) return;
  // The text carries no currency, so it must be set before the value is handed to the transaction.
  ZV_Value_SetCurrency(zv.get(), BE_Statement_GetCurrency(st));
  ZV_Transaction_SetValue(t, zv.get());
}

void setRecurrence(const BE_RECURRENCE *rec, ZV_TRANSACTION *t) {
  VELK_LOG_INFO(BE_LOGDOMAIN, "Recurrence found");
  const int on = BE_Recurrence_GetOn(rec);
  switch (BE_Recurrence_GetPeriod(rec)) {
  case BE_Recurrence_Period_Weeks:
    ZV_Transaction_SetPeriod(t, ZV_Transaction_PeriodWeekly);
    // A weekday outside 1 to 7 is not passed on: with 9, for example, the transaction keeps the
    // execution day it had.
    if (on >= 1 && on <= 7) ZV_Transaction_SetExecutionDay(t, on);
    break;
  case BE_Recurrence_Period_Months:
    ZV_Transaction_SetPeriod(t, ZV_Transaction_PeriodMonthly);
    ZV_Transaction_SetExecutionDay(t, on);
    break;
  // An unsupported period is only logged: the transaction's period stays as it was, while the
  // cycle and the dates below are still set.
  default: VELK_LOG_WARN(BE_LOGDOMAIN, "Period %d not supported", BE_Recurrence_GetPeriod(rec)); break;
  }
  ZV_Transaction_SetCycle(t, BE_Recurrence_GetEvery(rec));
  ZV_Transaction_SetFirstDate(t, BE_Recurrence_GetBeginDate(rec));
  ZV_Transaction_SetLastDate(t, BE_Recurrence_GetEndDate(rec));
  ZV_Transaction_SetNextDate(t, BE_Recurrence_GetNextExecutionDate(rec));
}

// The export under way: the context it fills, and why it stopped (an object that does not
// read stops it: a listing that leaves statements out would pass for a whole one).
struct ExportRun {
  // Belongs to the caller; the run adds to it and does not free it.
  ZV_IMEXPORTER_CONTEXT *context;
  int failure = 0;
};

// Called by the book's walk for each object found. Returning null lets the walk go on, and
// returning the run ends it.
void *exportObject(BE_BOOK *, int, STV_OBJECT *object, void *userData) {
  ExportRun *run = static_cast<ExportRun *>(userData);
  BE_STATEMENT *read = nullptr;
  int rv = BE_Statement_fromObject(object, &read);
  if (rv < 0 || !read) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Object %u of the statements cannot be read (%d): nothing is exported",
                   STV_Object_GetObjectId(object), rv);
    // A read can report success and still yield no statement. The bad data code then takes its
    // place, since a failure of 0 would pass for a complete export.
    run->failure = rv < 0 ? rv : VELK_ERROR_BAD_DATA;
    return run;  // stops the walk
  }
  be::StatementPtr st(read);
  ZV_TRANSACTION *t = ZV_Transaction_new();
  BE_StatementExport_StatementToTransaction(st.get(), t);
  ZV_ImExporterContext_AddTransaction(run->context, t);
  return nullptr;
}

}  // namespace

int BE_StatementExport_StatementToTransaction(const BE_STATEMENT *st, ZV_TRANSACTION *t) {
  for (const be_stm::SharedTextField &field : be_stm::sharedTextFields()) field.toBanking(t, field.ofStatement(st));
  ZV_Transaction_SetRemoteName(t, BE_Statement_GetRemoteName(st));
  ZV_Transaction_SetPurpose(t, BE_Statement_GetPurpose(st));
  ZV_Transaction_SetDate(t, BE_Statement_GetDate(st));
  ZV_Transaction_SetValutaDate(t, BE_Statement_GetValutaDate(st));
  setValue(st, t);
  ZV_Transaction_SetTextKey(t, BE_Statement_GetTextKey(st));
  setStatus(st, t);
  ZV_Transaction_SetGroupId(t, BE_Statement_GetGroupId(st));
  // This id ties a sent transfer to its record: when the transfer comes back with it, planDays
  // does not add it again and BE_StatementImport_UpdateTransfers uses it to look up the stored
  // one.
  ZV_Transaction_SetIdForApplication(t, BE_Statement_GetId(st));
  if (const BE_RECURRENCE *rec = BE_Statement_GetRecurrence(st)) setRecurrence(rec, t);
  return 0;
}

int BE_StatementExport_ExportContext(BE_BOOK *book, ZV_IMEXPORTER_CONTEXT *context, int tableType, const char *query) {
  if (tableType != BE_BOOK_TABLE_TYPE_BANKSTATEMENT && tableType != BE_BOOK_TABLE_TYPE_BANKTRANSFER) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid table type %d", tableType);
    return VELK_ERROR_INVALID;
  }
  ExportRun run{context};
  int rv = BE_Book_ForEveryQueryObject(book, tableType, 0, query, exportObject, &run, nullptr);
  // Checked before the walk's own result, so that the reading error is what the caller gets.
  // Transactions added before the stop remain in the context, so after a negative result it must
  // not be taken for a full export.
  if (run.failure < 0) return run.failure;
  if (rv == VELK_ERROR_NOT_FOUND) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No entries found");
    return 0;
  }
  // A positive result of the walk is turned into 0, so callers see only 0 or an error.
  return rv < 0 ? rv : 0;
}
