// The two hooks of the in-memory query engine for statements: field names to typed field
// expressions, and field data taken from the statement under test.
#include "engine/lib/statements/be_stm_query.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_p.h>
#include <strovia/query.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/logger.h>
#include <strovia/holders.h>

namespace {

using be_stm::equalNoCase;

// Field names in index order; the index is what the field-data hook receives.
struct Field {
  // Matched against the query's field name without regard to case, so the spelling in the table
  // need not follow the query text.
  const char *name;
  int type;
};
constexpr int kInt = STV_QUERY_FIELDTYPE_INT;
constexpr int kText = STV_QUERY_FIELDTYPE_TEXT;
constexpr int kDate = STV_QUERY_FIELDTYPE_DATE;
constexpr int kValue = STV_QUERY_FIELDTYPE_VALUE;
// Positions in this table are a contract: intField, textField and the date branch of getFieldData
// name them as plain numbers. Counting from 0, "date" is 14, "amount" is 16 and "currency" is 17.
// An entry inserted in the middle shifts all later ones and makes those switches read the wrong
// member, so a new field goes at the end together with its own case.
constexpr Field kFields[] = {
    {"id", kInt},                  {"bankAccountId", kInt},     {"localCountry", kText},
    {"localBankCode", kText},      {"localAccountNumber", kText}, {"localiban", kText},
    {"localbic", kText},           {"localname", kText},        {"remoteCountry", kText},
    {"remoteBankCode", kText},     {"remoteAccountNumber", kText}, {"remoteiban", kText},
    {"remotebic", kText},          {"remotename", kText},       {"date", kDate},
    {"valutadate", kDate},         {"amount", kValue},          {"currency", kText},
    {"fiid", kText},               {"textkey", kInt},           {"textkeyExt", kInt},
    {"infoText", kText},           {"customerRef", kText},      {"bankRef", kText},
    {"purpose", kText},            {"status", kInt},            {"transferId", kInt},
    {"groupId", kInt},             {"category", kText},         {"flags", kInt},
    {"endToEndId", kText},
};

// The query object calls this hook for a field name in the query text. A linear search finds the
// entry, and the new expression carries its index and type, which getFieldData later uses to pick
// the getter.
STV_QUERY_EXPR *makeFieldExpr(const char *fieldName, STV_QUERY *query) {
  for (int i = 0; i < static_cast<int>(std::size(kFields)); ++i)
    if (equalNoCase(fieldName, kFields[i].name))
      return STV_Query_Expr_Field_new(query, i, kFields[i].type);
  // A null result tells the parser that the field is unknown, which makes BE_StatementQuery_new
  // fail.
  return nullptr;
}

// Expects an index whose table type is kInt. The default branch stands for 29, "flags"; a new
// integer field without its own case would silently return the flags too.
int64_t intField(const BE_STATEMENT *st, int index) {
  switch (index) {
    case 0: return BE_Statement_GetId(st);
    case 1: return BE_Statement_GetBankAccountId(st);
    case 19: return BE_Statement_GetTextKey(st);
    case 20: return BE_Statement_GetTextKeyExt(st);
    case 25: return BE_Statement_GetStatus(st);
    case 26: return BE_Statement_GetTransferId(st);
    case 27: return BE_Statement_GetGroupId(st);
    default: return BE_Statement_GetFlags(st);
  }
}

// The counterpart for kText fields, with 30, "endToEndId", as the default branch. The returned
// pointer may be null or empty, and the caller checks it before copying.
const char *textField(const BE_STATEMENT *st, int index) {
  switch (index) {
    case 2: return BE_Statement_GetLocalCountry(st);
    case 3: return BE_Statement_GetLocalBankCode(st);
    case 4: return BE_Statement_GetLocalAccountNumber(st);
    case 5: return BE_Statement_GetLocalIban(st);
    case 6: return BE_Statement_GetLocalBic(st);
    case 7: return BE_Statement_GetLocalName(st);
    case 8: return BE_Statement_GetRemoteCountry(st);
    case 9: return BE_Statement_GetRemoteBankCode(st);
    case 10: return BE_Statement_GetRemoteAccountNumber(st);
    case 11: return BE_Statement_GetRemoteIban(st);
    case 12: return BE_Statement_GetRemoteBic(st);
    case 13: return BE_Statement_GetRemoteName(st);
    case 17: return BE_Statement_GetCurrency(st);
    case 18: return BE_Statement_GetFiId(st);
    case 21: return BE_Statement_GetInfoText(st);
    case 22: return BE_Statement_GetCustomerRef(st);
    case 23: return BE_Statement_GetBankRef(st);
    case 24: return BE_Statement_GetPurpose(st);
    case 28: return BE_Statement_GetCategory(st);
    default: return BE_Statement_GetEndToEndId(st);
  }
}

// Called during a calculation for a field expression. The record is the statement that
// BE_StatementQuery_Check passed in, and the result is stored in the expression itself rather than
// returned.
int getFieldData(void *, STV_QUERY_EXPR *expr, void *record) {
  const BE_STATEMENT *st = static_cast<const BE_STATEMENT *>(record);
  const int index = STV_Query_Expr_GetFieldIndex(expr);
  // One compiled query can be checked against many statements. Dropping the old text first keeps a
  // statement without this text from being compared with the text of the one before.
  STV_Query_Expr_FreeTextValue(expr);
  // Must come before the table is read, as the index is used to address kFields directly.
  if (index < 0 || index >= static_cast<int>(std::size(kFields))) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid field %d", index);
    VELK_ASSERT(false);
    return VELK_ERROR_INVALID;
  }
  switch (kFields[index].type) {
    case kInt:
      STV_Query_Expr_SetIntValue(expr, intField(st, index));
      break;
    case kText: {
      const char *text = textField(st, index);
      // A field without text sets nothing and still counts as success, so a condition on a missing
      // text is not an evaluation error.
      if (be_stm::hasText(text)) {
        // The copy includes the terminating zero, while the length handed over does not: "EUR"
        // takes 4 bytes and is passed with length 3.
        const size_t len = strlen(text);
        char *copy = static_cast<char *>(malloc(len + 1));  // the expression takes it over
        memcpy(copy, text, len + 1);
        STV_Query_Expr_SetTextValue(expr, copy, static_cast<uint32_t>(len));
      }
      break;
    }
    case kDate: {
      // The table has two date fields, 14 and 15, so whatever is not 14 here is the valuta date.
      const VELK_DATE *date = index == 14 ? BE_Statement_GetDate(st) : BE_Statement_GetValutaDate(st);
      // The expression gets a duplicate, because the date still belongs to the statement, which
      // outlives this evaluation.
      if (date) STV_Query_Expr_SetDateValue(expr, VELK_Date_dup(date));
      break;
    }
    // Reached by kValue, which in the table is "amount" alone; that is why no index is looked at.
    default: {
      const STV_VALUE *value = BE_Statement_GetValue(st);
      if (value) STV_Query_Expr_SetValue(expr, STV_Value_dup(value));
      break;
    }
  }
  return 0;
}

}  // namespace

BE_STATEMENTQUERY *BE_StatementQuery_new(const char *queryText) {
  stv::QueryPtr query(STV_Query_new());
  // Both hooks have to be in place before the text is set: parsing already needs makeFieldExpr to
  // resolve the field names.
  STV_Query_SetMkFieldExprFn(query.get(), makeFieldExpr);
  STV_Query_SetGetFieldDataFn(query.get(), getFieldData);
  int rv = STV_Query_SetString(query.get(), queryText);
  if (rv < 0) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Unable to read the query text (%d)", rv);
    // The holder frees the half-built query on this way out.
    return nullptr;
  }
  return query.release();
}

// The statement travels through the calculation as an untyped record and comes back in
// getFieldData, so nothing but a BE_STATEMENT may be passed here.
int BE_StatementQuery_Check(BE_STATEMENTQUERY *query, BE_STATEMENT *statement) {
  VELK_ASSERT(query);
  VELK_ASSERT(statement);
  return STV_Query_Calculate(query, statement);
}
