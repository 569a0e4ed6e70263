#pragma once
// The rules a currency of the book must keep: its code names no other currency, and it is
// not deleted while a record refers to it by id.
#include <cstdint>
#include <string>
#include <vector>

#include <fx.h>

class FF_App;
typedef struct BE_BOOK BE_BOOK;
typedef struct STV_VALUE STV_VALUE;

// The kinds of records (translation keys, "accounts", "splits", ...) that refer to the
// currency by id (BE_Book_FindCurrencyUsers), each once, appended to *kinds → 0, or the
// book's code when a table could not be searched (*kinds then unchanged).
int ffCurrencyUsers(BE_BOOK *book, uint32_t currencyId, std::vector<std::string> *kinds);

// Asks the book whether the currency may be deleted; when records use it (or the search
// fails) a box says so → false. true when nothing refers to it. The delete itself
// (BE_Book_StoreCurrency) checks again inside its edit.
bool ffMayDeleteCurrency(FF_App *app, FXWindow *owner, uint32_t currencyId);

// The smallest unit as the editor shows it: the exact value with at least two decimals
// ("0.01", "0.001", "0.005", "1.00"), "0.01" for none (or zero).
FXString ffSmallestUnitText(const STV_VALUE *unit);
