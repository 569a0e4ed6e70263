#pragma once
// The three kinds of graph report: each has its tables in the book, its fixed profiles tab,
// its dialogs, its renderer and the folder of its pictures. Every class of the reports
// module is written once and looks its kind up here.
#include <fx.h>

#include <report2/br_report2_settings.h>

#include <app/ff_dialogentries.h>

typedef struct BE_BOOK BE_BOOK;

struct FM_ReportKind {
  int groupTable;        // BE_BOOK_TABLE_TYPE_ of the report groups
  int settingsTable;     // BE_BOOK_TABLE_TYPE_ of the profiles (10k data, XML)
  const char *tabTitle;  // untranslated
  const char *pageName;  // name of the profiles tab
  const char *addTitle;  // untranslated title of the add dialog
  // The entry that edits a profile of the kind in place.
  std::function<bool(FXWindow *, const FXString &, BR_REPORT2_SETTINGS *)> FF_DialogEntries::*editEntry;
  // Adds through the wizard (account graphs) instead of the edit entry.
  bool addsWithWizard;
  int (*render)(BE_BOOK *book, const BR_REPORT2_SETTINGS *s, const char *pngFileName);
  const char *pictureFolder;  // below the user data folder
};

// The kinds in tab order: accounts, categories, meters. Not const: a test may put its own
// renderer in for a while.
extern FM_ReportKind kFM_ReportKinds[3];

// The kind whose profiles live in settingsTable; NULL for another table.
const FM_ReportKind *fmReportKind(int settingsTable);

// Runs the kind's edit dialog on s → true after Ok.
bool fmEditReportSettings(const FM_ReportKind &kind, FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s);
// Runs the kind's add dialog (the wizard for account graphs) on s → true after Ok or Finish.
bool fmAddReportSettings(const FM_ReportKind &kind, FXWindow *owner, BR_REPORT2_SETTINGS *s);
