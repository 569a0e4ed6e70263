#include <app/ff_dialogdecimal.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <strovia/value.h>
#include <velkano/buffer.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_tr.h>

FF_DecimalText ffReadDecimalText(const FXString &typed, stv::ValuePtr &value) {
  FXString text = typed;
  text.simplify();
  if (text.empty()) return FF_DecimalText::Empty;
  const FXint comma = text.find(',');
  if (comma >= 0 && text.find('.') >= 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Both types of comma detected.");
    return FF_DecimalText::BothMarks;
  }
  if (comma >= 0) text[comma] = '.';
  stv::ValuePtr read(STV_Value_fromString(text.text()));
  if (!read) return FF_DecimalText::Unreadable;
  value = std::move(read);
  return FF_DecimalText::Read;
}

bool ffReadWholeNumber(const FXString &text, int *value) {
  const FXString t = FXString(text).trim();
  if (t.empty()) return false;
  errno = 0;
  char *end = nullptr;
  const long v = strtol(t.text(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  *value = (int)v;
  return true;
}
