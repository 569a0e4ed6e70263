// Account rules compiled into statement queries, and the matcher that moves a transaction's
// balancing split to the account of the matching rules.
#include <cstdio>

#include <engine/lib/book/be_rule.h>
#include <engine/lib/book/be_rule_fns.h>
#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_transaction.h>
#include <engine/lib/statements/be_stm_book.h>
#include <engine/lib/statements/be_stm_p.h>
#include <engine/lib/statements/be_stm_query.h>
#include <velkano/logger.h>

// Compiles the book's account rules into statement queries and uses them to pick the account for a
// transaction's first split that is not fixed. The prepared list carries each query in its rule,
// so it has to be read before matching and can serve many transactions. A rule whose query cannot
// be built stays in the list, and the matcher passes over it. A null list makes the matcher return
// 0.
BE_RULE_LIST *BE_Statement2Transaction_ReadAndPrepareMatchRules(BE_BOOK *book) {
  be::RuleListPtr rules(BE_Rule_List_new());
  char query[32];
  // The filter on the owner type is what lets the matcher use a rule's owner id as an account id.
  snprintf(query, sizeof(query), "$ownerType==%d", BE_BOOK_TABLE_TYPE_ACCOUNT);
  int rv = BE_Book_QueryRuleList(book, BE_BOOK_TABLE_TYPE_RULE, 0, query, rules.get());
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to read the rules (%d)", rv);
    return nullptr;
  }
  if (BE_Rule_List_GetCount(rules.get()) == 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "No rules");
    return nullptr;
  }
  velk::BufferPtr text = be_stm::newBuffer();
  for (BE_RULE *rule = BE_Rule_List_First(rules.get()); rule; rule = BE_Rule_List_Next(rule)) {
    if (BE_Rule_toQueryString(rule, text.get()) >= 0) {
      const char *queryText = VELK_Buffer_GetStart(text.get());
      BE_STATEMENTQUERY *compiled = BE_StatementQuery_new(queryText);
      if (compiled) {
        VELK_LOG_INFO(BE_LOGDOMAIN, "Created query for [%s]", queryText);
        BE_Rule_SetQuery(rule, compiled);
      } else {
        VELK_LOG_ERROR(BE_LOGDOMAIN, "Bad query string [%s]", queryText);
      }
    }
    // One buffer serves all rules; without this reset, also after a failure, the next query would
    // be appended to leftover text.
    VELK_Buffer_Reset(text.get());
  }
  return rules.release();
}

// The first matching rule names the account; later matches only tell whether it is certain. Hits
// on accounts 7, 7 give count 1, certain; 7, 7, 9 give count 2, so 7 is set as guessed.
int BE_Statement2Transaction_MatchTransaction(BE_BOOK *, BE_RULE_LIST *rules, BE_TRANSACTION *transaction) {
  BE_STATEMENT *st = BE_Transaction_GetStatement(transaction);
  if (!st || !rules) return 0;
  uint32_t candidate = 0;
  int count = 0;
  for (BE_RULE *rule = BE_Rule_List_First(rules); rule; rule = BE_Rule_List_Next(rule)) {
    BE_STATEMENTQUERY *query = BE_Rule_GetQuery(rule);
    const uint32_t accountId = BE_Rule_GetOwnerId(rule);
    if (!query || accountId == 0) continue;
    const int rv = BE_StatementQuery_Check(query, st);
    if (rv < 0) {
      VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to check the statement against the rule's query (%d)", rv);
      continue;
    }
    if (rv == 0) continue;
    if (count == 0) {
      candidate = accountId;
      count = 1;
    } else if (accountId != candidate) {
      ++count;
    }
  }
  if (count == 0) return 0;
  BE_SPLIT_LIST *splits = BE_Transaction_GetSplitList(transaction);
  for (BE_SPLIT *split = splits ? BE_Split_List_First(splits) : nullptr; split; split = BE_Split_List_Next(split)) {
    if (BE_Split_GetRuntimeFlags(split) & BE_SPLIT_RTFLAGS_FIXED) continue;
    // Clears the old mark first, so that certain and guessed never stand together.
    BE_Split_SubRuntimeFlags(split, BE_SPLIT_RTFLAGS_ASSIGN_MASK);
    BE_Split_AddRuntimeFlags(split, count == 1 ? BE_SPLIT_RTFLAGS_ASSIGN_CERTAIN : BE_SPLIT_RTFLAGS_ASSIGN_GUESSED);
    BE_Split_SetAccountId(split, candidate);
    VELK_LOG_INFO(BE_LOGDOMAIN, "Transaction modified");
    return 1;
  }
  return 0;
}
