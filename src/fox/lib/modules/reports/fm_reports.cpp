/*
 * Passes the page module base its id, translated title and names.
 */
#include <modules/reports/fm_reports.h>

#include <app/ff_tr.h>
#include <modules/reports/fm_reportspage.h>

FM_Reports::FM_Reports(FF_ModuleManager *manager)
    : FF_PageModule(manager, FF_MODULE_ID_REPORTS, FF_Tr("Reports"), "reports", "reports") {}
