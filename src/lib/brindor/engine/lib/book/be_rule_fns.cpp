// Query text of a rule. The expression's lines may hold text taken from bank data, so field
// names and operators are checked against fixed lists and operands are always quoted: no
// line can change the structure of the query beyond its own condition.
#include <engine/lib/book/be_rule_fns.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <strovia/query.h>
#include <velkano/error.h>
#include <velkano/init.h>

#include "engine/lib/book/be_accounting_fns_p.h"
#include "engine/lib/book/be_rule_p.h"

using namespace be_accounting_detail;

namespace {

// The statement fields the statement matcher resolves.
constexpr const char *kStatementFields[] = {
    "id",           "bankAccountId", "localCountry", "localBankCode", "localAccountNumber",
    "localIban",    "localBic",      "localName",    "remoteCountry", "remoteBankCode",
    "remoteAccountNumber", "remoteIban", "remoteBic", "remoteName",   "date",
    "valutaDate",   "amount",        "currency",     "fiId",          "textKey",
    "textKeyExt",   "infoText",      "customerRef",  "bankRef",       "purpose",
    "status",       "transferId",    "groupId",      "category",      "flags",
    "endToEndId",
};

// The operators the rule editor offers.
constexpr const char *kOperators[] = {"==", "!=", ">", ">=", "<", "<=", "?contains", "?matches"};

template <size_t N>
const char *findNoCase(const char *const (&table)[N], std::string_view text) {
  const std::string key(text);
  for (const char *entry : table)
    if (equalNoCase(entry, key.c_str())) return entry;
  return nullptr;
}

// "$field", or "$field op "operand"" with the operand quoted by the query language's rule.
int conditionText(const BE_RULE *rule, int lineNumber, std::string_view field,
                  std::string_view op, std::optional<std::string_view> operand, std::string &out) {
  if (!findNoCase(kStatementFields, field)) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Rule %u: unknown field in line %d of its expression", rule->id,
                   lineNumber);
    return VELK_ERROR_BAD_DATA;
  }
  const char *knownOp = findNoCase(kOperators, op);
  // Without an operand the operator is dropped and the condition is the bare field; an
  // operator given there must still be one of the known ones.
  if (!knownOp && (operand || !op.empty())) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Rule %u: unknown operator in line %d of its expression",
                   rule->id, lineNumber);
    return VELK_ERROR_BAD_DATA;
  }
  out.assign("$").append(field);
  if (!operand) return 0;
  velk::BufferPtr quoted = newBuffer(64);
  const std::string operandText(*operand);
  int rv = STV_Query_QuoteText(operandText.c_str(), quoted.get());
  if (rv < 0) return rv;
  out.append(" ").append(knownOp).append(" ").append(bufferText(quoted.get()));
  return 0;
}

// The condition texts of the expression's lines in order; lines without TAB yield none.
int collectConditions(const BE_RULE *rule, std::vector<std::string> &conditions) {
  const char *p = rule->expression;
  int lineNumber = 0;
  while (*p) {
    lineNumber++;
    const char *lineEnd = std::strchr(p, '\n');
    if (!lineEnd) lineEnd = p + std::strlen(p);
    const std::string_view line(p, static_cast<size_t>(lineEnd - p));
    p = *lineEnd ? lineEnd + 1 : lineEnd;

    const size_t fieldEnd = line.find('\t');
    if (fieldEnd == std::string_view::npos) continue;
    const std::string_view rest = line.substr(fieldEnd + 1);
    const size_t opEnd = rest.find('\t');
    std::optional<std::string_view> operand;
    if (opEnd != std::string_view::npos) operand = rest.substr(opEnd + 1);
    std::string condition;
    const int rv = conditionText(rule, lineNumber, line.substr(0, fieldEnd), rest.substr(0, opEnd),
                                 operand, condition);
    if (rv < 0) return rv;
    conditions.push_back(std::move(condition));
  }
  return 0;
}

}  // namespace

int BE_Rule_toQueryString(const BE_RULE *rule, VELK_BUFFER *buf) {
  VELK_ASSERT(rule);
  VELK_ASSERT(rule->_refCount);
  VELK_ASSERT(buf);
  if (!rule->expression) return VELK_ERROR_NO_DATA;

  std::vector<std::string> conditions;
  int rv = collectConditions(rule, conditions);
  if (rv < 0) return rv;
  if (conditions.empty()) return 0;

  // Any other combine mode joins with nothing, which does not compile: such a rule matches
  // nothing, as its editors never write one.
  const char *joiner = rule->combineMode == 0 ? "||" : rule->combineMode == 1 ? "&&" : "";
  // One condition stands alone; each further one wraps all before it: ((C1)J(C2))J(C3).
  std::string query = conditions.front();
  for (size_t i = 1; i < conditions.size(); i++)
    query = "(" + query + ")" + joiner + "(" + conditions[i] + ")";
  return VELK_Buffer_AppendBytes(buf, query.data(), static_cast<uint32_t>(query.size()));
}
