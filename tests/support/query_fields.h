#pragma once
// Fixture fields of in-memory queries: a table of field names with their column type codes,
// and the query's field hook over such a table.
#include <strings.h>

#include <strovia/query.h>

namespace querytest {

// A field of a fixture, with its column type code.
struct FieldDef {
  const char *name;
  int type;
};

// The field hook of in-memory queries over the table Fields: the field of the name (case
// ignored) at its index, NULL for a name the table lacks.
template <const auto &Fields>
STV_QUERY_EXPR *makeFieldExpr(const char *name, STV_QUERY *query) {
  int index = 0;
  for (const FieldDef &field : Fields) {
    if (strcasecmp(field.name, name) == 0)
      return STV_Query_Expr_Field_new(query, index, field.type);
    index++;
  }
  return nullptr;
}

}  // namespace querytest
