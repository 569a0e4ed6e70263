#pragma once
// A fixed tab of the reports page: the stored graph-report profiles of one kind in a tree of
// report groups, with the commands of its context menu to add and edit groups and profiles
// and to open a report. The tab reloads at once when the book opens or one of its two
// tables changes, shown or not. All three tabs keep their column widths and sort arrow in
// the one sub-group "graphReportsPage".
#include <fx.h>
#include <widgora/foxclass.h>

#include <modules/ff_messages.h>
#include <modules/ff_modtabpage.h>

typedef struct BE_DATA10K BE_DATA10K;
typedef struct BR_REPORT2_SETTINGS BR_REPORT2_SETTINGS;
struct FM_ReportKind;
class FM_ReportsPage;
class FF_Report2SettingsTree;

class FM_GraphicsReportsTab : public FF_ModTabPage {
  FXX_DECLARE(FM_GraphicsReportsTab)
public:
  enum {
    ID_TREE = FF_ModTabPage::ID_LAST,
    ID_ADD_GROUP,
    ID_EDIT_GROUP,
    ID_DELETE_GROUP,
    ID_ADD_SETTINGS,
    ID_EDIT_SETTINGS,
    ID_DELETE_SETTINGS,
    ID_CREATE_REPORT,
    ID_LAST
  };
  // The tab's message numbers are fixed.
  static_assert(ID_TREE == 54 && ID_ADD_GROUP == 55 && ID_EDIT_GROUP == 56 && ID_DELETE_GROUP == 57 &&
                    ID_ADD_SETTINGS == 58 && ID_EDIT_SETTINGS == 59 && ID_DELETE_SETTINGS == 60 &&
                    ID_CREATE_REPORT == 61,
                "message ids of the graph-report profiles tab");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_GRAPHICSREPORTSTAB_MESSAGES(on, also, range, call)                    \
  on(SEL_COMMAND, ID_ADD_GROUP, onCmdAddGroup)                                   \
  on(SEL_COMMAND, ID_EDIT_GROUP, onCmdEditGroup)                                 \
  on(SEL_COMMAND, ID_DELETE_GROUP, onCmdDeleteGroup)                             \
  on(SEL_COMMAND, ID_ADD_SETTINGS, onCmdAddSettings)                             \
  on(SEL_COMMAND, ID_EDIT_SETTINGS, onCmdEditSettings)                           \
  on(SEL_COMMAND, ID_DELETE_SETTINGS, onCmdDeleteSettings)                       \
  on(SEL_COMMAND, ID_CREATE_REPORT, onCmdCreateReport)                           \
  on(SEL_CHANGED, ID_TREE, onTreeChanged)                                        \
  on(SEL_DOUBLECLICKED, ID_TREE, onTreeDoubleClicked)                            \
  /* The context menu opens on the release of the right button over the tree. */ \
  on(SEL_RIGHTBUTTONRELEASE, ID_TREE, onTreeRightButtonRelease)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_GraphicsReportsTab, FM_GRAPHICSREPORTSTAB_MESSAGES);

  FM_GraphicsReportsTab(int groupTable, int settingsTable, const FXString &name, FM_ReportsPage *page, FXuint opts = 0);
  ~FM_GraphicsReportsTab() override;

  // The book page events (modules/ff_tabevents.h); tableChanged reloads for the group
  // table, the settings table and 0.
  FF_BOOK_PAGE_EVENTS();

  // Rebuilds the tree from the book, keeping the current profile or group current.
  void reloadTree();

  FF_Report2SettingsTree *getTree() const { return tree; }
  int getGroupTable() const { return groupTable; }
  int getSettingsTable() const { return settingsTable; }

private:
  // Stores s as a 10k-data record: added without base, else written in place of base, the
  // stored form read before the user's change → 0 or the negative code, shown to the user
  // except STV_ERROR_CHANGED (another program changed or deleted it meanwhile).
  int storeProfile(const BR_REPORT2_SETTINGS *s, const BE_DATA10K *base);
  // The answer of ffEditUntilStored for storeProfile's result.
  long storedProfileAnswer(int rv);
  // The kind of the tab's settings table; logs and returns NULL for another table.
  const FM_ReportKind *kind() const;

  int groupTable = 0;
  int settingsTable = 0;
  FM_ReportsPage *reportsPage = nullptr;
  FF_Report2SettingsTree *tree = nullptr;
};
