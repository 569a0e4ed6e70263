// Transfer reconciliation: a pending or accepted transfer is linked to the first unlinked
// statement of the opposite value dated from the transfer's date to four days later whose
// bank data agree; a group of pending transfers to a statement of their negated total.
#include "engine/lib/statements/be_reconcile.h"

#include <cstdio>
#include <string>
#include <vector>

#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_p.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/logger.h>
#include <velkano/text.h>
#include <strovia/holders.h>
#include <velkano/holders.h>

namespace {

using be_stm::hasText;

// Links transfers to statements in two passes over the transfer table. The single pass looks for a
// statement for each transfer; the group pass sums what is still pending by group id and looks for
// one statement of the total. Both narrow the candidates with a date query and take the first that
// passes the field tests. A link is the transfer's id stored in the statement, and a linked
// statement is refused, so each search has to read the statements afresh to see the links written
// before it.
constexpr int kStatementTable = BE_BOOK_TABLE_TYPE_BANKSTATEMENT;
constexpr int kTransferTable = BE_BOOK_TABLE_TYPE_BANKTRANSFER;
// Both ends of the window count: a transfer dated the 1st can take statements from the 1st up to
// and including the 5th.
constexpr int kWindowDays = 4;
constexpr int kMinNameSimilarity = 75;

// Replaces whatever the holder had with a new list. VELK_ERROR_NOT_FOUND counts as success, so a
// query without hits gives callers nothing to loop over instead of an error.
int queryList(BE_BOOK *book, int tableType, const char *query, be::StatementListPtr &list) {
  list.reset(BE_Statement_List_new());
  int rv = BE_Book_QueryStatementList(book, tableType, 0, query, list.get());
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the statements to reconcile (%d)", rv);
    return rv;
  }
  return 0;
}

// The statements dated from date to four days later.
int statementsInWindow(BE_BOOK *book, const VELK_DATE *date, be::StatementListPtr &list) {
  velk::DatePtr last(VELK_Date_AddDays(date, kWindowDays));
  char query[80];
  snprintf(query, sizeof(query), "($date>=\"%s\") && ($date<=\"%s\")", VELK_Date_GetString(date),
           VELK_Date_GetString(last.get()));
  return queryList(book, kStatementTable, query, list);
}

// Both present and different after leading zeros, ASCII case ignored.
bool fieldsDiffer(const char *a, const char *b) {
  // A field missing on either side never speaks against a match, so records with sparse bank data
  // can still be linked. "0012" and "12" count as equal.
  return hasText(a) && hasText(b) && !be_stm::equalNoCase(be_stm::skipZeros(a), be_stm::skipZeros(b));
}

// Negates a copy, because STV_Value_Negate works in place and the transfer's own value must stay
// as it is. A transfer of 100 needs a statement of -100; a missing value on either side never
// matches.
bool isNegationOf(const STV_VALUE *statementValue, const STV_VALUE *transferValue) {
  if (!statementValue || !transferValue) return false;
  stv::ValuePtr negated(STV_Value_dup(transferValue));
  STV_Value_Negate(negated.get());
  return STV_Value_Compare(statementValue, negated.get()) == 0;
}

// One row of a check table: the getter is applied to both records and the message is logged when
// the results differ. Rows are tested in order and the first difference ends the test.
struct FieldCheck {
  const char *(*get)(const BE_STATEMENT *);
  const char *message;
};

// The first check whose field differs, or NULL.
template <size_t N>
const char *firstDifference(const BE_STATEMENT *a, const BE_STATEMENT *b, const FieldCheck (&checks)[N]) {
  for (const FieldCheck &c : checks)
    if (fieldsDiffer(c.get(a), c.get(b))) return c.message;
  return nullptr;
}

constexpr FieldCheck kCurrencyCheck[] = {{BE_Statement_GetCurrency, "different currency"}};
constexpr FieldCheck kSingleChecks[] = {
    {BE_Statement_GetLocalAccountNumber, "here"},
    {BE_Statement_GetLocalBankCode, "different local bank code"},
    {BE_Statement_GetLocalIban, "different local iban"},
    {BE_Statement_GetLocalBic, "different local bic"},
    {BE_Statement_GetRemoteAccountNumber, "different remote account number"},
    {BE_Statement_GetRemoteBankCode, "different remote bank code"},
    {BE_Statement_GetRemoteIban, "different remote iban"},
    {BE_Statement_GetRemoteBic, "different remote bic"},
};

// The remote fields are left out because the transfers of a group can go to different receivers,
// while the representative has the remote data of just the first one.
constexpr FieldCheck kGroupChecks[] = {
    {BE_Statement_GetCurrency, "diff: currency"},
    {BE_Statement_GetLocalAccountNumber, "diff: local account number"},
    {BE_Statement_GetLocalBankCode, "diff: local bank code"},
    {BE_Statement_GetLocalIban, "diff: local iban"},
    {BE_Statement_GetLocalBic, "diff: local bic"},
};

bool matchesSingle(const BE_STATEMENT *st, const BE_STATEMENT *transfer) {
  if (BE_Statement_GetTransferId(st) != 0) return false;
  if (!isNegationOf(BE_Statement_GetValue(st), BE_Statement_GetValue(transfer))) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "different value");
    return false;
  }
  if (firstDifference(st, transfer, kCurrencyCheck)) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "different currency");
    return false;
  }
  const char *stName = BE_Statement_GetRemoteName(st);
  const char *trName = BE_Statement_GetRemoteName(transfer);
  // Names need only be similar, as the two sides may spell or shorten them differently. A score of
  // 75 still passes, and a name missing on either side skips the test.
  if (hasText(stName) && hasText(trName) && VELK_Text_CheckSimilarity(stName, trName, 1) < kMinNameSimilarity) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "different remote name");
    return false;
  }
  if (const char *why = firstDifference(st, transfer, kSingleChecks)) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "%s", why);
    return false;
  }
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Found match, reconciling");
  return true;
}

bool matchesGroup(const BE_STATEMENT *st, const BE_STATEMENT *representative) {
  if (BE_Statement_GetTransferId(st) != 0) return false;
  // The representative carries the group's sum, so pending transfers of 10, 20 and 30 need a
  // statement of -60.
  if (!isNegationOf(BE_Statement_GetValue(st), BE_Statement_GetValue(representative))) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "diff: value");
    return false;
  }
  if (const char *why = firstDifference(st, representative, kGroupChecks)) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "%s", why);
    return false;
  }
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Statement matches");
  return true;
}

// The match function gets the candidate first and the transfer or representative second. The
// statement returned still belongs to the list, which must outlive its use.
template <typename Match>
BE_STATEMENT *findStatement(const BE_STATEMENT_LIST *statements, const BE_STATEMENT *transfer, Match match) {
  for (BE_STATEMENT *st = BE_Statement_List_First(statements); st; st = BE_Statement_List_Next(st))
    if (match(st, transfer)) return st;
  return nullptr;
}

// Changes the record in memory only; the caller has to write it. The valuta date becomes the day
// of the reconciliation, not the date of the statement.
void markReconciled(BE_STATEMENT *transfer) {
  velk::DatePtr today(VELK_Date_CurrentDate());
  BE_Statement_SetStatus(transfer, BE_Statement_Status_AutoReconciled);
  BE_Statement_SetValutaDate(transfer, today.get());
}

int writeOrLog(BE_BOOK *book, int tableType, BE_STATEMENT *st) {
  int rv = BE_Book_WriteStatement(book, tableType, st, 0);
  if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to write the reconciled statement (%d)", rv);
  return rv;
}

int reconcileSingle(BE_BOOK *book, BE_STATEMENT *transfer, int lock) {
  VELK_LOG_INFO(BE_LOGDOMAIN, "Reconciling single transfer");
  const VELK_DATE *date = BE_Statement_GetDate(transfer);
  // Without a date no window can be formed. The transfer is passed over with 0, so this does not
  // count as a failure.
  if (!date) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "Transfer %u has no date", BE_Statement_GetId(transfer));
    return 0;
  }
  be::StatementListPtr statements;
  int rv = statementsInWindow(book, date, statements);
  if (rv < 0) return rv;
  BE_STATEMENT *st = findStatement(statements.get(), transfer, matchesSingle);
  if (!st) {
    VELK_LOG_DEBUG(BE_LOGDOMAIN, "No matching single transfer found.");
    return 0;
  }
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Reconciling transfer");
  BE_Statement_SetTransferId(st, BE_Statement_GetId(transfer));
  markReconciled(transfer);
  be::EditGuard edit(book, lock);
  rv = edit.begin();
  // Each step runs only while rv is not negative, so finish() is reached only after both the link
  // and the transfer's new status have been written. They belong in one edit, or a statement could
  // point to a transfer that still looks pending.
  if (rv >= 0) rv = writeOrLog(book, kStatementTable, st);
  if (rv >= 0) rv = writeOrLog(book, kTransferTable, transfer);
  if (rv >= 0) rv = edit.finish();
  return rv;
}

int singlePass(BE_BOOK *book, int lock) {
  char query[64];
  snprintf(query, sizeof(query), "($status==%d) || ($status==%d)", BE_Statement_Status_Pending,
           BE_Statement_Status_Accepted);
  be::StatementListPtr transfers;
  int rv = queryList(book, kTransferTable, query, transfers);
  if (rv < 0) return rv;
  for (BE_STATEMENT *t = BE_Statement_List_First(transfers.get()); t; t = BE_Statement_List_Next(t)) {
    rv = reconcileSingle(book, t, lock);
    // One failing transfer does not hold up the others. The group pass differs: it returns at the
    // first group that fails.
    if (rv < 0) VELK_LOG_INFO(BE_LOGDOMAIN, "Transfer %u not reconciled (%d)", BE_Statement_GetId(t), rv);
  }
  return 0;
}

// One group: a copy of its first pending transfer carrying the sum of the group's pending
// transfers, and the transfers that were summed.
struct Group {
  // A copy of its own, so that adding up the group in it leaves the first transfer's value
  // unchanged when that transfer is written as a member.
  be::StatementPtr representative;
  std::vector<BE_STATEMENT *> members;  // owned by the transfer list of the pass
};

// Groups keep the order in which their first transfer appears. With values 10, 20 and 30 in one
// group, the representative starts at 10, becomes 30 and then 60, and members holds all three
// transfers.
void collectGroups(BE_STATEMENT_LIST *transfers, std::vector<Group> &groups) {
  for (BE_STATEMENT *t = BE_Statement_List_First(transfers); t; t = BE_Statement_List_Next(t)) {
    // A transfer without a value adds nothing to the sum and stays out of members too, so it is
    // not marked reconciled along with the group.
    if (!BE_Statement_GetValue(t)) continue;
    const uint32_t groupId = BE_Statement_GetGroupId(t);
    Group *group = nullptr;
    for (Group &g : groups)
      if (BE_Statement_GetGroupId(g.representative.get()) == groupId) group = &g;
    if (!group) {
      groups.push_back(Group{be::StatementPtr(BE_Statement_dup(t)), {}});
      // Taken after push_back, which may move the elements, and not kept beyond this round of the
      // loop.
      group = &groups.back();
    } else {
      BE_STATEMENT *rep = group->representative.get();
      stv::ValuePtr sum(STV_Value_dup(BE_Statement_GetValue(rep)));
      STV_Value_AddValue(sum.get(), BE_Statement_GetValue(t));
      BE_Statement_SetValue(rep, sum.get());
    }
    group->members.push_back(t);
  }
}

// Links the statement to the group's first transfer and marks exactly the summed transfers
// reconciled; a failed write discards the whole group.
int reconcileGroup(BE_BOOK *book, Group &group, int lock) {
  BE_STATEMENT *rep = group.representative.get();
  const VELK_DATE *date = BE_Statement_GetDate(rep);
  if (!date) {
    VELK_LOG_WARN(BE_LOGDOMAIN, "Transfer %u has no date", BE_Statement_GetId(rep));
    return 0;
  }
  be::StatementListPtr statements;
  int rv = statementsInWindow(book, date, statements);
  if (rv < 0) return rv;
  BE_STATEMENT *st = findStatement(statements.get(), rep, matchesGroup);
  if (!st) return 0;
  VELK_LOG_DEBUG(BE_LOGDOMAIN, "Reconciling transfer");
  BE_Statement_SetTransferId(st, BE_Statement_GetId(rep));
  be::EditGuard edit(book, lock);
  rv = edit.begin();
  if (rv >= 0) rv = writeOrLog(book, kStatementTable, st);
  // The representative itself is not written: its value is the group's sum and would overwrite
  // that of the first transfer. The first transfer is among the members and is written from there.
  for (BE_STATEMENT *t : group.members) {
    if (rv < 0) break;
    VELK_LOG_INFO(BE_LOGDOMAIN, "Reconciling transfer");
    markReconciled(t);
    rv = writeOrLog(book, kTransferTable, t);
  }
  if (rv >= 0) rv = edit.finish();
  return rv;
}

int groupPass(BE_BOOK *book, int lock) {
  char query[64];
  // Group id 0 means no group. Accepted transfers, which the single pass does take, are not asked
  // for here, and those it has reconciled no longer have the pending status.
  snprintf(query, sizeof(query), "($groupid!=0) && ($status==%d)", BE_Statement_Status_Pending);
  be::StatementListPtr transfers;
  int rv = queryList(book, kTransferTable, query, transfers);
  if (rv < 0) return rv;
  std::vector<Group> groups;
  collectGroups(transfers.get(), groups);
  for (Group &group : groups) {
    rv = reconcileGroup(book, group, lock);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to reconcile a group of statements (%d)", rv);
      return rv;
    }
  }
  return 0;
}

}  // namespace

// The test of rv stops only when the transfers could not be read; a single transfer that failed
// was logged in its pass and does not keep the groups from being tried.
int BE_ReconTransfers_ReconTransfers(BE_BOOK *book, int lock) {
  int rv = singlePass(book, lock);
  if (rv < 0) return rv;
  return groupPass(book, lock);
}
