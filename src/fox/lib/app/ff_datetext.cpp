/*
 * Writes dates and times as text from templates. The public functions choose the template, and one
 * shared helper supplies the buffer and turns its content into a string. A missing date or time,
 * like a failed conversion, gives an empty string.
 */
#include <app/ff_datetext.h>

#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/vtime.h>

#include <app/ff_tr.h>

namespace {

// What a writer appended to a fresh buffer; empty when it failed.
template <class Write>
FXString written(Write write) {
  velk::BufferPtr buf = velk::newBuffer(32);
  if (write(buf.get()) < 0) return FXString();
  // The text is copied into the string before the buffer is freed on return.
  return FXString(VELK_Buffer_GetStart(buf.get()), static_cast<FXint>(VELK_Buffer_GetUsedBytes(buf.get())));
}

FXString dateIn(const VELK_DATE *date, const char *tmpl) {
  if (date == nullptr) return FXString();
  return written([&](VELK_BUFFER *buf) { return VELK_Date_toStringWithTemplate(date, tmpl, buf); });
}

}  // namespace

// The same translation key as in ffDateText, so the template and the dates shown agree in every
// language.
FXString ffDateTemplate() { return FF_Tr("YYYY/MM/DD"); }

FXString ffDateText(const VELK_DATE *date) { return dateIn(date, FF_Tr("YYYY/MM/DD")); }

// Not translated: March 2024 is "03/2024" in every language.
FXString ffMonthText(const VELK_DATE *date) { return dateIn(date, "MM/YYYY"); }

FXString ffDateTimeText(const VELK_TIME *time) {
  if (time == nullptr) return FXString();
  return written([&](VELK_BUFFER *buf) { return VELK_Time_toString(time, FF_Tr("YYYY/MM/DD-hh:mm:ss"), buf); });
}

FXString ffFileStamp(const VELK_TIME *time, const char *between) {
  if (time == nullptr) return FXString();
  // With "-" between, 5 March 2024, 14:07:09 gives "20240305-140709". Year first and fixed widths
  // make such names sort by time.
  const FXString tmpl = FXString("YYYYMMDD") + between + "hhmmss";
  return written([&](VELK_BUFFER *buf) { return VELK_Time_toString(time, tmpl.text(), buf); });
}
