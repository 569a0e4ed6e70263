// The value tab of a meter with 20,000 readings (a third of them entered out of date
// order): reloaded as on a change of the readings — the book queried, the readings sorted
// by date, each one's differences and rates computed, the tree filled, sorted and painted —
// beside the query of the same readings alone (BE_Book_QueryCounterValueList), in pairs in
// the same run. Goal: within 2 times the query and under 300 ms.
//
// bench_meters [readings]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <engine/be_engine.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_edit_guard.h>
#include <engine/lib/book/be_book_families.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <modules/counters/fm_counters.h>
#include <modules/counters/fm_counterspage.h>
#include <modules/counters/fm_countersvaluetab.h>
#include <modules/ff_modulemanager.h>
#include <views/ff_countervaluetree.h>

#include "bench_book_support.h"
#include "bench_gui_session.h"
#include "bench_module_window.h"
#include "bench_pairs.h"
#include "bench_settle.h"

namespace {

// A meter of two quantities and its readings, one a day from 1970 on.
be::CounterTypePtr addMeter(BE_BOOK *book, int readings) {
  be::CounterTypePtr meter(BE_CounterType_new());
  BE_CounterType_SetName(meter.get(), "Power");
  BE_CounterType_SetXLabel(meter.get(), "Day");
  BE_CounterType_SetYLabel(meter.get(), "Night");
  bench::check(BE_Book_AddCounterType(book, BE_BOOK_TABLE_TYPE_COUNTERTYPE, meter.get(), 1), "meter");
  be::EditGuard edit(book, 1);
  bench::check(edit.begin(), "begin");
  for (int i = 0; i < readings; i++) {
    // Every third reading comes out of order, as readings typed in later do.
    const int day = i % 3 == 2 ? readings - i : i;
    be::CounterValuePtr cv(BE_CounterValue_new());
    BE_CounterValue_SetCounterId(cv.get(), BE_CounterType_GetId(meter.get()));
    velk::DatePtr date(VELK_Date_fromJulian(2440588 + day));
    BE_CounterValue_SetDate(cv.get(), date.get());
    const std::string x = std::to_string(day * 7) + ".25", y = std::to_string(day * 3) + ".5";
    stv::ValuePtr vx(STV_Value_fromString(x.c_str())), vy(STV_Value_fromString(y.c_str()));
    BE_CounterValue_SetValueX(cv.get(), vx.get());
    BE_CounterValue_SetValueY(cv.get(), vy.get());
    bench::check(BE_Book_AddCounterValue(book, BE_BOOK_TABLE_TYPE_COUNTERVALUE, cv.get(), 0), "reading");
  }
  bench::check(edit.finish(), "end");
  return meter;
}

}  // namespace

int main(int argc, char **argv) {
  const int readings = argc > 1 ? std::atoi(argv[1]) : 20000;
  // The module manager shown, so that every measured step paints the page.
  bench::ModuleBook ui("meters");
  be::CounterTypePtr meter = addMeter(ui.book(), readings);
  auto *module = ui.openOnBook<FM_Counters>("meters");
  auto *page = static_cast<FM_CountersPage *>(module->getPage());
  FM_CountersValueTab *tab = page->openValueTab(meter.get());
  bench::settle(&ui.app());
  std::string query = "$counterId==" + std::to_string(BE_CounterType_GetId(meter.get()));
  const bench::Pairs pairs = ui.measureTableChanged(tab, BE_BOOK_TABLE_TYPE_COUNTERVALUE, [&] {
    be::CounterValueListPtr list(BE_CounterValue_List_new());
    bench::check(
        BE_Book_QueryCounterValueList(ui.book(), BE_BOOK_TABLE_TYPE_COUNTERVALUE, 0, query.c_str(), list.get()),
        "query");
  });
  const int rows = tab->getTree()->getNumItems();
  ui.close();
  std::printf(
      "meter value tab over %d readings (%d rows): reload (query, sort by date, figures, fill, paint) median %.1f ms; "
      "the query alone median %.1f ms; ratio %s %s\n",
      readings, rows, pairs.medianWork() * 1000.0, pairs.medianFloor() * 1000.0, pairs.ratioText().c_str(),
      bench::goalText("at most 2, under 300 ms", pairs.medianRatio() <= 2 && pairs.medianWork() < 0.3).c_str());
  return 0;
}
