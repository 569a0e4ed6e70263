#pragma once
// The dialogs that edit a graph-report profile: a tab book with the Admin page, the General
// page and one page per graph line. One design for the three kinds; account and meter
// profiles get four graph pages, category profiles one. The dialog keeps its size and the
// pages' settings in its dialog configuration ("dbPage", "mainPage", "graphPage-<n>").
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

#include <report2/br_report2_settings.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_Report2AdminPage;
class FF_Report2GeneralPage;
class FF_Report2GraphPage;

struct FF_Report2DialogKind {
  const char *configName;
  int graphPages;  // 1: one tab "Graph"; more: "Graph 1" ...
  FF_Report2AdminPage *(*makeAdminPage)(FXComposite *parent);
  FF_Report2GeneralPage *(*makeGeneralPage)(FXComposite *parent);
  FF_Report2GraphPage *(*makeGraphPage)(FXComposite *parent);
};

// The kinds: account, meter and category profiles.
extern const FF_Report2DialogKind kFF_Report2AccountDialog;
extern const FF_Report2DialogKind kFF_Report2CounterDialog;
extern const FF_Report2DialogKind kFF_Report2CategoryDialog;

class FF_Report2SettingsDialog : public FF_Dialog {
  FXX_DECLARE(FF_Report2SettingsDialog)
public:
  enum { ID_TABBOOK = FF_Dialog::ID_LAST, ID_LAST };
  static_assert(ID_TABBOOK == 62, "the tab book of the profile dialogs is 62");

  // One graph page per line of a profile of lineCount lines, at least the kind's number.
  FF_Report2SettingsDialog(const FF_Report2DialogKind &kind, FXWindow *owner, const FXString &title,
                           size_t lineCount = 0, FXuint opts = DECOR_ALL);

  // The kept size, and the pages' own sub-groups of the dialog configuration.
  void init() override;
  // Stores size and the pages' sub-groups, after Ok and Cancel alike.
  void fini() override;
  void toGui(const BR_REPORT2_SETTINGS *s);
  // All pages into s; the graph lines are replaced by one line per graph page → false when
  // a page refuses (it has told the user and moved the focus).
  bool fromGui(BR_REPORT2_SETTINGS *s);
  // Ok closes only when every page takes its input (tried on a scratch profile).
  int checkInput(bool quiet) override;

  const std::vector<FF_Report2GraphPage *> &getGraphPages() const { return graphPages; }

private:
  // The entries of the three kinds below run it.
  friend class FF_Edit_Report2Settings;
  friend class FF_Edit_Report2CounterSettings;
  friend class FF_Edit_Report2CategorySettings;
  // Runs a dialog of the kind on s → true after Ok, s written; s is unchanged otherwise.
  static bool editSettings(const FF_Report2DialogKind &kind, FXWindow *owner, const FXString &title,
                           BR_REPORT2_SETTINGS *s);

  FF_DIALOG_WIDGET(FXTabBook, tabBook, getTabBook);
  FF_DIALOG_WIDGET(FF_Report2AdminPage, adminPage, getAdminPage);
  FF_DIALOG_WIDGET(FF_Report2GeneralPage, generalPage, getGeneralPage);

  const FF_Report2DialogKind *kind = nullptr;
  std::vector<FF_Report2GraphPage *> graphPages;
};

// The static entries of the three kinds (the program reaches them through ffDialogs()).
class FF_Edit_Report2Settings {
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  static bool editSettings(FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s);
};
class FF_Edit_Report2CounterSettings {
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  static bool editSettings(FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s);
};
class FF_Edit_Report2CategorySettings {
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  static bool editSettings(FXWindow *owner, const FXString &title, BR_REPORT2_SETTINGS *s);
};
