/*
 * Decides whether a typed amount can be booked between two accounts, and how many days a follow-up
 * moves the date. An amount passes text checks, parsing and a currency check in that order; each
 * failure leaves through refused, with a message for the caller to translate.
 */
#include <dialogs/bookkeeping/ff_simpleentryrules.h>

#include <engine/be_utils.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_tr.h>

namespace {

FF_SimpleAmount refused(const char *message) {
  FF_SimpleAmount a;
  a.rv = VELK_ERROR_BAD_DATA;
  a.message = message;
  return a;
}

// Whether the text carries a unit beside its number.
bool hasUnit(const char *text) {
  velk::BufferPtr number = velk::newBuffer(32);
  velk::BufferPtr unit = velk::newBuffer(32);
  BE_Utils_ParseValueAndUnits(text, number.get(), unit.get());
  return VELK_Buffer_GetUsedBytes(unit.get()) > 0;
}

}  // namespace

FF_SimpleAmount ffReadSimpleAmount(const FXString &typed, const BE_COMMODITY_LIST *commodities, uint32_t fromCurrency,
                                   uint32_t toCurrency) {
  FXString text = typed;
  text.simplify();
  if (text.empty()) return refused(FF_N_("Please enter an amount."));
  if (text.find(',') >= 0 && text.find('.') >= 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Both types of comma detected.");
    return refused(FF_N_("Multiple types of comma detected, use only one comma type."));
  }
  // Only the first comma becomes a decimal point: "12,50" is read as 12.50, and "1,000" as one,
  // not a thousand.
  if (FXint comma = text.find(','); comma >= 0) text[comma] = '.';
  FF_SimpleAmount a;
  STV_VALUE *value = nullptr;
  BE_COMMODITY *named = nullptr;
  if (int rv = BE_Utils_AmountFromString(text.text(), commodities, &value, &named); rv < 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Unable to read the amount and its currency (%d)", rv);
    return refused(FF_N_("Invalid amount entered."));
  }
  // Owned from here on, so the refusals below free it.
  a.value.reset(value);
  // Without this test, a number with an unknown unit would pass as a plain number in the accounts'
  // currency.
  if (named == nullptr && hasUnit(text.text())) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Commodity [%s] not found", text.text());
    return refused(FF_N_("The amount names no currency of this book."));
  }
  const uint32_t currency = named ? BE_Commodity_GetId(named) : (fromCurrency ? fromCurrency : toCurrency);
  // Without a named currency, accounts in currencies 1 and 2 give 1, which differs from toCurrency
  // and is refused. An account without a currency (0) is refused too.
  if (currency == 0 || currency != fromCurrency || currency != toCurrency)
    return refused(
        FF_N_("The amount must be in the primary currency of both accounts; use the transaction "
              "editor for transactions between currencies."));
  a.currencyId = currency;
  return a;
}

int ffFollowUpDays(int choice, int year, int month) {
  switch (choice) {
  case FF_FOLLOWUP_NEXT_DAY: return 1;
  case FF_FOLLOWUP_NEXT_WEEK: return 7;
  case FF_FOLLOWUP_NEXT_MONTH:
    // The length of the starting month counts: 15 April plus 30 days is 15 May, but 31 January
    // plus 31 days is 3 March in a common year.
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return VELK_Date_IsLeapYear(year) ? 29 : 28;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    default: return 30;
    }
  default: return 0;
  }
}
