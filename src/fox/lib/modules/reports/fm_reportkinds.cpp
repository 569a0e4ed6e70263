/*
 * Holds what differs between the kinds of graph report in one table and picks the row by settings
 * table. Dialogs are then reached through the row's member pointer or its wizard flag, and the
 * renderer through its function pointer.
 */
#include <modules/reports/fm_reportkinds.h>

#include <engine/lib/book/be_book.h>
#include <report2/br_report2.h>

#include <app/ff_tr.h>
#include <dialogs/reports/ff_report2options.h>

// The row order matters: FM_ReportsPage builds its tabs by index, and its getters expect accounts
// at 0, categories at 1 and counters at 2.
FM_ReportKind kFM_ReportKinds[3] = {
    {BE_BOOK_TABLE_TYPE_GRAPHICREPORTGROUP, BE_BOOK_TABLE_TYPE_GRAPHICREPORTSETTINGS, FF_N_("Accounts"),
     "graphReportsPage", FF_N_("Add Account Report Profile"), &FF_DialogEntries::editReport2Settings, true,
     BR_Report2_CreateReport, "/tmp/graphreports"},
    {BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CATGRAPHICREPORTSETTINGS, FF_N_("Categories"),
     "categoryGraphReportsPage", FF_N_("Add Category Report Profile"), &FF_DialogEntries::editReport2CategorySettings,
     false, BR_Report2_CreateCategoryReport, "/tmp/catgraphreports"},
    {BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTGRP, BE_BOOK_TABLE_TYPE_CNTGRAPHICREPORTSETTINGS, FF_N_("Counters"),
     "counterGraphReportsPage", FF_N_("Add Counter Report Profile"), &FF_DialogEntries::editReport2CounterSettings,
     false, BR_Report2_CreateCounterReport, "/tmp/cntgraphreports"},
};

// The result points into the table itself, so it stays valid and sees a renderer swapped in later.
const FM_ReportKind *fmReportKind(int settingsTable) {
  for (const FM_ReportKind &k : kFM_ReportKinds)
    if (k.settingsTable == settingsTable) return &k;
  return nullptr;
}

bool fmEditReportSettings(const FM_ReportKind &kind, FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s) {
  // editEntry selects a std::function member of the dialog entries, which is then called; an empty
  // one would throw.
  return (ffDialogs().*kind.editEntry)(owner, title, s);
}

bool fmAddReportSettings(const FM_ReportKind &kind, FXWindow *owner, BR_REPORT2_SETTINGS *s) {
  const FXString title = FF_Tr(kind.addTitle);
  if (kind.addsWithWizard)
    return ffDialogs().runGraphReportWizard(owner, title, s,
                                            DECOR_TITLE | DECOR_BORDER | DECOR_RESIZE | FF_GRAPHREPORTWIZ_ADMINPAGE);
  return fmEditReportSettings(kind, owner, title, s);
}
