// In-memory queries: a parsed query evaluated against a caller's record through its hooks.
#include "logdomain.h"
#include "query_match.h"
#include "query_tree.h"

#include <strovia/query.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <algorithm>
#include <unordered_set>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <velkano/holders.h>

// One field of the query and the slot for its data: the caller's hook fills it through the
// setters, and the evaluation reads the part that matches type.
struct STV_QUERY_EXPR {
  int fieldIndex = 0;
  int type = 0;
  // The data of the record under test; emptied before each evaluation.
  bool hasInt = false;
  int64_t intValue = 0;
  bool hasText = false;
  std::string text;
  velk::DatePtr date;
  stv::ValuePtr value;

  void clear() {
    hasInt = false;
    intValue = 0;
    hasText = false;
    text.clear();
    date.reset();
    value.reset();
  }
};

// The nodes under root keep plain pointers to the expressions in exprs, so the tree must be
// dropped before they are. Declaring root last gives that order on destruction too.
struct STV_QUERY {
  STV_QUERY_MKFIELDEXPR_FN mkFieldExprFn = nullptr;
  STV_QUERY_GETFIELDDATA_FN getFieldDataFn = nullptr;
  void *userData = nullptr;
  std::vector<std::unique_ptr<STV_QUERY_EXPR>> exprs;  // every expression made for this query
  std::unordered_set<const STV_QUERY_EXPR *> owned;    // the same, for lookups
  std::vector<STV_QUERY_EXPR *> used;                   // those the compiled condition reads
  std::unordered_set<const STV_QUERY_EXPR *> usedSet;  // the same, for lookups
  std::unique_ptr<stv::query::Node> root;
};

namespace {

using stv::query::Node;
using stv::query::Op;

// Only the sign of cmp counts. Operators that are no comparison give false.
bool relationalHolds(Op op, int cmp) {
  switch (op) {
  case Op::Eq: return cmp == 0;
  case Op::Ne: return cmp != 0;
  case Op::Gt: return cmp > 0;
  case Op::Ge: return cmp >= 0;
  case Op::Lt: return cmp < 0;
  case Op::Le: return cmp <= 0;
  default: return false;
  }
}

// Compares byte by byte without regard to locale, so "B" sorts before "a".
int compareBytes(const std::string &a, const std::string &b) {
  int cmp = a.compare(b);
  return (cmp > 0) - (cmp < 0);
}

bool integerHolds(const Node &node, int64_t v) {
  // The same operand is a bit mask for the bit tests and a plain number for comparisons. With v =
  // 6 and mask = 3 they share only bit 2, so IsSet holds while AreSet and IsClear do not.
  int64_t mask = node.intOperand;
  switch (node.op) {
  case Op::Truth: return v != 0;
  case Op::IsSet: return (v & mask) != 0;
  case Op::IsClear: return (v & mask) == 0;
  case Op::AreSet: return (v & mask) == mask;
  // Two comparisons give the sign, since v - mask could overflow.
  default: return relationalHolds(node.op, (v > mask) - (v < mask));
  }
}

bool textHolds(const Node &node, const std::string &text) {
  switch (node.op) {
  case Op::Truth: return !text.empty();
  case Op::Contains:
    return stv::query::textContains(text.data(), text.size(), node.textOperand.data(),
                                    node.textOperand.size());
  case Op::Matches: return stv::query::textMatches(text.c_str(), node.textOperand.c_str());
  default: return relationalHolds(node.op, compareBytes(text, node.textOperand));
  }
}

// Picks the test by the field's type. A break means that the hook supplied no data of that type,
// which leads to the rule for absent fields at the end.
bool conditionHolds(const Node &node) {
  const STV_QUERY_EXPR &expr = *static_cast<const STV_QUERY_EXPR *>(node.field.handle);
  switch (expr.type) {
  case stv::query::kInt:
    if (!expr.hasInt)
      break;
    return integerHolds(node, expr.intValue);
  case stv::query::kText:
    if (!expr.hasText)
      break;
    return textHolds(node, expr.text);
  case stv::query::kDate:
    if (expr.date == nullptr)
      break;
    // Dates are tested as their strings, so the text operators work on them as well.
    return textHolds(node, VELK_Date_GetString(expr.date.get()));
  case stv::query::kValue:
    if (expr.value == nullptr)
      break;
    // Truth asks only whether the value is non-zero, so it is settled before the operand is used.
    if (node.op == Op::Truth)
      return !STV_Value_IsZero(expr.value.get());
    return relationalHolds(node.op, STV_Value_Compare(expr.value.get(), node.valueOperand.get()));
  default:
    break;
  }
  // An absent field satisfies only "!=".
  return node.op == Op::Ne;
}

// Walks the tree recursively and stops at the first child that decides: a false one for And, a
// true one for Or.
bool holds(const Node &node) {
  switch (node.kind) {
  case Node::Kind::And:
    return std::all_of(node.children.begin(), node.children.end(),
                       [](const auto &child) { return holds(*child); });
  case Node::Kind::Or:
    return std::any_of(node.children.begin(), node.children.end(),
                       [](const auto &child) { return holds(*child); });
  default:
    return conditionHolds(node);
  }
}

bool ownsExpr(const STV_QUERY *query, const STV_QUERY_EXPR *expr) {
  // Looks up the address without reading through it, because the pointer comes from the caller's
  // hook.
  return query->owned.count(expr) != 0;
}

// Frees the expressions, so no tree that refers to them may be evaluated afterwards.
void forgetExprs(STV_QUERY *query) {
  query->used.clear();
  query->usedSet.clear();
  query->exprs.clear();
  query->owned.clear();
}

}  // namespace

STV_QUERY *STV_Query_new(void) {
  return new STV_QUERY;
}

void STV_Query_free(STV_QUERY *query) {
  delete query;
}

// Returns the function set before, so that a caller can restore it.
STV_QUERY_MKFIELDEXPR_FN STV_Query_SetMkFieldExprFn(STV_QUERY *query, STV_QUERY_MKFIELDEXPR_FN fn) {
  if (query == nullptr)
    return nullptr;
  return std::exchange(query->mkFieldExprFn, fn);
}

STV_QUERY_GETFIELDDATA_FN STV_Query_SetGetFieldDataFn(STV_QUERY *query, STV_QUERY_GETFIELDDATA_FN fn) {
  if (query == nullptr)
    return nullptr;
  return std::exchange(query->getFieldDataFn, fn);
}

void STV_Query_SetUserData(STV_QUERY *query, void *userData) {
  if (query != nullptr)
    query->userData = userData;
}

// Compiles the text, calling the mkFieldExpr hook for field names. The hook must be set first.
int STV_Query_SetString(STV_QUERY *query, const char *text) {
  if (query == nullptr || text == nullptr || query->mkFieldExprFn == nullptr)
    return VELK_ERROR_INVALID;
  // The old condition goes first, as its nodes point to the expressions freed next. Expressions
  // made before this call become invalid, and the old query is lost even if the new text is bad.
  query->root.reset();
  forgetExprs(query);
  auto resolve = [query](const std::string &name, stv::query::Field &field) {
    STV_QUERY_EXPR *expr = query->mkFieldExprFn(name.c_str(), query);
    // The hook must return an expression made by STV_Query_Expr_Field_new for this same query.
    // NULL refuses the field name.
    if (expr == nullptr || !ownsExpr(query, expr))
      return false;
    field.type = expr->type;
    field.index = expr->fieldIndex;
    field.handle = expr;
    // A hook may return one expression for several uses of a field, as in "$a > 1 && $a < 5". It
    // is listed once, so its data is fetched once per record.
    if (query->usedSet.insert(expr).second)
      query->used.push_back(expr);
    return true;
  };
  std::string error;
  int rc = stv::query::parse(text, resolve, query->root, error);
  if (rc < 0) {
    VELK_LOG_ERROR(STV_LOGDOMAIN, "Bad query [%s]: %s", stv::query::textForLog(text).c_str(),
                   error.c_str());
    forgetExprs(query);
  }
  return rc;
}

// Returns 1 for a match, 0 for none, or a negative error. Data is fetched for the used fields
// before the test starts, even for those that And or Or would skip.
int STV_Query_Calculate(STV_QUERY *query, void *record) {
  if (query == nullptr || query->root == nullptr || query->getFieldDataFn == nullptr)
    return VELK_ERROR_INVALID;
  for (STV_QUERY_EXPR *expr : query->used) {
    // Emptied first, so that nothing of an earlier record can leak into this one.
    expr->clear();
    // A hook that returns 0 without setting anything leaves the field absent, which is no error.
    int rc = query->getFieldDataFn(query->userData, expr, record);
    if (rc < 0)
      return rc;
  }
  return holds(*query->root) ? 1 : 0;
}

STV_QUERY_EXPR *STV_Query_Expr_Field_new(STV_QUERY *query, int fieldIndex, int type) {
  if (query == nullptr || (type != STV_QUERY_FIELDTYPE_INT && type != STV_QUERY_FIELDTYPE_TEXT &&
                           type != STV_QUERY_FIELDTYPE_DATE && type != STV_QUERY_FIELDTYPE_VALUE))
    return nullptr;
  auto expr = std::make_unique<STV_QUERY_EXPR>();
  expr->fieldIndex = fieldIndex;
  expr->type = type;
  // The address is noted before the move, which leaves expr empty. The query owns the expression,
  // so the caller must not free it.
  query->owned.insert(expr.get());
  query->exprs.push_back(std::move(expr));
  return query->exprs.back().get();
}

int STV_Query_Expr_GetFieldIndex(const STV_QUERY_EXPR *expr) {
  return expr != nullptr ? expr->fieldIndex : -1;
}

void STV_Query_Expr_SetIntValue(STV_QUERY_EXPR *expr, int64_t value) {
  if (expr == nullptr)
    return;
  expr->hasInt = true;
  expr->intValue = value;
}

// Takes over the text, which is released on return even when expr is NULL. NULL text makes the
// field absent, while an empty text counts as present.
void STV_Query_Expr_SetTextValue(STV_QUERY_EXPR *expr, char *text, uint32_t len) {
  velk::MallocTextPtr owned(text);
  if (expr == nullptr)
    return;
  expr->hasText = text != nullptr;
  // Copies up to the first zero byte or len, whichever comes first: "ab" with len 10 stores two
  // characters.
  expr->text.assign(text != nullptr ? text : "", text != nullptr ? strnlen(text, len) : 0);
}

// The pointer belongs to the expression and holds only until its text is set or cleared, which
// STV_Query_Calculate also does.
const char *STV_Query_Expr_GetTextValue(const STV_QUERY_EXPR *expr) {
  return expr != nullptr && expr->hasText ? expr->text.c_str() : nullptr;
}

void STV_Query_Expr_FreeTextValue(STV_QUERY_EXPR *expr) {
  if (expr == nullptr)
    return;
  expr->hasText = false;
  expr->text.clear();
}

// Takes over the date and frees any earlier one. With a NULL expr the date is freed at once; a
// NULL date makes the field absent.
void STV_Query_Expr_SetDateValue(STV_QUERY_EXPR *expr, VELK_DATE *date) {
  velk::DatePtr owned(date);
  if (expr != nullptr)
    expr->date = std::move(owned);
}

// Ownership passes as for dates, so the caller must not use or free the value afterwards.
void STV_Query_Expr_SetValue(STV_QUERY_EXPR *expr, STV_VALUE *value) {
  stv::ValuePtr owned(value);
  if (expr != nullptr)
    expr->value = std::move(owned);
}
