// One banking transaction as a statement: fields, status and recurrence period mapped.
#include <engine/lib/book/be_recurrence.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_statement_fns.h>
#include <engine/lib/statements/be_stm_import.h>
#include <engine/lib/statements/be_stm_p.h>
#include <strovia/value.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <velkano/text.h>
#include <zentavo/transaction.h>
#include <zentavo/value.h>
#include <strovia/holders.h>

namespace {

using be_stm::hasText;

// Counted in UTF-8 bytes, not characters: a purpose made up of 2-byte characters keeps at most 64
// of them.
constexpr uint32_t kMaxPurposeBytes = 128;

// Only monthly and weekly have a counterpart in the book. Another period becomes unknown, and
// setRecurrence then leaves the cycle and execution day unset, too.
int periodFromBanking(int bankingPeriod) {
  if (bankingPeriod == ZV_Transaction_PeriodMonthly) return BE_Recurrence_Period_Months;
  if (bankingPeriod == ZV_Transaction_PeriodWeekly) return BE_Recurrence_Period_Weeks;
  return BE_Recurrence_Period_Unknown;
}

void setPurpose(BE_STATEMENT *st, const char *purpose) {
  if (!hasText(purpose)) return;
  velk::BufferPtr buf = be_stm::newBuffer();
  VELK_Buffer_AppendString(buf.get(), purpose);
  VELK_Text_CondenseBuffer(buf.get());
  const uint32_t len = VELK_Buffer_GetUsedBytes(buf.get());
  const char *start = VELK_Buffer_GetStart(buf.get());
  // The cut falls on a character start: when a 2-byte character takes up bytes 127 and 128, 127
  // bytes are kept. A purpose of up to 128 bytes comes back with its full length, so the trimming
  // loop below does not touch it.
  size_t kept = be_stm::utf8CutLength(start, len, kMaxPurposeBytes);
  // A cut purpose ends with its last word, not with the blank or line break before the cut.
  while (kept < len && kept > 0 && (start[kept - 1] == ' ' || start[kept - 1] == '\n')) --kept;
  VELK_Buffer_Crop(buf.get(), 0, uint32_t(kept));
  BE_Statement_SetPurpose(st, VELK_Buffer_GetStart(buf.get()));
}

// The ultimate debtor (else creditor) in front of the remote name.
void setRemoteName(BE_STATEMENT *st, const ZV_TRANSACTION *t) {
  const char *ultimate = ZV_Transaction_GetUltimateDebtor(t);
  if (!hasText(ultimate)) ultimate = ZV_Transaction_GetUltimateCreditor(t);
  const char *name = ZV_Transaction_GetRemoteName(t);
  if (!hasText(ultimate)) {
    BE_Statement_SetRemoteName(st, name);
    return;
  }
  // Joined with one blank: "Club" and "Shop" give "Club Shop", and without a remote name "Club"
  // stands alone. The export sends the joined text back as the remote name and does not split it
  // again.
  std::string text = ultimate;
  if (hasText(name)) text.append(" ").append(name);
  BE_Statement_SetRemoteName(st, text.c_str());
}

void setValue(BE_STATEMENT *st, const ZV_TRANSACTION *t) {
  const ZV_VALUE *value = ZV_Transaction_GetValue(t);
  if (!value) return;
  stv::ValuePtr amount(be_stm::valueFromBanking(value));
  if (amount) BE_Statement_SetValue(st, amount.get());
  // valueFromBanking converts through a text that leaves the currency out, so the currency has to
  // be set separately.
  BE_Statement_SetCurrency(st, ZV_Value_GetCurrency(value));
}

void setRecurrence(BE_STATEMENT *st, const ZV_TRANSACTION *t) {
  const int bankingPeriod = ZV_Transaction_GetPeriod(t);
  // These two mean there is no recurrence at all, so the statement gets no record. A period that
  // is merely unsupported still gets one, with an unknown period and its first and next dates.
  if (bankingPeriod == ZV_Transaction_PeriodNone || bankingPeriod == ZV_Transaction_PeriodUnknown)
    return;
  BE_RECURRENCE *rec = BE_Recurrence_new();
  BE_Recurrence_SetPeriod(rec, periodFromBanking(bankingPeriod));
  if (bankingPeriod == ZV_Transaction_PeriodMonthly || bankingPeriod == ZV_Transaction_PeriodWeekly) {
    BE_Recurrence_SetEvery(rec, ZV_Transaction_GetCycle(t));
    BE_Recurrence_SetOn(rec, ZV_Transaction_GetExecutionDay(t));
  }
  BE_Recurrence_SetBeginDate(rec, ZV_Transaction_GetFirstDate(t));
  BE_Recurrence_SetNextExecutionDate(rec, ZV_Transaction_GetNextDate(t));
  BE_Statement_SetRecurrence(st, rec);
}

}  // namespace

// The banking status is the index into the table: 3 gives 10, 4 gives 3, and both 10 and 11 give
// 9. A status outside 0 to 11 gives -1 instead of reading past the table.
int be_stm::statusFromBanking(int bankingStatus) {
  static const int kMap[] = {0, 1, 2, 10, 3, 4, 5, 6, 7, 8, 9, 9};
  if (bankingStatus < 0 || bankingStatus > 11) return -1;
  return kMap[bankingStatus];
}

// Both pointers are required. The bank account id and the hash are left to the caller: convertInto
// sets the id, and the hash is made by storeDay, by DayList::add or by the function below.
void be_stm::fillStatement(const ZV_TRANSACTION *t, BE_STATEMENT *st) {
  VELK_ASSERT(t);
  VELK_ASSERT(st);
  for (const be_stm::SharedTextField &field : be_stm::sharedTextFields())
    field.toStatement(st, field.ofBanking(t));
  setRemoteName(st, t);
  BE_Statement_SetDate(st, ZV_Transaction_GetDate(t));
  BE_Statement_SetValutaDate(st, ZV_Transaction_GetValutaDate(t));
  setValue(st, t);
  BE_Statement_SetTextKey(st, ZV_Transaction_GetTextKey(t));
  setPurpose(st, ZV_Transaction_GetPurpose(t));
  BE_Statement_SetStatus(st, be_stm::statusFromBanking(ZV_Transaction_GetStatus(t)));
  BE_Statement_SetGroupId(st, ZV_Transaction_GetGroupId(t));
  setRecurrence(st, t);
}

// A failed hash is logged and its error returned, but the statement stays filled.
int BE_StatementImport_TransactionToStatement(const ZV_TRANSACTION *t, BE_STATEMENT *st) {
  be_stm::fillStatement(t, st);
  int rv = BE_Statement_GenerateHash(st);
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to compute the statement's hash (%d)", rv);
  return rv;
}
