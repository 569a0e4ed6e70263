// The hash text of a statement and its RIPEMD-160 hash, used to recognise bookings that were
// imported before.
#include <engine/lib/book/be_statement_fns.h>

#include <charconv>

#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/digest.h>
#include <velkano/error.h>
#include <velkano/init.h>
#include <velkano/text.h>
#include <velkano/holders.h>

#include "engine/lib/book/be_accounting_fns_p.h"
#include "engine/lib/book/be_statement_p.h"

using namespace be_accounting_detail;

namespace {

// Builds a text from the booking fields of a statement and stores the digest of that text on the
// statement. BE_Statement_GenerateHash lets BE_Statement_toHashString fill a buffer, feeds it to
// the digest, then reuses the buffer for the hexadecimal digits. An absent field still leaves its
// separator, so the fields after it keep their position. Changing the order or the format of a
// field changes the hash of the same booking.
void appendItem(VELK_BUFFER *buf, const char *text) {
  if (text) VELK_Buffer_AppendString(buf, text);
  VELK_Buffer_AppendByte(buf, ':');
}

// "%.4f" of the value's double, independent of the locale's decimal mark, at most 30
// characters.
void appendAmountItem(VELK_BUFFER *buf, const STV_VALUE *value) {
  // A missing value leaves only the separator, while a value of zero adds "0.0000:", so the two
  // hash differently.
  if (value) {
    char digits[400];  // the longest double written with four decimals fits
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits,
                                         STV_Value_GetValueAsDouble(value),
                                         std::chars_format::fixed, 4);
    const size_t length = ec == std::errc() ? static_cast<size_t>(end - digits) : 0;
    // The cut can reach the decimals: an amount with 28 digits before the point needs 33
    // characters and keeps one decimal.
    VELK_Buffer_AppendBytes(buf, digits, static_cast<uint32_t>(length < 30 ? length : 30));
  }
  VELK_Buffer_AppendByte(buf, ':');
}

}  // namespace

void BE_Statement_toHashString(const BE_STATEMENT *st, VELK_BUFFER *buf) {
  VELK_ASSERT(st);
  VELK_ASSERT(buf);
  appendItem(buf, st->remoteCountry);
  appendItem(buf, skipLeadingZeros(st->remoteBankCode));
  appendItem(buf, skipLeadingZeros(st->remoteAccountNumber));
  appendItem(buf, st->remoteIban);
  appendItem(buf, st->remoteBic);
  appendItem(buf, st->remoteName);
  appendItem(buf, st->date ? VELK_Date_GetString(st->date) : nullptr);
  appendItem(buf, st->valutaDate ? VELK_Date_GetString(st->valutaDate) : nullptr);
  appendAmountItem(buf, st->value);
  appendItem(buf, st->currency);
  appendItem(buf, st->fiId);
  appendItem(buf, st->customerRef);
  appendItem(buf, st->bankRef);
  appendItem(buf, st->purpose);
}

int BE_Statement_GenerateHash(BE_STATEMENT *st) {
  VELK_ASSERT(st);
  velk::BufferPtr buffer = newBuffer(256);
  BE_Statement_toHashString(st, buffer.get());

  velk::MDigestPtr digest(VELK_MDigest_Rmd160_new());
  // A digest that could not be created counts as a failed step. The later steps run only while rv
  // is not negative, so the first failure's code is the one returned.
  int rv = digest ? VELK_MDigest_Begin(digest.get()) : VELK_ERROR_GENERIC;
  if (rv >= 0)
    rv = VELK_MDigest_Update(digest.get(),
                             reinterpret_cast<const uint8_t *>(VELK_Buffer_GetStart(buffer.get())),
                             VELK_Buffer_GetUsedBytes(buffer.get()));
  if (rv >= 0) rv = VELK_MDigest_End(digest.get());
  if (rv >= 0) {
    // The digest has already taken in the hash text, so the buffer is emptied to hold the digits
    // alone.
    VELK_Buffer_Reset(buffer.get());
    rv = VELK_Text_ToHexBuffer(reinterpret_cast<const char *>(VELK_MDigest_GetDigestPtr(digest.get())),
                               VELK_MDigest_GetDigestSize(digest.get()), buffer.get(), 0, 0, 0);
  }
  if (rv < 0) {
    VELK_LOG_INFO(BE_LOGDOMAIN, "Unable to compute the statement's hash (%d)", rv);
    return rv;
  }
  BE_Statement_SetHash(st, VELK_Buffer_GetStart(buffer.get()));
  return 0;
}
