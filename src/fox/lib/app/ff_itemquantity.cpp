/*
 * Reads the typed text once through the engine and turns its two results, a number and a unit
 * code, into success or one of three messages; value and units are written on success alone.
 */
#include <app/ff_itemquantity.h>

#include <engine/be_utils.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_dialogdecimal.h>
#include <app/ff_logdomain.h>
#include <app/ff_tr.h>

int ffReadItemQuantity(const FXString &text, stv::ValuePtr &value, int &units, const char **problem) {
  STV_VALUE *raw = nullptr;
  int read = 0;
  if (BE_Utils_ValueAndItemUnitsFromString(text.text(), &raw, &read) < 0 || raw == nullptr) {
    // Nothing usable was read, so the text goes through the decimal reader just to choose the
    // message; that number is dropped.
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Unable to read the quantity and its units");
    stv::ValuePtr unused;
    *problem =
        ffReadDecimalText(text, unused) == FF_DecimalText::BothMarks ? kFF_BothMarksMessage : FF_N_("Invalid amount");
    return VELK_ERROR_BAD_DATA;
  }
  stv::ValuePtr quantity(raw);
  // A number was read, but a negative code marks its word as no unit; quantity already owns raw
  // and frees it here.
  if (read < 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Unknown unit in the quantity [%s]", text.text());
    *problem = FF_N_("Unknown unit. Please type a number alone or with one of these units: l, g, m, m2, m3, min, h");
    return VELK_ERROR_BAD_DATA;
  }
  value = std::move(quantity);
  units = read;
  return 0;
}
