#include <modules/bankaccounts/fm_statementread.h>

#include <cstdio>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <strovia/object.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_logdomain.h>
#include <modules/fm_fieldread.h>

int fmReadStatementsOfBankAccount(BE_BOOK *book, uint32_t bankAccountId, std::vector<be::StatementPtr> &out) {
  if (!book) return VELK_ERROR_INVALID;
  static const std::vector<int> fields = fmStoredFields(BE_Statement_CreateColumnList());
  char query[64];
  std::snprintf(query, sizeof(query), "$bankAccountId==%u", bankAccountId);
  return fmReadQueryFields(book, BE_BOOK_TABLE_TYPE_BANKSTATEMENT, query, fields, [&](STV_OBJECT *object) {
    BE_STATEMENT *st = nullptr;
    if (const int rv = BE_Statement_fromObject(object, &st); rv < 0) {
      // As the book's reader: an object that is no statement is skipped.
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
      return 0;
    }
    BE_Statement_SetDbId(st, STV_Object_GetObjectId(object));
    out.emplace_back(st);
    return 0;
  });
}
