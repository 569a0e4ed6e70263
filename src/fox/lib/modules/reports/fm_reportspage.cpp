#include <modules/reports/fm_reportspage.h>

#include <engine/lib/book/be_book.h>
#include <report2/br_report2_settings.h>
#include <report2/br_report2_settings_fns.h>
#include <velkano/buffer.h>
#include <velkano/date.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_datetext.h>
#include <app/ff_tr.h>
#include <modules/reports/fm_graphicsreportstab.h>
#include <modules/reports/fm_graphicsreporttab.h>
#include <modules/reports/fm_reportkinds.h>

namespace {

// A date of a report's span: "11/2026" for a span's whole month end, else the full day.
FXString spanDateText(const VELK_DATE *date, bool monthOnly) {
  return monthOnly ? ffMonthText(date) : ffDateText(date);
}

}  // namespace

FXString fmReportSpanText(const BR_REPORT2_SETTINGS *s) {
  VELK_DATE *first = nullptr, *last = nullptr;
  BR_Report2_Settings_GetTimeSpan(s, &first, &last);
  velk::DatePtr from(first), to(last);
  // Whole months are named by month and year.
  velk::DatePtr dayAfter(to ? VELK_Date_AddDays(to.get(), 1) : nullptr);
  const bool months = (!from || VELK_Date_GetDay(from.get()) == 1) && (!to || VELK_Date_GetDay(dayAfter.get()) == 1);
  const FXString a = from ? spanDateText(from.get(), months) : FXString();
  const FXString b = to ? spanDateText(to.get(), months) : FXString();
  if (a.empty() && b.empty()) return FXString();
  if (b.empty()) return FXStringFormat(FF_Tr("from %s"), a.text());
  if (a.empty()) return FXStringFormat(FF_Tr("until %s"), b.text());
  if (a == b) return a;
  return a + "\u2013" + b;
}

FM_ReportsPage::FM_ReportsPage(FF_Module *module, FXComposite *parent, FXuint opts)
    : FF_ModTabBook(module, parent, opts) {
  for (size_t i = 0; i < ARRAYNUMBER(kFM_ReportKinds); i++) {
    const FM_ReportKind &kind = kFM_ReportKinds[i];
    createTabItem(FF_Tr(kind.tabTitle), false);
    profileTabs[i] = new FM_GraphicsReportsTab(kind.groupTable, kind.settingsTable, kind.pageName, this,
                                               LAYOUT_FILL_X | LAYOUT_FILL_Y);
    addPage(profileTabs[i], false);
  }
}

FM_ReportsPage::~FM_ReportsPage() = default;

void FM_ReportsPage::openAccountReport(const BR_REPORT2_SETTINGS *s) {
  openReport(BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, s);
}

void FM_ReportsPage::openCategoryReport(const BR_REPORT2_SETTINGS *s) {
  openReport(BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS, s);
}

void FM_ReportsPage::openCounterReport(const BR_REPORT2_SETTINGS *s) {
  openReport(BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, s);
}

// The title of a new report tab: the profile's name, followed by " (2)", " (3)" ... when a tab
// of that title is open, so that several reports of one profile can be told apart.
FXString FM_ReportsPage::uniqueTitle(const FXString &name) const {
  auto taken = [&](const FXString &title) {
    for (int i = 0; i < getPageCount(); i++)
      if (auto *item = dynamic_cast<FXTabItem *>(getPageAt(i)->getPrev()); item && item->getText() == title)
        return true;
    return false;
  };
  FXString title = name;
  for (int n = 2; taken(title); n++) title = FXStringFormat("%s (%d)", name.text(), n);
  return title;
}

void FM_ReportsPage::openReport(int settingsTable, const BR_REPORT2_SETTINGS *s) {
  if (s == nullptr || fmReportKind(settingsTable) == nullptr) return;
  const char *name = BR_Report2_Settings_GetName(s);
  VELK_LOG_DEBUG(FF_ENGINE_LOG_DOMAIN, "Report name: %s", name ? name : "");
  // Named by profile and span, so that tabs of one profile over other spans differ.
  FXString title = (name && *name) ? FXString(name) : FXString(FF_Tr("Report"));
  if (const FXString span = fmReportSpanText(s); !span.empty()) title += ", " + span;
  FF_ModTabPage *from = getShownPage();
  FXTabItem *item = createTabItem(uniqueTitle(title), true);
  auto *tab = new FM_GraphicsReportTab(settingsTable, s, "graphReportPage", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addPage(tab, true);
  // Closing the report shows the tab it was opened from again.
  setOpenedFrom(tab, from);
  if (id()) {
    item->create();
    tab->create();
  }
  setCurrentPage(tab);
}
