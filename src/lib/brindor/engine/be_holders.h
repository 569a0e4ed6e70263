#pragma once
// Owning holders for the engine's hand-written types. Record types get theirs from their
// generated headers (be::AccountPtr, be::AccountListPtr, ...), the layers from their own
// holders.h (velk::, stv::, zv::); all are aliases of velk::Owned.
#include <velkano/holders.h>

#include "engine/lib/book/be_book.h"
#include "engine/lib/modules/xml/be_dbgroup.h"

namespace be {

using BookPtr = velk::Owned<BE_BOOK, BE_Book_free>;
using DbGroupPtr = velk::Owned<BE_DBGROUP, BE_DbGroup_free>;

}  // namespace be
