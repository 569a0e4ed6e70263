// Check of the currencies' smallest units: a positive amount not above 1, never a denominator.
#include "engine/lib/book/be_book_check.h"

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <engine/lib/book/be_commodity_fns.h>
#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>

#include <string>

// Reads the book's commodity list and puts each stored smallest unit to the shared validity test,
// adding one report line per currency that fails it. The list is a local copy that is only read,
// and the count of failures is the result. When there are none, nothing is appended to the report.
int BE_Book_CheckSmallestUnits(BE_BOOK *book, VELK_BUFFER *report) {
  // A book opened read-only before the table existed has none to check.
  if (BE_Book_GetTableId(book, BE_BOOK_TABLE_TYPE_COMMODITY) == 0) return 0;
  be::CommodityListPtr currencies(BE_Commodity_List_new());
  int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, currencies.get());
  // Not found is let through: the loop then runs over whatever the list holds, and an empty list
  // gives 0 faults.
  if (rv < 0 && rv != VELK_ERROR_NOT_FOUND) {
    VELK_Buffer_AppendArgs(report, "  ERROR: the currencies cannot be read (%d)\n", rv);
    return rv;
  }
  int faults = 0;
  for (const BE_COMMODITY *c = BE_Commodity_List_First(currencies.get()); c; c = BE_Commodity_List_Next(c)) {
    const STV_VALUE *unit = BE_Commodity_GetSmallestUnit(c);
    if (BE_Commodity_IsValidSmallestUnit(unit)) continue;
    velk::BufferPtr text(VELK_Buffer_new(nullptr, 32, 0, 1));
    if (unit) STV_Value_toString(unit, text.get());
    // A missing unit gets its own wording, since there is no value to print; a stored 100 reads
    // "has the smallest unit 100".
    const std::string has = unit ? std::string("has the smallest unit ") + VELK_Buffer_GetStart(text.get())
                                 : std::string("has no smallest unit");
    // The code may be null, which must not reach a %s, so an empty name is printed and the id
    // identifies the record.
    const char *code = BE_Commodity_GetCode(c);
    VELK_Buffer_AppendArgs(report,
                           "  ERROR: table \"commodity\", id %u: currency \"%s\" %s; it must be a positive amount "
                           "not above 1 (0.01 for cents)\n",
                           (unsigned)BE_Commodity_GetId(c), code ? code : "", has.c_str());
    faults++;
  }
  if (faults > 0) VELK_Buffer_AppendArgs(report, "  %d currencies with a smallest unit that is none\n", faults);
  return faults;
}
