#include <modules/reports/fm_reports.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <modules/reports/fm_reportspage.h>

FM_Reports::FM_Reports(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_REPORTS, FF_Tr("Reports"), "reports") {
  if (FF_App *app = getApp()) icon = app->getIcon("reports");
}

FM_Reports::~FM_Reports() = default;

// Its report tabs remove their pictures when the page is destroyed.
FM_ReportsPage *FM_Reports::makePage(FXComposite *parent) {
  return new FM_ReportsPage(this, parent, LAYOUT_FILL_X | LAYOUT_FILL_Y);
}
