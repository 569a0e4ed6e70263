// Parses arbitrary bytes as a query, translated to SQL and evaluated in memory. Neither
// path may crash or leak, and no byte of the text may reach the SQL text.
// The translation is internal to the layer; its header lives with the sources.
#include "query/query_sql.h"

#include <strovia/query.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/logger.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../support/query_fields.h"

namespace {

constexpr querytest::FieldDef kFields[] = {{"id", 1},   {"name", 2},  {"data", 3},  {"date", 4},
                                           {"stamp", 5}, {"amount", 6}, {"flags", 1}};
constexpr auto makeFieldExpr = querytest::makeFieldExpr<kFields>;

int getFieldData(void *, STV_QUERY_EXPR *expr, void *) {
  switch (STV_Query_Expr_GetFieldIndex(expr)) {
  case 0: STV_Query_Expr_SetIntValue(expr, 42); break;
  case 1: STV_Query_Expr_SetTextValue(expr, strdup("Some Name"), 9); break;
  case 3: STV_Query_Expr_SetDateValue(expr, VELK_Date_fromString("20240229")); break;
  case 5: STV_Query_Expr_SetValue(expr, STV_Value_fromString("-1/3")); break;
  default: break;  // absent
  }
  return 0;
}

// The SQL text holds only column names, operators, placeholders and function names: no
// byte of the query text may reach it.
void checkSqlText(const std::string &where) {
  for (char c : where) {
    bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   std::strchr("_ ?()=<>&,", c) != nullptr;
    if (!allowed)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Refused texts are logged; keep the run quiet.
  VELK_Logger_SetLevel("strovia", VELK_LoggerLevel_Emergency);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::vector<stv::SqlColumn> columns = [] {
    std::vector<stv::SqlColumn> list;
    for (const auto &field : kFields)
      list.push_back(stv::SqlColumn{field.name, field.type});
    return list;
  }();
  const std::string text(reinterpret_cast<const char *>(data), size);

  std::string where;
  std::vector<stv::SqlParam> params;
  if (stv::queryToSql(text.c_str(), columns, where, params) == 0)
    checkSqlText(where);

  STV_QUERY *query = STV_Query_new();
  STV_Query_SetMkFieldExprFn(query, makeFieldExpr);
  STV_Query_SetGetFieldDataFn(query, getFieldData);
  if (STV_Query_SetString(query, text.c_str()) == 0 && STV_Query_Calculate(query, nullptr) < 0)
    std::abort();
  STV_Query_free(query);
  return 0;
}
