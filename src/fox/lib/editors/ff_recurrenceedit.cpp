/*
 * Three combos form one schedule, and the period entry governs the other two: currentPeriod turns
 * it into a period type, from which fillEveryCombo and fillOnCombo pick their entries. The period
 * combo therefore has to be refilled first, as setLimits and toGui do. Every refill ends in
 * finishFill, which applies the bank's locks, and the update methods wrap a refill so that the
 * user's choice survives it. A schedule comes in through toGui; on the way out checkInput makes
 * sure that each needed combo has a real choice before fromGui writes the record.
 */
#include <editors/ff_recurrenceedit.h>

#include <cstdint>
#include <cstdlib>
#include <set>

#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/theme.h>
#include <zentavo/accountspec.h>

#include <app/ff_errorbox.h>
#include <app/ff_tr.h>

// The build stops when the enum's order or the last id of FXHorizontalFrame shifts these message
// ids.
static_assert(FF_RecurrenceEdit::ID_EVERY == 54 && FF_RecurrenceEdit::ID_PERIOD == 55 &&
              FF_RecurrenceEdit::ID_ON == 56);

namespace {

constexpr FXint kMaxVisible = 15;
// Day 31 is not offered without limits, so toGui leaves the day unchosen for a schedule that runs
// on the 31st.
constexpr int kDaysOfMonthListed = 30;
// Largest intervals offered without limits, per period.
constexpr int kMaxDays = 13;
constexpr int kMaxWeeks = 52;
// Twelve months have no entry: toGui then finds no "12", leaves the interval without a current
// entry, and checkInput refuses it until the user picks one.
constexpr int kMaxMonths = 11;
constexpr int kMaxYears = 1;
// The library's value for "not allowed" or "locked".
constexpr int kNotAllowed = -1;

// Entry 0 of each combo after a fill, so an index above 0 means a real choice throughout this
// class.
constexpr const char *kSelect = FF_N_("FF_RecurrenceEdit|(select)");
// Indexed by the period type itself, so the order must stay that of the BE_Recurrence_Period
// values from days to years.
constexpr const char *kUnits[] = {FF_N_("FF_RecurrenceEdit|day(s)"), FF_N_("FF_RecurrenceEdit|week(s)"),
                                  FF_N_("FF_RecurrenceEdit|month(s)"), FF_N_("FF_RecurrenceEdit|year(s)")};
constexpr const char *kWeekdays[] = {FF_N_("Monday"), FF_N_("Tuesday"),  FF_N_("Wednesday"), FF_N_("Thursday"),
                                     FF_N_("Friday"), FF_N_("Saturday"), FF_N_("Sunday")};
constexpr int kWeekdayCount = 7;

// The text is also a key: toGui looks an interval up by it (3 is sought as "03"), so entries and
// searches must both be formatted here.
FXString twoDigits(int n) { return FXStringFormat("%02d", n); }

// The number itself is stored in the entry's data pointer; nothing is allocated, and the pointer
// must never be dereferenced. fromData reverses it.
void *asData(int n) { return reinterpret_cast<void *>(static_cast<intptr_t>(n)); }
int fromData(void *data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

// The byte array of a limit with its count, as a set of values (empty when either is missing).
std::set<int> valuesOf(const uint8_t *values, int used) {
  // The set sorts the values and drops duplicates: 4, 1, 4 becomes 1, 4, which is the order the
  // entries appear in.
  std::set<int> out;
  if (values)
    for (int i = 0; i < used; i++) out.insert(values[i]);
  return out;
}

void appendNumbers(FXComboBox *combo, const std::set<int> &numbers) {
  for (int n : numbers) combo->appendItem(twoDigits(n), asData(n));
}

void appendRange(FXComboBox *combo, int last) {
  for (int n = 1; n <= last; n++) combo->appendItem(twoDigits(n), asData(n));
}

}  // namespace

// Only the period combo needs a handler, because the other two depend on it; their choices are
// read from the combos when fromGui or checkInput runs.
FXDEFMAP(FF_RecurrenceEdit) FF_RecurrenceEditMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_RecurrenceEdit::ID_PERIOD, FF_RecurrenceEdit::onCmdPeriod),
};

FXIMPLEMENT(FF_RecurrenceEdit, FXHorizontalFrame, FF_RecurrenceEditMap, ARRAYNUMBER(FF_RecurrenceEditMap))

FF_RecurrenceEdit::FF_RecurrenceEdit(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                     FXint w, FXint h)
    : FXHorizontalFrame(p, opts, x, y, w, h, 0, 0, 0, 0, 4, 4) {
  // The base constructor takes no target or selector, so they are set here. The combos start
  // without entries; setLimits or toGui fills them, and until then currentPeriod reports an
  // unknown period.
  setTarget(tgt);
  setSelector(sel);
  // Static combos cannot be typed into, so their text comes from an entry. fromGui relies on this
  // when it parses the interval from the text.
  constexpr FXuint kStatic = COMBOBOX_STATIC;
  new FXLabel(this, FF_Tr("FF_RecurrenceEdit|Period:"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  periodCombo = new ThemeComboBox(this, 1, this, ID_PERIOD, kStatic | LAYOUT_FILL_X);
  new FXLabel(this, FF_Tr("FF_RecurrenceEdit|Every"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  everyCombo = new ThemeComboBox(this, 4, this, ID_EVERY, kStatic);
  unitLabel = new FXLabel(this, FXString::null, nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  new FXLabel(this, FF_Tr("FF_RecurrenceEdit|on"), nullptr, LABEL_NORMAL | LAYOUT_CENTER_Y);
  onCombo = new ThemeComboBox(this, 1, this, ID_ON, kStatic | LAYOUT_FILL_X);
}

FF_RecurrenceEdit::~FF_RecurrenceEdit() = default;

void FF_RecurrenceEdit::init(VELK_DB_NODE *) {}

void FF_RecurrenceEdit::fini(VELK_DB_NODE *) {}

void FF_RecurrenceEdit::finishFill(ThemeComboBox *combo, bool enabled) {
  combo->setNumVisible(FXMIN(combo->getNumItems(), kMaxVisible));
  combo->setCurrentItem(0);
  // A modification keeps the bank's locks whatever the refill offers.
  if (limits && modifying) {
    // 0 leaves the combo as the fill wanted it. A lock can only disable: a combo the fill left
    // disabled stays so even where the bank allows the change.
    int allowed = 0;
    if (combo == everyCombo) allowed = ZV_TransactionLimits_GetAllowChangeCycle(limits.get());
    if (combo == periodCombo) allowed = ZV_TransactionLimits_GetAllowChangePeriod(limits.get());
    if (combo == onCombo) allowed = ZV_TransactionLimits_GetAllowChangeExecutionDay(limits.get());
    if (allowed == kNotAllowed) enabled = false;
  }
  if (enabled)
    combo->enable();
  else
    combo->disable();
}

int FF_RecurrenceEdit::currentPeriod() const {
  // The index fields hold 0 for a period that is not offered. Returning early for 0 and -1 keeps
  // those fields from matching. With limits that allow only monthly orders monthIndex is 1 and the
  // rest are 0, so entry 1 gives months.
  const FXint current = periodCombo->getCurrentItem();
  if (current <= 0) return BE_Recurrence_Period_Unknown;
  if (current == dayIndex) return BE_Recurrence_Period_Days;
  if (current == weekIndex) return BE_Recurrence_Period_Weeks;
  if (current == monthIndex) return BE_Recurrence_Period_Months;
  if (current == yearIndex) return BE_Recurrence_Period_Years;
  return BE_Recurrence_Period_Unknown;
}

void FF_RecurrenceEdit::fillPeriodCombo() {
  periodCombo->clearItems();
  // Cleared before each refill, or a period the new limits exclude would keep a position that now
  // belongs to another entry.
  dayIndex = weekIndex = monthIndex = yearIndex = 0;
  periodCombo->appendItem(FF_Tr(kSelect));
  // Returns the position of the new entry, which the caller stores as that period's index.
  auto offer = [this](int period) { return periodCombo->appendItem(FF_Tr(kUnits[period])); };
  // Limits can only open weekly and monthly orders; daily and yearly ones are offered solely
  // without limits.
  if (limits) {
    if (ZV_TransactionLimits_GetAllowWeekly(limits.get()) != kNotAllowed) weekIndex = offer(BE_Recurrence_Period_Weeks);
    if (ZV_TransactionLimits_GetAllowMonthly(limits.get()) != kNotAllowed)
      monthIndex = offer(BE_Recurrence_Period_Months);
  } else {
    dayIndex = offer(BE_Recurrence_Period_Days);
    weekIndex = offer(BE_Recurrence_Period_Weeks);
    monthIndex = offer(BE_Recurrence_Period_Months);
    yearIndex = offer(BE_Recurrence_Period_Years);
  }
  finishFill(periodCombo, true);
  periodCombo->setNumVisible(periodCombo->getNumItems());
}

// Reads the period combo, so that one must be filled and set beforehand. Without a period only
// "(select)" is listed and the combo is disabled.
void FF_RecurrenceEdit::fillEveryCombo() {
  everyCombo->clearItems();
  everyCombo->appendItem(FF_Tr(kSelect));
  const int period = currentPeriod();
  // The bank's intervals when it lists some; a bank that lists none leaves every interval of
  // the period open, as without limits.
  std::set<int> listed;
  if (limits && period == BE_Recurrence_Period_Weeks)
    listed = valuesOf(ZV_TransactionLimits_GetValuesCycleWeek(limits.get()),
                      ZV_TransactionLimits_GetValuesCycleWeekUsed(limits.get()));
  if (limits && period == BE_Recurrence_Period_Months)
    listed = valuesOf(ZV_TransactionLimits_GetValuesCycleMonth(limits.get()),
                      ZV_TransactionLimits_GetValuesCycleMonthUsed(limits.get()));
  // Bank values replace the fixed range completely: weekly intervals 1, 2 and 4 give "01", "02",
  // "04" and not the 52 weeks.
  if (!listed.empty()) {
    appendNumbers(everyCombo, listed);
    finishFill(everyCombo, true);
    return;
  }
  switch (period) {
  case BE_Recurrence_Period_Days: appendRange(everyCombo, kMaxDays); break;
  case BE_Recurrence_Period_Weeks: appendRange(everyCombo, kMaxWeeks); break;
  case BE_Recurrence_Period_Months: appendRange(everyCombo, kMaxMonths); break;
  // Yearly orders run every year: offered, so that such an order can be stored and changed.
  case BE_Recurrence_Period_Years: appendRange(everyCombo, kMaxYears); break;
  default: break;
  }
  finishFill(everyCombo, period != BE_Recurrence_Period_Unknown);
}

// Takes 1 to 7 only, since the number less one indexes kWeekdays. The number stored with the entry
// is what fromGui later writes as the execution day.
void FF_RecurrenceEdit::appendWeekday(int weekday) {
  onCombo->appendItem(FF_Tr(kWeekdays[weekday - 1]), asData(weekday));
}

// Like fillEveryCombo it depends on the period already chosen. A day list of the bank ends the
// method early; an empty one falls through to the full choice at the end.
void FF_RecurrenceEdit::fillOnCombo() {
  onCombo->clearItems();
  onCombo->appendItem(FF_Tr(kSelect));
  const int period = currentPeriod();
  if (limits) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "PeriodCombo: %d", periodCombo->getCurrentItem());
    if (period == BE_Recurrence_Period_Weeks) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Weekly, allowed");
      const std::set<int> values = valuesOf(ZV_TransactionLimits_GetValuesExecutionDayWeek(limits.get()),
                                            ZV_TransactionLimits_GetValuesExecutionDayWeekUsed(limits.get()));
      if (!values.empty()) {
        // 0 stands for every day; each weekday is listed once, in week order.
        for (int day = 1; day <= kWeekdayCount; day++)
          if (values.count(0) || values.count(day)) appendWeekday(day);
        finishFill(onCombo, true);
        return;
      }
    } else if (period == BE_Recurrence_Period_Months) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Monthly, allowed");
      const std::set<int> values = valuesOf(ZV_TransactionLimits_GetValuesExecutionDayMonth(limits.get()),
                                            ZV_TransactionLimits_GetValuesExecutionDayMonthUsed(limits.get()));
      if (!values.empty()) {
        // The set is sorted, and values outside 1 to 31 get no numbered entry. The bank's 99, 15,
        // 1 gives "01", "15" and then "Last Day of Month" from the separate test below.
        for (int day : values) {
          VELK_LOG_DEBUG(FF_LOG_DOMAIN, "  Adding value %d", day);
          if (day >= 1 && day <= 31) onCombo->appendItem(twoDigits(day), asData(day));
        }
        if (values.count(kLastDayOfMonth))
          onCombo->appendItem(FF_Tr("FF_RecurrenceEdit|Last Day of Month"), asData(kLastDayOfMonth));
        finishFill(onCombo, true);
        return;
      }
    }
  } else {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No banking limits");
  }
  if (period == BE_Recurrence_Period_Weeks) {
    for (int day = 1; day <= kWeekdayCount; day++) appendWeekday(day);
  } else if (period == BE_Recurrence_Period_Months) {
    appendRange(onCombo, kDaysOfMonthListed);
    onCombo->appendItem(FF_Tr("FF_RecurrenceEdit|Last Day of Month"), asData(kLastDayOfMonth));
  }
  // Daily and yearly schedules take no execution day, so their combo shows only "(select)" and is
  // disabled; checkInput does not ask for one either.
  finishFill(onCombo, period == BE_Recurrence_Period_Weeks || period == BE_Recurrence_Period_Months);
}

void FF_RecurrenceEdit::refillKeeping(ThemeComboBox *combo, void (FF_RecurrenceEdit::*fill)()) {
  // The text is remembered, not the position, because positions move: "month(s)" is entry 3
  // without limits but entry 1 when the bank allows only monthly orders. After a change from weeks
  // to months an interval "02" can survive while "Monday" finds no match.
  const FXString chosen = combo->getText();
  (this->*fill)();
  // The combo had no entries yet or none current, so there is nothing to restore and the fill's
  // "(select)" stands.
  if (chosen.empty()) return;
  const FXint index = combo->findItem(chosen, -1, SEARCH_FORWARD | SEARCH_EXACT | SEARCH_WRAP);
  // -1 means the choice is gone and 0 is "(select)", which finishFill has already made current.
  // Selecting here does not notify, so callers must refresh the dependent combos themselves.
  if (index > 0) combo->setCurrentItem(index);
}

void FF_RecurrenceEdit::updatePeriodCombo() { refillKeeping(periodCombo, &FF_RecurrenceEdit::fillPeriodCombo); }
void FF_RecurrenceEdit::updateEveryCombo() { refillKeeping(everyCombo, &FF_RecurrenceEdit::fillEveryCombo); }
void FF_RecurrenceEdit::updateOnCombo() { refillKeeping(onCombo, &FF_RecurrenceEdit::fillOnCombo); }

long FF_RecurrenceEdit::onCmdPeriod(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "PeriodCombo changed, updating onCombo and everyCombo");
  const int period = currentPeriod();
  // An unknown period has no unit, so it must not reach the kUnits lookup.
  if (period != BE_Recurrence_Period_Unknown) unitLabel->setText(FF_Tr(kUnits[period]));
  updateOnCombo();
  updateEveryCombo();
  return 1;
}

void FF_RecurrenceEdit::setLimits(const ZV_TRANSACTIONLIMITS *l, bool modify) {
  // The widget owns its duplicate, so the caller's limits need not outlive the call. Limits and
  // modifying must both be set before the refills, because finishFill reads them for the locks.
  limits.reset(l ? ZV_TransactionLimits_dup(l) : nullptr);
  modifying = modify;
  updatePeriodCombo();
  updateOnCombo();
  updateEveryCombo();
}

void FF_RecurrenceEdit::selectText(ThemeComboBox *combo, const FXString &text) {
  const FXint index = combo->findItem(text, -1, SEARCH_FORWARD | SEARCH_EXACT | SEARCH_WRAP);
  // A value without an entry leaves no entry current and the text empty.
  if (index != 0) combo->setCurrentItem(index);
}

void FF_RecurrenceEdit::toGui(const BE_RECURRENCE *r) {
  // Sets the index fields that the lookup below uses, so it has to come first.
  updatePeriodCombo();
  if (!r) {
    updateOnCombo();
    updateEveryCombo();
    return;
  }
  // In the order of the period values, like kUnits. A period that is not offered yields 0 and so
  // selects "(select)".
  const int indexes[] = {dayIndex, weekIndex, monthIndex, yearIndex};
  const int period = BE_Recurrence_GetPeriod(r);
  const bool known = period >= BE_Recurrence_Period_Days && period <= BE_Recurrence_Period_Years;
  const int index = known ? indexes[period] : 0;
  // TRUE asks the combo to send its command, through which onCmdPeriod sets the unit label; the
  // other selections in this class are silent.
  periodCombo->setCurrentItem(index > 0 ? index : 0, TRUE);
  updateOnCombo();
  updateEveryCombo();
  selectText(everyCombo, twoDigits(BE_Recurrence_GetEvery(r)));
  if (period == BE_Recurrence_Period_Weeks || period == BE_Recurrence_Period_Months) {
    // Entries carry their weekday or day of the month; one the list lacks stays unchosen.
    const FXint on = BE_Recurrence_GetOn(r);
    // The refill may have kept the day chosen before; resetting it first prevents that old day
    // from passing for this schedule's when no entry matches.
    onCombo->setCurrentItem(0);
    for (FXint i = 1; i < onCombo->getNumItems(); i++)
      if (fromData(onCombo->getItemData(i)) == on) onCombo->setCurrentItem(i);
  }
}

void FF_RecurrenceEdit::fromGui(BE_RECURRENCE *r) {
  const int period = currentPeriod();
  BE_Recurrence_SetPeriod(r, period);
  // Base 10 reads "08" as 8 despite the leading zero. "(select)" or an empty text would give 0,
  // which is why checkInput has to pass first.
  BE_Recurrence_SetEvery(r, (int32_t)strtol(everyCombo->getText().text(), nullptr, 10));
  const FXint on = onCombo->getCurrentItem();
  // For other periods, or without a chosen day, the record's execution day is left as it was.
  if ((period == BE_Recurrence_Period_Weeks || period == BE_Recurrence_Period_Months) && on > 0)
    BE_Recurrence_SetOn(r, fromData(onCombo->getItemData(on)));
}

int FF_RecurrenceEdit::checkInput(bool quiet) {
  // Checked in the order of the row, so the first gap is the one reported. The tests cover both 0,
  // "(select)", and -1, no current entry. Limits are not consulted again, since the entries
  // already reflect them.
  if (periodCombo->getCurrentItem() <= 0)
    return FF_RefuseInput(quiet, this, periodCombo, FF_N_("Please select the period type"), VELK_ERROR_BAD_DATA);
  const int period = currentPeriod();
  if (everyCombo->getCurrentItem() < 1)
    return FF_RefuseInput(quiet, this, everyCombo, FF_N_("Missing interval"), VELK_ERROR_NO_DATA);
  if ((period == BE_Recurrence_Period_Weeks || period == BE_Recurrence_Period_Months) && onCombo->getCurrentItem() <= 0)
    return FF_RefuseInput(quiet, this, onCombo, FF_N_("Please select the execution day"), VELK_ERROR_BAD_DATA);
  return 0;
}
