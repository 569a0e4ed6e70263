#pragma once
// What a stored record refers to must be in the book when it is stored: another program may
// have deleted it since the writer read it (a currency deleted while an account in it is
// being added). The stores of what a user edited (the replace writers, the apply of a
// transaction) check it inside their edit, under the book's write lock.
#include <cstdint>

typedef struct BE_BOOK BE_BOOK;
typedef struct STV_OBJECT STV_OBJECT;

namespace be_book_detail {

// Inside an edit: every record the object of the table type refers to (an id of 0 refers to
// nothing) is in the book → 0, VELK_ERROR_NOT_FOUND (logged, naming the reference) when one
// is not, or the lookup's negative code.
int requireReferencesPresent(BE_BOOK *book, int tableType, const STV_OBJECT *object);
// Inside an edit: the record of targetType with that id (0: none referred to) is in the book,
// referred to as what by a record of tableType → 0, VELK_ERROR_NOT_FOUND (logged), or the
// lookup's negative code.
int requireRecordPresent(BE_BOOK *book, int tableType, int targetType, uint32_t id, const char *what);

}  // namespace be_book_detail
