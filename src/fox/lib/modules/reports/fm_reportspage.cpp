#include <modules/reports/fm_reportspage.h>

#include <engine/lib/book/be_book.h>
#include <report2/br_report2_settings.h>
#include <velkano/logger.h>

#include <app/ff_tr.h>
#include <modules/reports/fm_graphicsreportstab.h>
#include <modules/reports/fm_graphicsreporttab.h>
#include <modules/reports/fm_reportkinds.h>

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
  FXTabItem *item = createTabItem(uniqueTitle((name && *name) ? FXString(name) : FXString(FF_Tr("Report"))), true);
  auto *tab = new FM_GraphicsReportTab(settingsTable, s, "graphReportPage", this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  addPage(tab, true);
  if (id()) {
    item->create();
    tab->create();
  }
  setCurrentPage(tab);
}
