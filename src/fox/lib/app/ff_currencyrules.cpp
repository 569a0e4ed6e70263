/*
 * Finds out which kinds of records refer to a currency, tells the user when they prevent its
 * deletion, and gives the text for a currency's smallest unit. The book reports table types, these
 * become untranslated words, and the words are translated only when the box is put together.
 */
#include <app/ff_currencyrules.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_currencies.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

namespace {

// How the box names the records of a table type that refer to a currency.
struct TableWords {
  int tableType;
  const char *kind;
};

// FF_N_ only marks the words for translation; ffMayDeleteCurrency passes them through FF_Tr, so
// the returned kinds stay keys.
const TableWords kRecordKinds[] = {
    {BE_BOOK_TABLE_TYPE_ACCOUNT, FF_N_("accounts")},
    {BE_BOOK_TABLE_TYPE_SPLIT, FF_N_("splits")},
    {BE_BOOK_TABLE_TYPE_ACCOUNTBALANCE, FF_N_("account balances")},
    {BE_BOOK_TABLE_TYPE_SHAREPRICE, FF_N_("prices")},
    {BE_BOOK_TABLE_TYPE_ITEM, FF_N_("items")},
    {BE_BOOK_TABLE_TYPE_ITEMTEMPLATES, FF_N_("item templates")},
    {BE_BOOK_TABLE_TYPE_JOB, FF_N_("jobs")},
    {BE_BOOK_TABLE_TYPE_PARTNER, FF_N_("partners")},
    {BE_BOOK_TABLE_TYPE_TAX, FF_N_("taxes")},
    {BE_BOOK_TABLE_TYPE_REFUELING, FF_N_("refuelings")},
};

// The words for the records of a table type; the table's name for a type without words.
std::string recordKind(BE_BOOK *book, int tableType) {
  for (const TableWords &w : kRecordKinds)
    if (w.tableType == tableType) return w.kind;
  // A table type missing from the list above still shows up in the box, under its table name.
  const char *name = BE_Book_GetTableName(book, tableType);
  return name ? name : "";
}

}  // namespace

int ffCurrencyUsers(BE_BOOK *book, uint32_t currencyId, std::vector<std::string> *kinds) {
  // The array's size is also passed as the limit, so the search cannot write past it.
  int tableTypes[BE_BOOK_TABLE_TYPE_END];
  const int count = BE_Book_FindCurrencyUsers(book, currencyId, tableTypes, BE_BOOK_TABLE_TYPE_END);
  // Returns before anything is appended, which keeps *kinds unchanged on failure.
  if (count < 0) return count;
  for (int i = 0; i < count; i++) kinds->push_back(recordKind(book, tableTypes[i]));
  return 0;
}

bool ffMayDeleteCurrency(FF_App *app, FXWindow *owner, uint32_t currencyId) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return false;
  std::vector<std::string> kinds;
  // A failed search counts as a refusal: without its result, nobody knows whether records would
  // lose their currency.
  if (const int rv = ffCurrencyUsers(book, currencyId, &kinds); rv < 0) {
    FF_ShowDatabaseError(app, owner, "Unable to find the records that use the currency (%d)", rv);
    return false;
  }
  if (kinds.empty()) return true;
  FXString list;
  // The separator is empty for the first kind: accounts and splits give "accounts, splits".
  for (const std::string &kind : kinds) list += FXString(list.empty() ? "" : ", ") + FF_Tr(kind.c_str());
  FF_ShowErrorBox(app, owner, "Delete Currency",
                  FXStringFormat(FF_Tr("The currency cannot be deleted: it is still used by %s."), list.text()));
  return false;
}

FXString ffSmallestUnitText(const STV_VALUE *unit) {
  // A new record carries a zero value where no unit was ever set.
  if (!unit || STV_Value_IsZero(unit)) return "0.01";
  const FXString text = ffFullAmountText(unit);
  // An amount that gives no text falls back to the same default as a missing unit.
  return text.empty() ? FXString("0.01") : text;
}
