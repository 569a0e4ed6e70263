// The meter graph report: one figure of the readings of named meters over time.
#include <report2/br_report2.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_counter_type.h>
#include <engine/lib/book/be_counter_value.h>
#include <engine/lib/book/be_counter_value_fns.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/stringlist.h>

#include "br_report2_render_p.h"

using namespace br_report2_detail;

namespace {

// True when the reading figure of that name exists (an unknown name is logged).
bool isFieldName(const std::string &name) {
  be::CounterValuePtr probe(BE_CounterValue_new());
  return BE_CounterValues_GetFieldValueByName(probe.get(), name.c_str()) != nullptr;
}

// The meter named by the part before the colon: "#" and an id, or a name (case ignored) →
// the meter, or NULL after logging why.
const BE_COUNTER_TYPE *meterOf(const BE_COUNTER_TYPE_LIST *types, const std::string &typePart) {
  if (!typePart.empty() && typePart[0] == '#') {
    const std::string digits = typePart.substr(1);
    char *end = nullptr;
    errno = 0;
    unsigned long id = digits.empty() || digits[0] == '-' ? 0 : strtoul(digits.c_str(), &end, 10);
    if (digits.empty() || digits[0] == '-' || errno != 0 || *end != 0 || id > UINT32_MAX) {
      VELK_LOG_ERROR(nullptr, "Invalid Counter type id \"%s\"", digits.c_str());
      return nullptr;
    }
    const BE_COUNTER_TYPE *t = BE_CounterType_List_GetById(types, static_cast<uint32_t>(id));
    if (t == nullptr) VELK_LOG_ERROR(nullptr, "Counter type \"%lu\" not found", id);
    return t;
  }
  const BE_COUNTER_TYPE *t = BE_CounterType_List_GetByName(types, typePart.c_str());
  if (t == nullptr) VELK_LOG_ERROR(nullptr, "Counter type \"%s\" not found", typePart.c_str());
  return t;
}

bool insideSpan(const VELK_DATE *date, const Span &span) {
  const int day = VELK_Date_GetJulian(date);
  return (!span.first || day >= VELK_Date_GetJulian(span.first.get())) &&
         (!span.last || day <= VELK_Date_GetJulian(span.last.get()));
}

// Adds the named figure of every reading of one meter in the span to the sums of its period
// → 0 or a negative code.
int addMeterField(BE_BOOK *book, PeriodSums *sums, const BE_COUNTER_TYPE_LIST *types, const char *lineName,
                  const Span &span) {
  const std::string text(lineName ? lineName : "");
  const size_t colon = text.find(':');
  const std::string typePart = text.substr(0, colon);
  const std::string field = colon == std::string::npos ? std::string() : text.substr(colon + 1);
  const BE_COUNTER_TYPE *meter = meterOf(types, typePart);
  if (meter == nullptr) return VELK_ERROR_BAD_DATA;
  if (!isFieldName(field)) return VELK_ERROR_BAD_DATA;

  const uint32_t meterId = BE_CounterType_GetId(meter);
  be::CounterValueListPtr readings(BE_CounterValue_List_new());
  int rv = BE_Book_ReadCounterValueListByDateAndType(book, meterId, nullptr, nullptr, readings.get());
  if (rv < 0) {
    VELK_LOG_INFO(nullptr, "Unable to read the readings of the counter (%d)", rv);
    return rv;
  }
  // Differences and totals follow the readings in date order, over all readings before the
  // span is applied, so the first reading inside the span still has its difference.
  BE_CounterValue_List_SortByDate(readings.get(), 1);
  BE_CounterValue_List_CalculateDiffValues(readings.get());
  BE_CounterValue_List_CalculateTotalValues(readings.get());
  for (BE_COUNTER_VALUE *r = BE_CounterValue_List_First(readings.get()); r; r = BE_CounterValue_List_Next(r)) {
    const VELK_DATE *date = BE_CounterValue_GetDate(r);
    if (date == nullptr || !insideSpan(date, span)) continue;
    const STV_VALUE *figure = BE_CounterValues_GetFieldValueByName(r, field.c_str());
    if (figure == nullptr) continue;  // the reading holds no such figure
    sums->add(date, STV_Value_GetValueAsDouble(figure));
  }
  return 0;
}

}  // namespace

int BR_Report2_CreateCounterReport(BE_BOOK *book, const BR_REPORT2_SETTINGS *settings, const char *pngFileName) {
  TimeSeriesPicture picture(settings);
  if (BR_Report2_Settings_GetGraphList(settings)) {
    be::CounterTypeListPtr types(BE_CounterType_List_new());
    int rv = BE_Book_ReadCounterTypeList(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, types.get());
    if (rv < 0) {
      VELK_LOG_INFO(nullptr, "Unable to read the counter types (%d)", rv);
      return rv;
    }
    rv = forEachEnabledLine(settings, [&](const BR_REPORT2_SETTINGS_GRAPH *line) {
      // The readings of every named meter, folded into one series.
      PeriodSums sums = picture.newSums();
      if (const VELK_STRINGLIST2 *names = BR_Report2_SettingsGraph_GetCategoryNameList(line)) {
        for (unsigned i = 0; i < VELK_StringList2_GetCount(names); i++) {
          int lineRv = addMeterField(book, &sums, types.get(), VELK_StringList2_GetStringAt(names, i), picture.span());
          if (lineRv < 0) return lineRv;
        }
      }
      // Every enabled line uses a level, also one without points.
      picture.add(sums, line);
      return 0;
    });
    if (rv < 0) return rv;
  }
  return picture.draw(pngFileName);
}
