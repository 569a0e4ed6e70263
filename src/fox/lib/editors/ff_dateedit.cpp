/*
 * Keeps a date purely as text: setters write a value through the template, getters parse the text
 * back. Setters run a static conversion and pass its result to showWritten, which marks the field
 * and replaces the text; getters take dateText through the opposite conversion. An FXDate is
 * written and parsed by way of a VELK_DATE, so both kinds follow the same template. The step keys
 * read the text, shift the date and write it back with notification, so they work only on a text
 * that already parses.
 */
#include <editors/ff_dateedit.h>

#include <fxkeys.h>

#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkano/vtime.h>

#include <app/ff_logdomain.h>

namespace {

constexpr FXint kColumns = 12;
constexpr FXint kDateEditPadding = 2;

// Appended to text and template when the field is read as a time: noon of the day.
constexpr const char *kNoonText = "-12:00";
// Must have the same form as kNoonText: getTime appends both, and the parser reads one against the
// other.
constexpr const char *kNoonTemplate = "-hh:mm";

// Returns false so that a setter can log and refuse in a single return statement.
bool nullArgument() {
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "NULL pointer");
  return false;
}

// Logged as an error because the conversions ending here start from a value handed in by the
// program, not from typed text.
bool badDate() {
  VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad date");
  return false;
}

// A typed text that is no date (yet) is normal work while the user types.
bool unreadableDate() {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad date");
  return false;
}

// The text a writer appended to a new buffer, or false when it failed.
template <class Write>
bool writeText(FXString &out, Write write) {
  velk::BufferPtr buf = velk::newBuffer(32);
  if (write(buf.get()) < 0) return false;
  // The assignment copies the characters, which is needed because the buffer is freed on return. A
  // failed write leaves out as it was.
  out = VELK_Buffer_GetStart(buf.get());
  return true;
}

// Days of the date's own month.
int daysOfMonth(const VELK_DATE *date) {
  // Months count from 1 here. February depends on the date's year: 29 days in 2024, 28 in 2023.
  switch (VELK_Date_GetMonth(date)) {
  case 2: return VELK_Date_IsLeapYear(VELK_Date_GetYear(date)) ? 29 : 28;
  case 4:
  case 6:
  case 9:
  case 11: return 30;
  default: return 31;
  }
}

}  // namespace

FXDEFMAP(FF_DateEdit) FF_DateEditMap[] = {
    FXMAPFUNC(SEL_VERIFY, 0, FF_DateEdit::onVerify),
    FXMAPFUNC(SEL_KEYPRESS, 0, FF_DateEdit::onKeyPress),
};

FXIMPLEMENT(FF_DateEdit, FXTextField, FF_DateEditMap, ARRAYNUMBER(FF_DateEditMap))

FF_DateEdit::FF_DateEdit(FXComposite *p, FXObject *tgt, FXSelector sel, const FXString &dateTemplate, FXuint opts,
                         FXint x, FXint y, FXint w, FXint h)
    : FXTextField(p, kColumns, tgt, sel, opts, x, y, w, h, kDateEditPadding, kDateEditPadding, kDateEditPadding,
                  kDateEditPadding),
      dateTemplate(dateTemplate) {
  // Runs after dateTemplate is initialized, since the text is written with it. Without
  // notification the target hears nothing while the field is still being built.
  if (!setFxDate(currentDate(), false)) {
    fxwarning("%s::FF_DateEdit: could not set local date\n", getClassName());
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Could not set localDate");
  }
}

// Zero accepts each edit, so a date may be incomplete while it is typed; only a getter decides
// whether the text is a date.
long FF_DateEdit::onVerify(FXObject *, FXSelector, void *) { return 0; }

long FF_DateEdit::onKeyPress(FXObject *sender, FXSelector sel, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  if (isEnabled() && isEditable()) {
    switch (event->code) {
    case KEY_plus:
      if (stepDays(1)) return 1;
      break;
    case KEY_minus:
      if (stepDays(-1)) return 1;
      break;
    case KEY_w:
      if (stepDays(7)) return 1;
      break;
    case KEY_m:
      if (stepMonth()) return 1;
      break;
    case KEY_t:
      // Does not read the text first, so unlike the step keys it also works on an empty or
      // half-typed field.
      if (setFxDate(currentDate(), true)) return 1;
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Could not set localDate");
      break;
    default: break;
    }
  }
  // A step key whose text did not parse arrives here too, so '-' can still be typed into an
  // unfinished date.
  return FXTextField::onKeyPress(sender, sel, ptr);
}

// The date rolls over month and year ends: 2024/02/28 plus 7 days becomes 2024/03/06. True means
// the text parsed, and the key is then not typed into it.
bool FF_DateEdit::stepDays(FXint days) {
  FXDate date;
  if (!getFxDate(date)) return false;
  date += days;
  setFxDate(date, true);
  return true;
}

bool FF_DateEdit::stepMonth() {
  VELK_DATE *raw = nullptr;
  if (!getDate(&raw)) return false;
  velk::DatePtr date(raw);
  // Adding to the Julian day number needs no month arithmetic: 2024/01/15 plus 31 days is
  // 2024/02/15. The day of the month can change at a month's end: 2023/01/31 plus 31 days is
  // 2023/03/03.
  velk::DatePtr moved(VELK_Date_fromJulian(VELK_Date_GetJulian(date.get()) + daysOfMonth(date.get())));
  setDate(moved.get(), true);
  return true;
}

FXString FF_DateEdit::dateText() const {
  FXString text = getText();
  // Works on a copy, so reading never alters what the user sees. Blanks at the ends go and inner
  // runs shrink to one.
  text.simplify();
  return text;
}

bool FF_DateEdit::showWritten(bool written, const FXString &text, bool notify) {
  if (!written) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Bad argument");
    return false;
  }
  // Set before the text is replaced, so a target notified by setText already finds the field
  // marked as changed.
  flags |= FLAG_CHANGED;
  setText(text, notify ? TRUE : FALSE);
  return true;
}

bool FF_DateEdit::getFxDate(FXDate &date) const { return stringToFxDate(dateText(), dateTemplate, date); }

bool FF_DateEdit::setFxDate(const FXDate &date, bool notify) {
  FXString text;
  // The text is passed by reference and showWritten's body runs after the conversion has filled
  // it, so the order in which the arguments are evaluated does not matter.
  return showWritten(fxDateToString(date, dateTemplate, text), text, notify);
}

bool FF_DateEdit::getDate(VELK_DATE **date) const { return stringToDate(dateText(), dateTemplate, date); }

bool FF_DateEdit::setDate(const VELK_DATE *date, bool notify) {
  if (date == nullptr) return nullArgument();
  FXString text;
  return showWritten(dateToString(date, dateTemplate, text), text, notify);
}

bool FF_DateEdit::getTime(VELK_TIME **time) const {
  // With the template "YYYY/MM/DD" the text "2024/03/05" is parsed as "2024/03/05-12:00" against
  // "YYYY/MM/DD-hh:mm".
  return stringToTime(dateText() + kNoonText, dateTemplate + kNoonTemplate, time);
}

bool FF_DateEdit::setTime(const VELK_TIME *time, bool notify) {
  if (time == nullptr) return nullArgument();
  FXString text;
  return showWritten(timeToString(time, dateTemplate, text), text, notify);
}

FXDate FF_DateEdit::currentDate() {
  velk::TimePtr now(VELK_CurrentTime());
  FXDate today;
  timeToFxDate(now.get(), today);
  return today;
}

bool FF_DateEdit::fxDateToVelkDate(const FXDate &date, VELK_DATE **out) {
  VELK_DATE *d = VELK_Date_fromGregorian(date.year(), date.month(), date.day());
  if (d == nullptr) return badDate();
  *out = d;
  return true;
}

bool FF_DateEdit::fxDateToTime(const FXDate &date, VELK_TIME **out) {
  // Months count from 0 in VELK_Time and from 1 in FXDate: March goes in as 2.
  VELK_TIME *t = VELK_Time_new(date.year(), date.month() - 1, date.day(), 0, 0, 0, 0);
  if (t == nullptr) return badDate();
  *out = t;
  return true;
}

void FF_DateEdit::timeToFxDate(const VELK_TIME *time, FXDate &out) {
  int day = 0, month = 0, year = 0;
  // Adds back the 1 that fxDateToTime takes off, so month 11 becomes December. If the time cannot
  // be broken down, out keeps its value.
  if (VELK_Time_GetBrokenDownDate(time, &day, &month, &year) == 0) out.setDate(year, month + 1, day);
}

void FF_DateEdit::velkDateToFxDate(const VELK_DATE *date, FXDate &out) {
  out.setDate(VELK_Date_GetYear(date), VELK_Date_GetMonth(date), VELK_Date_GetDay(date));
}

bool FF_DateEdit::fxDateToString(const FXDate &date, const FXString &tmpl, FXString &out) {
  VELK_DATE *raw = nullptr;
  if (!fxDateToVelkDate(date, &raw)) return false;
  // The holder owns the intermediate date from here, so it is freed whether or not the writing
  // succeeds.
  velk::DatePtr d(raw);
  return dateToString(d.get(), tmpl, out);
}

bool FF_DateEdit::dateToString(const VELK_DATE *date, const FXString &tmpl, FXString &out) {
  if (!writeText(out, [&](VELK_BUFFER *buf) { return VELK_Date_toStringWithTemplate(date, tmpl.text(), buf); }))
    return badDate();
  return true;
}

bool FF_DateEdit::timeToString(const VELK_TIME *time, const FXString &tmpl, FXString &out) {
  if (!writeText(out, [&](VELK_BUFFER *buf) { return VELK_Time_toString(time, tmpl.text(), buf); })) return badDate();
  return true;
}

bool FF_DateEdit::stringToFxDate(const FXString &text, const FXString &tmpl, FXDate &out) {
  VELK_DATE *raw = nullptr;
  // Returning before out is assigned lets callers keep their old date when the text does not
  // parse.
  if (!stringToDate(text, tmpl, &raw)) return false;
  velk::DatePtr d(raw);
  velkDateToFxDate(d.get(), out);
  return true;
}

bool FF_DateEdit::stringToDate(const FXString &text, const FXString &tmpl, VELK_DATE **out) {
  VELK_DATE *d = VELK_Date_fromStringWithTemplate(text.text(), tmpl.text());
  if (d == nullptr) return unreadableDate();
  *out = d;
  return true;
}

bool FF_DateEdit::stringToTime(const FXString &text, const FXString &tmpl, VELK_TIME **out) {
  VELK_TIME *t = VELK_Time_fromString(text.text(), tmpl.text());
  if (t == nullptr) return unreadableDate();
  *out = t;
  return true;
}
