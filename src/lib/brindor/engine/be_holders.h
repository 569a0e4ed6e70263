#pragma once
// Owning holders for the engine's hand-written types. Record types get theirs from their
// generated headers (be::AccountPtr, be::AccountListPtr, ...), the layers from their own
// holders.h (velk::, stv::, zv::); all are aliases of velk::Owned.
#include <velkano/holders.h>

#include "engine/lib/book/be_book.h"
#include "engine/lib/book/be_ratesums.h"
#include "engine/lib/exchange/xml/be_dbgroup.h"
#include "graphs/br_graph.h"
#include "print/br_print.h"
#include "report2/br_report2.h"
#include "update/br_update.h"

namespace be {

using BookPtr = velk::Owned<BE_BOOK, BE_Book_free>;
using DbGroupPtr = velk::Owned<BE_DBGROUP, BE_DbGroup_free>;
using RateSumsPtr = velk::Owned<BE_RATESUMS, BE_RateSums_free>;

}  // namespace be

namespace br {

using GraphPtr = velk::Owned<BR_GRAPH, BR_Graph_free>;
using PrintPtr = velk::Owned<BR_PRINT, BR_Print_free>;
using Report2Ptr = velk::Owned<BR_REPORT2, BR_Report2_free>;
using UpdatePtr = velk::Owned<BR_UPDATE, BR_Update_free>;

}  // namespace br
