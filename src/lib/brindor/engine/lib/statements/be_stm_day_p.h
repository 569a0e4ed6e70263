#pragma once
// One booking day of one account info during an import: the statements the book already
// holds for that date and the converted banking transactions of that date.
#include <engine/lib/book/be_statement.h>
#include <engine/lib/statements/be_stm_p.h>

struct BE_STATEMENTDAY {
  int day = 0;
  int month = 0;
  int year = 0;
  be::StatementListPtr saved{BE_Statement_List_new()};
  be::StatementListPtr imported{BE_Statement_List_new()};
  // Saved statements already paired with an imported one; each stored booking accounts for
  // one imported booking only.
  be::StatementListPtr paired{BE_Statement_List_new()};
};
typedef struct BE_STATEMENTDAY BE_STATEMENTDAY;

BE_STATEMENTDAY *BE_StatementDay_new(int day, int month, int year);
void BE_StatementDay_free(BE_STATEMENTDAY *day);
namespace be {
using StatementDayPtr = velk::Owned<BE_STATEMENTDAY, BE_StatementDay_free>;
}  // namespace be
// Append and take over the statement.
void BE_StatementDay_AddSavedStatement(BE_STATEMENTDAY *day, BE_STATEMENT *statement);
void BE_StatementDay_AddImportedStatement(BE_STATEMENTDAY *day, BE_STATEMENT *statement);
// Pairs statement with the first saved statement not yet paired that matches it: 1 when one
// was found (it no longer pairs with others), else 0.
int BE_StatementDay_TakeSavedMatch(BE_STATEMENTDAY *day, const BE_STATEMENT *statement);
