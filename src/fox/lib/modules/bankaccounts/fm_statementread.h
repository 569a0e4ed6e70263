#pragma once
// Reading the statements of one bank account for its statement page: every stored field of
// each statement the bank account id selects, read with one statement of the database.
#include <cstdint>
#include <vector>

#include <engine/lib/book/be_statement.h>

typedef struct BE_BOOK BE_BOOK;

// Appends to out the statements of the bank account, in id order, each with its object id as
// dbId. → 0, or the failed read's code (out then holds what was read before).
int fmReadStatementsOfBankAccount(BE_BOOK *book, uint32_t bankAccountId, std::vector<be::StatementPtr> &out);
