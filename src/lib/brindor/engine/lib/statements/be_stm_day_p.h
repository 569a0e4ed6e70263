#pragma once
// One booking day of one account info during an import: the statements the book already
// holds for that date and the converted banking transactions of that date.
#include <memory>
#include <string>
#include <vector>

#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_statement_fns.h>
#include <engine/lib/statements/be_stm_p.h>
#include <strovia/holders.h>

namespace be_stm {

// A stored statement as the duplicate check sees it: its compared fields, their texts held in
// one string of its own (so it stays where it was made).
class SavedStatement {
public:
  SavedStatement(uint32_t dbId, const BE_STATEMENT_COMPARED &fields);
  SavedStatement(const SavedStatement &) = delete;
  SavedStatement &operator=(const SavedStatement &) = delete;
  uint32_t dbId() const { return dbId_; }
  const BE_STATEMENT_COMPARED &fields() const { return fields_; }
  // Paired with an imported statement: each stored booking accounts for one imported booking only.
  bool paired = false;

private:
  uint32_t dbId_;
  BE_STATEMENT_COMPARED fields_;
  std::string texts_;
  stv::ValuePtr value_;
};

}  // namespace be_stm

struct BE_STATEMENTDAY {
  int day = 0;
  int month = 0;
  int year = 0;
  // The stored statements of the day that may match, in id order once sorted.
  std::vector<std::unique_ptr<be_stm::SavedStatement>> saved;
  be::StatementListPtr imported{BE_Statement_List_new()};
};
typedef struct BE_STATEMENTDAY BE_STATEMENTDAY;

BE_STATEMENTDAY *BE_StatementDay_new(int day, int month, int year);
void BE_StatementDay_free(BE_STATEMENTDAY *day);
namespace be {
using StatementDayPtr = velk::Owned<BE_STATEMENTDAY, BE_StatementDay_free>;
}  // namespace be
// Keeps a copy of a stored statement's compared fields (borrowed by the call).
void BE_StatementDay_AddSavedStatement(BE_STATEMENTDAY *day, uint32_t dbId, const BE_STATEMENT_COMPARED *fields);
// Puts the stored statements in id order, after they came from more than one read.
void BE_StatementDay_SortSaved(BE_STATEMENTDAY *day);
// Appends and takes over the statement.
void BE_StatementDay_AddImportedStatement(BE_STATEMENTDAY *day, BE_STATEMENT *statement);
// Pairs statement (prepared for comparison) with the first stored statement not yet paired
// that matches it: 1 when one was found (it no longer pairs with others; its object id into
// *dbId when dbId is not NULL), else 0.
int BE_StatementDay_TakeSavedMatch(BE_STATEMENTDAY *day, const BE_STATEMENT *statement, uint32_t *dbId = nullptr);
