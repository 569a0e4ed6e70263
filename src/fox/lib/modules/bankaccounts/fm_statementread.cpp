/*
 * Each statement the book read hands over goes into the caller's vector, which then owns it; the
 * read's result is returned unchanged.
 */
#include <modules/bankaccounts/fm_statementread.h>

#include <engine/lib/book/be_book_fieldreads.h>

int fmReadStatementsOfBankAccount(BE_BOOK *book, uint32_t bankAccountId, std::vector<be::StatementPtr> &out) {
  auto take = [](BE_STATEMENT *st, void *user) {
    static_cast<std::vector<be::StatementPtr> *>(user)->emplace_back(st);
    return 0;
  };
  return BE_Book_ReadBankAccountStatements(book, bankAccountId, take, &out);
}
