// Sub-objects of records already read: a transaction's splits and statement, a partner's
// addresses, bank accounts and rules, a job's items, a task's jobs, a standing order's
// recurrence; also the latest statement of a query and the readings of one counter.

#include <strovia/value.h>
#include <velkano/date.h>

#include "engine/lib/book/be_address.h"
#include "engine/lib/book/be_bankaccount.h"
#include "engine/lib/book/be_book_p.h"
#include "engine/lib/book/be_counter_value.h"
#include "engine/lib/book/be_item.h"
#include "engine/lib/book/be_job.h"
#include "engine/lib/book/be_partner.h"
#include "engine/lib/book/be_ratesums.h"
#include "engine/lib/book/be_recurrence.h"
#include "engine/lib/book/be_rule.h"
#include "engine/lib/book/be_split.h"
#include "engine/lib/book/be_statement.h"
#include "engine/lib/book/be_task.h"
#include "engine/lib/book/be_transaction.h"

using namespace be_book_detail;

namespace {

// More splits than this make a transaction a multi-split one.
constexpr uint32_t kPlainSplitCount = 2;

// A sub-object list read by query: 0 with the new list, or the code (list freed).
template <typename L, void (*Free)(L *), L *(*New)(void),
          int (*Query)(BE_BOOK *, int, int, const char *, L *)>
int queryNewList(BE_BOOK *book, int tableType, const std::string &query, velk::Owned<L, Free> &out) {
  // The new list stays local until the query has succeeded, so a failure frees whatever was read
  // and leaves out untouched.
  velk::Owned<L, Free> list(New());
  int rv = Query(book, tableType, 0, query.c_str(), list.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the records below the object (%d)", rv);
    return rv;
  }
  out = std::move(list);
  return 0;
}

// Reads the sub-object list of a query (queryNewList) and hands it to the owner by set → 0,
// or the code with the owner unchanged.
template <typename L, void (*Free)(L *), L *(*New)(void),
          int (*Query)(BE_BOOK *, int, int, const char *, L *), typename O>
int readListInto(BE_BOOK *book, int tableType, const std::string &query, O *owner, void (*set)(O *, L *)) {
  velk::Owned<L, Free> list;
  int rv = queryNewList<L, Free, New, Query>(book, tableType, query, list);
  if (rv < 0)
    return rv;
  set(owner, list.release());
  return 0;
}

// Owns the best statement found so far. The destructor frees it when the walk fails, so a caller
// that takes the statement must clear held.
struct LatestStatement {
  BE_STATEMENT *held = nullptr;
  ~LatestStatement() { BE_Statement_free(held); }
};

// The later date wins, the first read wins on equal dates, and a dated statement always
// replaces an undated one (an undated first hit must not hide every dated statement).
bool replacesHeld(const BE_STATEMENT *held, const BE_STATEMENT *candidate) {
  const VELK_DATE *heldDate = BE_Statement_GetDate(held);
  const VELK_DATE *newDate = BE_Statement_GetDate(candidate);
  // An undated candidate loses even against an undated held statement, so the first one read
  // stays.
  if (newDate == NULL)
    return false;
  if (heldDate == NULL)
    return true;
  // The comparison is strict: a candidate with the same date as the held one returns false and is
  // dropped.
  return VELK_Date_Compare(heldDate, newDate) < 0;
}

// Returns NULL on each path. A statement that cannot be built from its object is logged and passed
// over, and its code does not reach the caller of the walk.
void *keepLatestStatement(BE_BOOK *book, int tableType, STV_OBJECT *object, void *userData) {
  (void)book;
  (void)tableType;
  LatestStatement *latest = static_cast<LatestStatement *>(userData);
  BE_STATEMENT *statement = NULL;
  int rv = BE_Statement_fromObject(object, &statement);
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read a statement from its stored object (%d)", rv);
    return NULL;
  }
  BE_Statement_SetDbId(statement, STV_Object_GetObjectId(object));
  // The first statement is taken whatever its date. The null test has to come first because
  // replacesHeld reads the dates of both statements.
  if (latest->held == nullptr || replacesHeld(latest->held, statement)) {
    // The loser of each comparison is freed here or in the else branch, so one statement at most
    // outlives a step.
    BE_Statement_free(latest->held);
    latest->held = statement;
  } else {
    BE_Statement_free(statement);
  }
  return NULL;
}

}  // namespace

// Refills the transaction's own list from the table type the caller names. The old splits are
// cleared before the query runs, so after a failure they are gone and the multi-split flag keeps
// its earlier value.
int BE_Book_ReadTransactionSplits(BE_BOOK *book, BE_TRANSACTION *transaction, int tableType) {
  BE_SPLIT_LIST *list = BE_Transaction_GetSplitList(transaction);
  if (list) {
    BE_Split_List_Clear(list);
  } else {
    list = BE_Split_List_new();
    // The transaction owns the list from here on, before it is filled, so the error return below
    // has nothing to free.
    BE_Transaction_SetSplitList(transaction, list);
  }
  int rv = BE_Book_QuerySplitList(book, tableType, 0,
                                  idQuery("transactionId", BE_Transaction_GetId(transaction)).c_str(),
                                  list);
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to read the splits of the transaction (%d)", rv);
    return rv;
  }
  // Both branches write the flag, so reading again corrects an old value: two splits clear it,
  // three set it.
  if (BE_Split_List_GetCount(list) > kPlainSplitCount)
    BE_Transaction_AddRuntimeFlags(transaction, BE_TRANSACTION_RTFLAGS_MULTISPLIT);
  else
    BE_Transaction_SubRuntimeFlags(transaction, BE_TRANSACTION_RTFLAGS_MULTISPLIT);
  return 0;
}

// Splits and statement are read independently, each only when its id is not 0. If the statement
// fails, the splits already set remain. Unlike BE_Book_ReadTransactionSplits, this leaves the
// multi-split flag alone.
int BE_Book_ReadTransactionSubObjects(BE_BOOK *book, BE_TRANSACTION *transaction) {
  uint32_t id = BE_Transaction_GetId(transaction);
  if (id != 0) {
    int rv = readListInto<BE_SPLIT_LIST, BE_Split_List_free, BE_Split_List_new, BE_Book_QuerySplitList>(
        book, BE_BOOK_TABLE_TYPE_SPLIT, idQuery("transactionId", id), transaction, BE_Transaction_SetSplitList);
    if (rv < 0)
      return rv;
  }
  uint32_t statementId = BE_Transaction_GetStatementId(transaction);
  if (statementId != 0) {
    BE_STATEMENT *statement = NULL;
    int rv = BE_Book_ReadStatement(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, statementId, &statement);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read statement %u of the transaction (%d)", statementId, rv);
      return rv;
    }
    // The statement goes to the transaction only after a successful read; with statement id 0 this
    // call is never made.
    BE_Transaction_SetStatement(transaction, statement);
  }
  return 0;
}

// One query serves all three tables, since their records name their owner by type and id. The
// lists are replaced one after another: if the bank accounts fail, the addresses are already new
// while the bank accounts and rules are still the old ones.
int BE_Book_ReadPartnerSubObjects(BE_BOOK *book, BE_PARTNER *partner) {
  const std::string query = ownerQuery(BE_BOOK_TABLE_TYPE_PARTNER, BE_Partner_GetId(partner));
  int rv = readListInto<BE_ADDRESS_LIST, BE_Address_List_free, BE_Address_List_new, BE_Book_QueryAddressList>(
      book, BE_BOOK_TABLE_TYPE_ADDRESS, query, partner, BE_Partner_SetAddressList);
  if (rv < 0)
    return rv;
  rv = readListInto<BE_BANKACCOUNT_LIST, BE_BankAccount_List_free, BE_BankAccount_List_new,
                    BE_Book_QueryBankAccountList>(book, BE_BOOK_TABLE_TYPE_BANKACCOUNT, query, partner,
                                                  BE_Partner_SetBankAccountList);
  if (rv < 0)
    return rv;
  return readListInto<BE_RULE_LIST, BE_Rule_List_free, BE_Rule_List_new, BE_Book_QueryRuleList>(
      book, BE_BOOK_TABLE_TYPE_PARTNERRULE, query, partner, BE_Partner_SetRules);
}

// The items must be on the job before its sums are computed. If that computation fails, the job
// keeps its new items and its earlier total.
int BE_Book_ReadJobSubObjects(BE_BOOK *book, BE_JOB *job, int buy) {
  int rv = readListInto<BE_ITEM_LIST, BE_Item_List_free, BE_Item_List_new, BE_Book_QueryItemList>(
      book, BE_BOOK_TABLE_TYPE_ITEM, idQuery("jobid", BE_Job_GetId(job)), job, BE_Job_SetItems);
  if (rv < 0)
    return rv;

  // The total is the gross of the job's side, its tax computed per rate.
  BE_RATESUMS *sums = BE_RateSums_new();
  rv = BE_Book_CalcJobRateSums(book, job, buy, sums);
  // The gross belongs to sums, which is freed just below, so the job needs a copy of its own.
  if (rv >= 0)
    BE_Job_SetTotalSum(job, STV_Value_dup(BE_RateSums_GetTotalGross(sums)));
  BE_RateSums_free(sums);
  // Positive codes become 0, so callers see only 0 or a negative code.
  return rv < 0 ? rv : 0;
}

// Loads the jobs first, then completes them one by one with their items and totals. The first
// failure ends the loop: earlier jobs are complete, later ones have neither, and the task keeps
// the whole list.
int BE_Book_ReadTaskSubObjects(BE_BOOK *book, BE_TASK *task, int buy) {
  int rv = readListInto<BE_JOB_LIST, BE_Job_List_free, BE_Job_List_new, BE_Book_QueryJobList>(
      book, BE_BOOK_TABLE_TYPE_JOB, idQuery("taskid", BE_Task_GetId(task)), task, BE_Task_SetJobs);
  if (rv < 0)
    return rv;
  for (BE_JOB *job = BE_Job_List_First(BE_Task_GetJobs(task)); job; job = BE_Job_List_Next(job)) {
    rv = BE_Book_ReadJobSubObjects(book, job, buy);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the lines of the job (%d)", rv);
      return rv;
    }
  }
  return 0;
}

// Success does not mean that a statement was found: with no match the result is 0 and *statement
// is NULL, so callers must test both. On failure *statement is not written. The caller owns the
// statement it gets.
int BE_Book_FindLatestStatement(BE_BOOK *book, const char *query, BE_STATEMENT **statement) {
  LatestStatement latest;
  int rv = BE_Book_ForEveryQueryObject(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, 0, query,
                                       keepLatestStatement, &latest, NULL);
  rv = walkResult(rv);
  if (rv < 0)
    return rv;
  *statement = latest.held;
  // Without this the destructor of latest would free the statement just handed to the caller.
  latest.held = nullptr;
  return 0;
}

// A standing order takes one recurrence, the first the query returns; others are freed with the
// list. When there is none, the order is left as it was and the result is still 0.
int BE_Book_ReadBankStandingOrderSubObjects(BE_BOOK *book, BE_STATEMENT *standingOrder) {
  be::RecurrenceListPtr recurrences;
  int rv = queryNewList<BE_RECURRENCE_LIST, BE_Recurrence_List_free, BE_Recurrence_List_new,
                        BE_Book_QueryRecurrenceList>(
      book, BE_BOOK_TABLE_TYPE_STORECURRENCE,
      ownerQuery(BE_BOOK_TABLE_TYPE_STANDINGORDER, BE_Statement_GetId(standingOrder)), recurrences);
  if (rv < 0)
    return rv;
  if (BE_RECURRENCE *first = BE_Recurrence_List_First(recurrences.get())) {
    // Unlinking comes first, or the list would free the recurrence that the standing order now
    // holds.
    BE_Recurrence_List_Del(first);
    BE_Statement_SetRecurrence(standingOrder, first);
  }
  return 0;
}

// Reads the whole recurrence table once and assigns by owner id, instead of running one query per
// standing order.
int BE_Book_ReadBankStandingOrderListSubObjects(BE_BOOK *book, BE_STATEMENT_LIST *standingOrders) {
  be::StatementIdMapPtr byId(BE_Statement_IdMap_new(0));
  for (BE_STATEMENT *s = BE_Statement_List_First(standingOrders); s; s = BE_Statement_List_Next(s))
    BE_Statement_IdMap_Insert(byId.get(), BE_Statement_GetId(s), s);

  be::RecurrenceListPtr recurrences(BE_Recurrence_List_new());
  int rv = BE_Book_ReadRecurrenceList(book, BE_BOOK_TABLE_TYPE_STORECURRENCE, recurrences.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the recurrences (%d)", rv);
    return rv;
  }
  // Each turn unlinks the first entry, which both ends the loop and leaves this code to hand the
  // recurrence over or free it.
  while (BE_RECURRENCE *r = BE_Recurrence_List_First(recurrences.get())) {
    BE_Recurrence_List_Del(r);
    uint32_t ownerId = BE_Recurrence_GetOwnerId(r);
    BE_STATEMENT *owner = NULL;
    // Owner id 0 is logged and not looked up. Another id that matches no order in the list gives
    // no message; in both cases the recurrence is freed below.
    if (ownerId == 0)
      VELK_LOG_ERROR(BE_LOGDOMAIN, "Statement with id %lu not found", (unsigned long)ownerId);
    else
      owner = BE_Statement_IdMap_Find(byId.get(), ownerId);
    if (owner)
      BE_Statement_SetRecurrence(owner, r);
    else
      BE_Recurrence_free(r);
  }
  return 0;
}

// Both dates are inclusive, and a NULL date leaves that end open. Counter 7 without dates gives
// the query ($counterId==7); each date given adds one more condition.
int BE_Book_ReadCounterValueListByDateAndType(BE_BOOK *book, uint32_t counterId,
                                              const VELK_DATE *firstDate,
                                              const VELK_DATE *lastDate,
                                              BE_COUNTER_VALUE_LIST *list) {
  std::string query = "($counterId==" + std::to_string(counterId) + ")";
  if (firstDate)
    query += std::string(" && ($date>=\"") + VELK_Date_GetString(firstDate) + "\")";
  if (lastDate)
    query += std::string(" && ($date<=\"") + VELK_Date_GetString(lastDate) + "\")";
  int rv = BE_Book_QueryCounterValueList(book, BE_BOOK_TABLE_TYPE_COUNTERVALUE, 0, query.c_str(),
                                         list);
  // A counter without readings in the range is no failure: "not found" is turned into 0.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the counter's values (%d)", rv);
    return rv;
  }
  return 0;
}
