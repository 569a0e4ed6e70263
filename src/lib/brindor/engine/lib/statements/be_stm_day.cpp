// Booking days of an import and the matching of a day's imported against its saved bookings.
#include "engine/lib/statements/be_stm_day_p.h"

#include <engine/lib/book/be_statement_fns.h>
#include <velkano/init.h>

namespace {

// Each member of list is prepared before it is compared.
BE_STATEMENT *firstMatch(BE_STATEMENT_LIST *list, const BE_STATEMENT *statement) {
  for (BE_STATEMENT *s = BE_Statement_List_First(list); s; s = BE_Statement_List_Next(s)) {
    BE_Statement_PrepareCompare(s);
    if (BE_Statement_Compare(s, statement)) return s;
  }
  return nullptr;
}

}  // namespace

BE_STATEMENTDAY *BE_StatementDay_new(int day, int month, int year) {
  BE_STATEMENTDAY *d = new BE_STATEMENTDAY;
  d->day = day;
  d->month = month;
  d->year = year;
  return d;
}

void BE_StatementDay_free(BE_STATEMENTDAY *day) { delete day; }

void BE_StatementDay_AddSavedStatement(BE_STATEMENTDAY *day, BE_STATEMENT *statement) {
  VELK_ASSERT(day);
  BE_Statement_List_Add(statement, day->saved.get());
}

void BE_StatementDay_AddImportedStatement(BE_STATEMENTDAY *day, BE_STATEMENT *statement) {
  VELK_ASSERT(day);
  BE_Statement_List_Add(statement, day->imported.get());
}

int BE_StatementDay_TakeSavedMatch(BE_STATEMENTDAY *day, const BE_STATEMENT *statement) {
  VELK_ASSERT(day);
  BE_STATEMENT *match = firstMatch(day->saved.get(), statement);
  if (!match) return 0;
  BE_Statement_List_Del(match);
  BE_Statement_List_Add(match, day->paired.get());
  return 1;
}
