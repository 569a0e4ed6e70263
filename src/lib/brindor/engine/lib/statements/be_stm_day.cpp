// Booking days of an import and the matching of a day's imported against its stored bookings.
#include "engine/lib/statements/be_stm_day_p.h"

#include <algorithm>
#include <cstring>

#include <strovia/value.h>
#include <velkano/init.h>

namespace be_stm {

// The plain copy of fields still points at the caller's texts and value, so the body redirects
// those pointers to copies owned by this object.
SavedStatement::SavedStatement(uint32_t dbId, const BE_STATEMENT_COMPARED &fields)
    : dbId_(dbId), fields_(fields), value_(STV_Value_dup(fields.value)) {
  // A text pointer added to the compared struct must be listed here as well, or it would go on
  // pointing at the caller's memory.
  const char *BE_STATEMENT_COMPARED::*const kTexts[] = {
      &BE_STATEMENT_COMPARED::fiId,          &BE_STATEMENT_COMPARED::localCountry,
      &BE_STATEMENT_COMPARED::localBankCode, &BE_STATEMENT_COMPARED::localAccountNumber,
      &BE_STATEMENT_COMPARED::localIban,     &BE_STATEMENT_COMPARED::localBic,
      &BE_STATEMENT_COMPARED::remoteCountry, &BE_STATEMENT_COMPARED::remoteBankCode,
      &BE_STATEMENT_COMPARED::remoteAccountNumber, &BE_STATEMENT_COMPARED::remoteIban,
      &BE_STATEMENT_COMPARED::remoteBic,     &BE_STATEMENT_COMPARED::currency,
      &BE_STATEMENT_COMPARED::purpose,       &BE_STATEMENT_COMPARED::remoteName};
  // Each text with its closing zero; the pointers are set once the string no longer grows.
  size_t offsets[std::size(kTexts)];
  size_t length = 0;
  for (auto text : kTexts)
    if (fields.*text) length += std::strlen(fields.*text) + 1;
  texts_.reserve(length);
  for (size_t i = 0; i < std::size(kTexts); i++) {
    // For "DE", a null text and an empty text the offsets are 0, 3 and 3, and the string holds 4
    // bytes. The null one stays null below, so it remains distinct from the empty one.
    offsets[i] = texts_.size();
    if (const char *text = fields.*kTexts[i]) texts_.append(text, std::strlen(text) + 1);
  }
  for (size_t i = 0; i < std::size(kTexts); i++)
    fields_.*kTexts[i] = fields.*kTexts[i] ? texts_.data() + offsets[i] : nullptr;
  fields_.value = value_.get();
}

}  // namespace be_stm

BE_STATEMENTDAY *BE_StatementDay_new(int day, int month, int year) {
  BE_STATEMENTDAY *d = new BE_STATEMENTDAY;
  d->day = day;
  d->month = month;
  d->year = year;
  return d;
}

void BE_StatementDay_free(BE_STATEMENTDAY *day) { delete day; }

void BE_StatementDay_AddSavedStatement(BE_STATEMENTDAY *day, uint32_t dbId, const BE_STATEMENT_COMPARED *fields) {
  VELK_ASSERT(day);
  VELK_ASSERT(fields);
  // Records are held by pointer, so growing or sorting the vector never moves them. Moving one
  // could relocate a short string's inline bytes and leave its text pointers dangling.
  day->saved.push_back(std::make_unique<be_stm::SavedStatement>(dbId, *fields));
}

void BE_StatementDay_SortSaved(BE_STATEMENTDAY *day) {
  VELK_ASSERT(day);
  std::sort(day->saved.begin(), day->saved.end(), [](const auto &a, const auto &b) { return a->dbId() < b->dbId(); });
}

void BE_StatementDay_AddImportedStatement(BE_STATEMENTDAY *day, BE_STATEMENT *statement) {
  VELK_ASSERT(day);
  BE_Statement_List_Add(statement, day->imported.get());
}

int BE_StatementDay_TakeSavedMatch(BE_STATEMENTDAY *day, const BE_STATEMENT *statement, uint32_t *dbId) {
  VELK_ASSERT(day);
  const BE_STATEMENT_COMPARED imported = BE_Statement_GetCompared(statement);
  // The lowest unpaired id wins once the list is sorted. With two identical imported statements
  // against one stored one, the first call pairs it and returns 1, and the second skips it and
  // returns 0.
  for (const auto &saved : day->saved) {
    if (!saved->paired && BE_Statement_CompareFields(&saved->fields(), &imported)) {
      saved->paired = true;
      if (dbId) *dbId = saved->dbId();
      return 1;
    }
  }
  return 0;
}
