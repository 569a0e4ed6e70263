#pragma once
// Base of the tabs of the vehicles, counters and shares modules: a tree that fills the tab
// (id 54; the tab's commands take ids from 55), its column layout kept in a sub-group of
// the module's settings, the pop-up menu built on each right click, and the group commands
// of the tabs that show a group tree. Each tab names its columns, its sub-group and what it
// rebuilds.
#include <widgora/foxclass.h>

#include <functional>
#include <initializer_list>

#include <modules/ff_messages.h>
#include <modules/ff_modtabpage.h>
#include <modules/ff_popupmenu.h>

class FF_App;
class FF_GroupTree;
class FM_ShellPage;
typedef struct BE_GROUP BE_GROUP;

class FM_ShellTab : public FF_ModTabPage {
  FXX_DECLARE(FM_ShellTab)
public:
  enum { ID_TREE = FF_ModTabPage::ID_LAST, ID_FIRST_COMMAND, ID_LAST };
  static_assert(ID_TREE == 54 && ID_FIRST_COMMAND == 55, "the tree's id and the first command id of the tabs");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_SHELLTAB_MESSAGES(on, also, range, call)         \
  on(SEL_CHANGED, ID_TREE, onTreeChanged)                   \
  on(SEL_DOUBLECLICKED, ID_TREE, onTreeDoubleClicked)       \
  on(SEL_RIGHTBUTTONPRESS, ID_TREE, onTreeRightButtonPress)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_ShellTab, FM_SHELLTAB_MESSAGES);

  // settingsGroup: the sub-group of the module's settings that keeps the layout.
  FM_ShellTab(const FXString &name, FM_ShellPage *book, const FXString &settingsGroup, bool closeable);

  // Adds the columns (each 100 pixels) and applies the stored widths and sort arrow; a
  // missing sub-group (or db) keeps the defaults. Detail tabs then reload.
  void restoreSettings(VELK_DB_NODE *db) override;
  // Replaces the sub-group by the current widths and sort arrow.
  void storeSettings(VELK_DB_NODE *db) override;
  // Rebuilds as for a change of every table.
  void bookOpened(BE_BOOK *book) override;
  // Empties the tree.
  void bookClosing() override;
  void bookClosed() override;
  void spareEvent() override;

  FM_ShellPage *getShellPage() const;
  FXFoldingList *getTreeWidget() const { return treeWidget; }
  const FXString &getSettingsGroup() const { return settingsGroup; }

protected:
  // Remembers the tab's tree (made with ffShellTreeOptions) and gives it the folder icons.
  void setTree(FXFoldingList *tree);
  // The tab's columns, appended to an empty header.
  virtual void addColumns();
  // Whether restoreSettings reloads the tab (detail tabs).
  virtual bool reloadsOnRestore() const { return false; }
  // The tree's item the user double-clicked (nothing by default).
  virtual void openItem(FXFoldingItem *item);
  // The pop-up menu for a right click on the tree (none by default), made with runPopup.
  virtual void treeMenu(const FXEvent *event);

  FF_App *getFFApp() const;
  // The open book through the application object, NULL without one.
  BE_BOOK *getOpenBook() const;

  // Runs the pop-up menu for a right click (no drag) with the entries and a last "Back".
  void runPopup(const FXEvent *event, std::initializer_list<FM_MenuEntry> entries);

  // The group commands of a group tree: a new group below the first selected one (or at
  // the root), and the first selected group edited on a copy; both store it in groupTable
  // (a refusal is shown in words and the dialog offered again) and broadcast the table. Without a book (or, for
  // edit, a selected group) nothing happens.
  void addGroup(FF_GroupTree *tree, int groupTable, const char *titleKey);
  void editGroup(FF_GroupTree *tree, int groupTable, const char *titleKey);
  // The same for the group given (NULL: nothing happens).
  void editGroup(const BE_GROUP *group, int groupTable, const char *titleKey);
  // The steps of adding a group that do not depend on the tree: group gets parent's id (0
  // without parent), the group dialog runs on it and, after Ok, it is added to groupTable;
  // a refused add is shown in words and the dialog offered again with what was typed.
  // Without a book, or when the user cancels, nothing is stored (Cancelled). The caller
  // broadcasts groupTable unless the result is Cancelled.
  enum class GroupStore { Cancelled, Stored, Failed };
  GroupStore askAndAddGroup(BE_GROUP *group, const BE_GROUP *parent, int groupTable, const char *titleKey);
  // Runs dialog (false: cancelled) on a copy the caller holds and stores each accepted pass
  // with store (the book's answer) until stored; a refusal is logged and shown in words and
  // the input offered again (ffEditAndStore, or ffAddUntilStored when the store adds a new
  // record). tableType is broadcast unless the user cancelled.
  void editAndStore(const std::function<bool()> &dialog, const std::function<int()> &store, int tableType,
                    const char *failedStep, bool adds = false);
  // Deletes the record of tableType and id after the user's Yes, resolving its conflicts
  // (id 0 or no book: nothing happens); the deletion broadcasts what it changed.
  void deleteRecord(int tableType, uint32_t id);
  // The same for a group of groupTable (NULL: nothing happens).
  void deleteGroup(const BE_GROUP *group, int groupTable);

private:
  FXFoldingList *treeWidget = nullptr;
  FXString settingsGroup;
};

// The options of a tab's tree: it fills the tab, sunken, with lines and boxes (also at the root).
FXuint ffShellTreeOptions();
