#pragma once
// The rules of the simple transaction entry that need no window: reading the amount text
// with its currency, and how far the follow-up buttons move the booking date.
#include <cstdint>

#include <engine/lib/book/be_commodity.h>
#include <fx.h>
#include <strovia/holders.h>

// The amount of an entry, or why it cannot be booked.
struct FF_SimpleAmount {
  int rv = 0;                     // 0, or VELK_ERROR_BAD_DATA
  const char *message = nullptr;  // the untranslated "Input Error" text when rv < 0
  stv::ValuePtr value;            // the amount as typed (sign kept)
  uint32_t currencyId = 0;
};

// Reads the amount text of an entry from an account with currency fromCurrency to one with
// toCurrency. Refused: an empty text, a text with both ',' and '.', an unreadable number, a
// unit that names no currency of the list, and a currency (named or the accounts') that is
// not the primary currency of both accounts, since the book keeps each account's balance
// in its own currency only.
FF_SimpleAmount ffReadSimpleAmount(const FXString &text, const BE_COMMODITY_LIST *commodities, uint32_t fromCurrency,
                                   uint32_t toCurrency);

// The follow-up choices of the entry, numbered as its buttons report them.
enum FF_FollowUp {
  FF_FOLLOWUP_NONE,
  FF_FOLLOWUP_SAME_DAY,
  FF_FOLLOWUP_NEXT_DAY,
  FF_FOLLOWUP_NEXT_WEEK,
  FF_FOLLOWUP_NEXT_MONTH
};
// The days a follow-up adds to a booking date of the month (1-12) and year: 0, 1, 7, or the
// length of that month (30 for a month number outside 1-12).
int ffFollowUpDays(int choice, int year, int month);
