// Meter readings: sorting, differences and rates between readings, figures by name.
#include <engine/lib/book/be_counter_value_fns.h>

#include <strings.h>

#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/init.h>
#include <velkano/logger.h>

#include "engine/be_engine_p.h"
#include "engine/be_sort_p.h"
#include "engine/lib/book/be_counter_value_p.h"

namespace {

using stv::ValuePtr;

// Readings with the key sort after those without; the sign flips for descending order.
using be_sort::compareOptional;

// Orders meter readings by date or by one of three quantities and derives differences and rates
// from pairs of readings. The list functions sort by date and then walk the list once, handing
// each reading to the single-reading functions together with its predecessor or with the first
// reading, so the new order of the list remains as a side effect. The day count between the two
// readings is the divisor of the rates, and a count of 0 ends the work before any rate is
// computed. A figure that cannot be computed keeps the value it had. Figures can also be read by
// field name through a table of member pointers.
int byDate(const BE_COUNTER_VALUE *a, const BE_COUNTER_VALUE *b, int ascending) {
  return compareOptional(a->date, b->date, ascending, VELK_Date_Compare);
}
int byX(const BE_COUNTER_VALUE *a, const BE_COUNTER_VALUE *b, int ascending) {
  return compareOptional(a->valueX, b->valueX, ascending, STV_Value_Compare);
}
int byY(const BE_COUNTER_VALUE *a, const BE_COUNTER_VALUE *b, int ascending) {
  return compareOptional(a->valueY, b->valueY, ascending, STV_Value_Compare);
}
int byZ(const BE_COUNTER_VALUE *a, const BE_COUNTER_VALUE *b, int ascending) {
  return compareOptional(a->valueZ, b->valueZ, ascending, STV_Value_Compare);
}

// The four public sorts end here and differ just in the comparison function they hand over; the
// setter and the sort function passed on let the shared helper work on this list type.
void sortWith(BE_COUNTER_VALUE_LIST *p_list, BE_COUNTER_VALUE_LIST_SORT_FN fn, int ascending) {
  VELK_ASSERT(p_list);
  be_sort::sortWith(p_list, fn, ascending, BE_CounterValue_List_SetSortFn, BE_CounterValue_List_Sort);
}

// Where the figures of one quantity go.
struct RateSetters {
  // Three setters travel together so that storeRates can serve X, Y and Z alike, and can fill
  // either the rates against the predecessor or the total rates.
  void (*perDay)(BE_COUNTER_VALUE *, const STV_VALUE *);
  void (*perMonth)(BE_COUNTER_VALUE *, const STV_VALUE *);
  void (*perYear)(BE_COUNTER_VALUE *, const STV_VALUE *);
};

// Signed calendar days from earlier to later, 0 when a date is missing.
int daysBetween(const BE_COUNTER_VALUE *earlier, const BE_COUNTER_VALUE *later) {
  // A missing date gives the same 0 as two readings on one day, so callers need a single test
  // before dividing.
  if (!earlier->date || !later->date) return 0;
  return VELK_Date_Diff(later->date, earlier->date);
}

// Rates of (quantity - base) over days: per day, then 30 and 365 times the per-day rate.
// Nothing is stored when either quantity is absent.
void storeRates(BE_COUNTER_VALUE *reading, const STV_VALUE *quantity, const STV_VALUE *base, int days,
                const RateSetters &to) {
  // The caller has already ruled out a day count of 0. An absent quantity leaves the three stored
  // rates untouched.
  if (!quantity || !base) return;
  // The subtraction and the division below change this amount in place; the copy keeps the
  // reading's own quantity intact.
  ValuePtr perDay(STV_Value_dup(quantity));
  STV_Value_SubValue(perDay.get(), base);
  ValuePtr dayCount(STV_Value_fromDouble(static_cast<double>(days)));
  // A quantity of 130 against a base of 100 over 10 days gives 3 per day, hence 90 per month and
  // 1095 per year. A failed division returns before the first setter, so the three rates are not
  // left half updated.
  if (STV_Value_DivValue(perDay.get(), dayCount.get()) != 0) return;
  ValuePtr perMonth(STV_Value_fromDouble(30.0));
  STV_Value_MultValue(perMonth.get(), perDay.get());
  ValuePtr perYear(STV_Value_fromDouble(365.0));
  STV_Value_MultValue(perYear.get(), perDay.get());
  // The setters run last, once all three amounts exist; the holders still own these amounts and
  // free them when the function returns.
  to.perDay(reading, perDay.get());
  to.perMonth(reading, perMonth.get());
  to.perYear(reading, perYear.get());
}

// Stores quantity minus previous through the given setter, without regard to the number of days.
// The sign is kept: 95 after 100 is stored as -5. When either amount is absent the stored
// difference stays as it is.
void storeDifference(BE_COUNTER_VALUE *reading, const STV_VALUE *quantity, const STV_VALUE *previous,
                     void (*set)(BE_COUNTER_VALUE *, const STV_VALUE *)) {
  if (!quantity || !previous) return;
  ValuePtr diff(STV_Value_dup(quantity));
  STV_Value_SubValue(diff.get(), previous);
  set(reading, diff.get());
}

}  // namespace

void BE_CounterValue_List_SortByDate(BE_COUNTER_VALUE_LIST *p_list, int ascending) {
  sortWith(p_list, byDate, ascending);
}
void BE_CounterValue_List_SortByValueX(BE_COUNTER_VALUE_LIST *p_list, int ascending) {
  sortWith(p_list, byX, ascending);
}
void BE_CounterValue_List_SortByValueY(BE_COUNTER_VALUE_LIST *p_list, int ascending) {
  sortWith(p_list, byY, ascending);
}
void BE_CounterValue_List_SortByValueZ(BE_COUNTER_VALUE_LIST *p_list, int ascending) {
  sortWith(p_list, byZ, ascending);
}

void BE_CounterValues_CalculateDiffValues(BE_COUNTER_VALUE *p_value, const BE_COUNTER_VALUE *p_previous) {
  VELK_ASSERT(p_value);
  // Without both dates there is no span: the count of days keeps its value, as the figures do.
  if (!p_previous || !p_previous->date || !p_value->date) return;
  const int days = daysBetween(p_previous, p_value);
  // Written before the test for 0, so two readings on the same day record a span of 0 while their
  // differences and rates keep their values.
  p_value->diffDays = days;
  if (days == 0) return;
  storeDifference(p_value, p_value->valueX, p_previous->valueX, BE_CounterValue_SetDiffX);
  storeDifference(p_value, p_value->valueY, p_previous->valueY, BE_CounterValue_SetDiffY);
  storeDifference(p_value, p_value->valueZ, p_previous->valueZ, BE_CounterValue_SetDiffZ);
  // Signs cancel when the pair is passed in reverse order: a difference of -30 over -10 days is
  // still 3 per day.
  storeRates(p_value, p_value->valueX, p_previous->valueX, days,
             {BE_CounterValue_SetXPerDay, BE_CounterValue_SetXPerMonth, BE_CounterValue_SetXPerYear});
  storeRates(p_value, p_value->valueY, p_previous->valueY, days,
             {BE_CounterValue_SetYPerDay, BE_CounterValue_SetYPerMonth, BE_CounterValue_SetYPerYear});
  storeRates(p_value, p_value->valueZ, p_previous->valueZ, days,
             {BE_CounterValue_SetZPerDay, BE_CounterValue_SetZPerMonth, BE_CounterValue_SetZPerYear});
}

void BE_CounterValues_CalculateTotalValues(BE_COUNTER_VALUE *p_value, const BE_COUNTER_VALUE *p_first) {
  VELK_ASSERT(p_value);
  if (!p_first) return;
  // The span runs from the first reading, not from the predecessor, and is not stored. A first
  // reading of 100 and one of 220 forty days later give 120 / 40 = 3 per day.
  const int days = daysBetween(p_first, p_value);
  if (days == 0) return;
  // The same calculation as for the predecessor rates, but with the total setters, so neither set
  // of figures overwrites the other.
  storeRates(p_value, p_value->valueX, p_first->valueX, days,
             {BE_CounterValue_SetTotalXPerDay, BE_CounterValue_SetTotalXPerMonth,
              BE_CounterValue_SetTotalXPerYear});
  storeRates(p_value, p_value->valueY, p_first->valueY, days,
             {BE_CounterValue_SetTotalYPerDay, BE_CounterValue_SetTotalYPerMonth,
              BE_CounterValue_SetTotalYPerYear});
  storeRates(p_value, p_value->valueZ, p_first->valueZ, days,
             {BE_CounterValue_SetTotalZPerDay, BE_CounterValue_SetTotalZPerMonth,
              BE_CounterValue_SetTotalZPerYear});
}

// Figures over a list in an arbitrary order are meaningless, so the list forms sort by date.
void BE_CounterValue_List_CalculateDiffValues(BE_COUNTER_VALUE_LIST *p_list) {
  BE_CounterValue_List_SortByDate(p_list, 1);
  // The earliest reading has no predecessor; the call with NULL returns at once and leaves its
  // figures alone.
  const BE_COUNTER_VALUE *previous = nullptr;
  for (BE_COUNTER_VALUE *v = BE_CounterValue_List_First(p_list); v; v = BE_CounterValue_List_Next(v)) {
    BE_CounterValues_CalculateDiffValues(v, previous);
    // Moves on even when the reading received no figures, so each reading is measured against its
    // direct neighbour in the sorted list.
    previous = v;
  }
}

void BE_CounterValue_List_CalculateTotalValues(BE_COUNTER_VALUE_LIST *p_list) {
  BE_CounterValue_List_SortByDate(p_list, 1);
  // Must be fetched after the sort, which decides which reading is the base of the totals.
  const BE_COUNTER_VALUE *first = BE_CounterValue_List_First(p_list);
  if (!first) return;
  // Starts at the second reading, because the span from the first reading to itself would be 0
  // days.
  for (BE_COUNTER_VALUE *v = BE_CounterValue_List_Next(first); v; v = BE_CounterValue_List_Next(v))
    BE_CounterValues_CalculateTotalValues(v, first);
}

const STV_VALUE *BE_CounterValues_GetFieldValueByName(const BE_COUNTER_VALUE *p_value, const char *name) {
  VELK_ASSERT(p_value);
  if (!name || !*name) {
    VELK_LOG_ERROR(BE_LOGDOMAIN, "Missing field name");
    return nullptr;
  }
  // The X column top to bottom, then Y, then Z.
  const struct {
    const char *name;
    // A member pointer is bound to a reading only at the lookup, so the rows do not depend on
    // p_value. A new figure needs a row here to be found by name.
    STV_VALUE *BE_COUNTER_VALUE::*member;
  } fields[] = {
      {"valueX", &BE_COUNTER_VALUE::valueX},
      {"diffX", &BE_COUNTER_VALUE::diffX},
      {"xPerDay", &BE_COUNTER_VALUE::xPerDay},
      {"xPerMonth", &BE_COUNTER_VALUE::xPerMonth},
      {"xPerYear", &BE_COUNTER_VALUE::xPerYear},
      {"totalXPerDay", &BE_COUNTER_VALUE::totalXPerDay},
      {"totalXPerMonth", &BE_COUNTER_VALUE::totalXPerMonth},
      {"totalXPerYear", &BE_COUNTER_VALUE::totalXPerYear},
      {"valueY", &BE_COUNTER_VALUE::valueY},
      {"diffY", &BE_COUNTER_VALUE::diffY},
      {"yPerDay", &BE_COUNTER_VALUE::yPerDay},
      {"yPerMonth", &BE_COUNTER_VALUE::yPerMonth},
      {"yPerYear", &BE_COUNTER_VALUE::yPerYear},
      {"totalYPerDay", &BE_COUNTER_VALUE::totalYPerDay},
      {"totalYPerMonth", &BE_COUNTER_VALUE::totalYPerMonth},
      {"totalYPerYear", &BE_COUNTER_VALUE::totalYPerYear},
      {"valueZ", &BE_COUNTER_VALUE::valueZ},
      {"diffZ", &BE_COUNTER_VALUE::diffZ},
      {"zPerDay", &BE_COUNTER_VALUE::zPerDay},
      {"zPerMonth", &BE_COUNTER_VALUE::zPerMonth},
      {"zPerYear", &BE_COUNTER_VALUE::zPerYear},
      {"totalZPerDay", &BE_COUNTER_VALUE::totalZPerDay},
      {"totalZPerMonth", &BE_COUNTER_VALUE::totalZPerMonth},
      {"totalZPerYear", &BE_COUNTER_VALUE::totalZPerYear},
  };
  for (const auto &f : fields) {
    // The whole name has to match, not just its beginning: "XPERDAY" finds xPerDay, "xPer" finds
    // nothing. A known figure that is not set returns NULL without a log entry, unlike an unknown
    // name.
    if (strcasecmp(f.name, name) == 0) return p_value->*f.member;
  }
  VELK_LOG_ERROR(BE_LOGDOMAIN, "Invalid field name \"%s\"", name);
  return nullptr;
}
