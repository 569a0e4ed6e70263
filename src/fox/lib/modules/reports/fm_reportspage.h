#pragma once
// The page of the reports module: a tab book with one fixed profiles tab per kind of graph
// report ("Accounts", "Categories", "Counters") and a closeable tab for every report opened.
// No report tab is reopened at the next start.
#include <modules/ff_modtabbook.h>

typedef struct BR_REPORT2_SETTINGS BR_REPORT2_SETTINGS;
class FM_GraphicsReportsTab;

class FM_ReportsPage : public FF_ModTabBook {
public:
  FM_ReportsPage(FF_Module *module, FXComposite *parent, FXuint opts = 0);
  ~FM_ReportsPage() override;

  // Each adds a report tab showing a copy of s (the caller keeps s) and makes it current,
  // which renders the report. Every call opens a new tab.
  void openAccountReport(const BR_REPORT2_SETTINGS *s);
  void openCategoryReport(const BR_REPORT2_SETTINGS *s);
  void openCounterReport(const BR_REPORT2_SETTINGS *s);
  // The same for the kind whose profiles live in settingsTable; another table: nothing.
  void openReport(int settingsTable, const BR_REPORT2_SETTINGS *s);

  FM_GraphicsReportsTab *getAccountsTab() const { return profileTabs[0]; }
  FM_GraphicsReportsTab *getCategoriesTab() const { return profileTabs[1]; }
  FM_GraphicsReportsTab *getCountersTab() const { return profileTabs[2]; }

private:
  FXString uniqueTitle(const FXString &name) const;

  FM_GraphicsReportsTab *profileTabs[3] = {};
};

// The span a report of the profile covers, for a tab's title: "01/2026–12/2026" for whole
// months, days otherwise, "from ..." or "until ..." for an open end; empty without a span.
FXString fmReportSpanText(const BR_REPORT2_SETTINGS *s);
