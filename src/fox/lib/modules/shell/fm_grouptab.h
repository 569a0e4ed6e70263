#pragma once
// The fixed tab of a module of objects in groups (vehicles, counters): the group tree of the
// book's groups with their objects, rebuilt at once on a change of the objects or groups,
// shown or not. Its pop-up menu adds, edits and deletes groups and objects; a double click
// on an object opens it. Each tab names its words and tables (FM_GroupTabKind), builds its
// tree and hands it to setGroupTree with a description of its records: that of
// fm_shellrebuild.h and besides
//
//   using Ptr = be::VehiclePtr;
//   static BE_VEHICLE *newRecord();                          // a record to add, filled in
//   static constexpr auto setGroupId = BE_Vehicle_SetGroupId;
//   static constexpr auto dialog = &FF_DialogEntries::editVehicle;
//   static int store(BE_BOOK *, BE_VEHICLE *);  static int write(BE_BOOK *, BE_VEHICLE *);
//   static BE_VEHICLE *firstSelected(Tree *);
#include <cstdint>

#include <velkano/error.h>
#include <widgora/foxclass.h>

#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>
#include <modules/ff_messages.h>
#include <modules/shell/fm_shellrebuild.h>
#include <modules/shell/fm_shelltab.h>

class FF_GroupTree;

// What a group tab works on, and its words (keys, translated where shown).
struct FM_GroupTabKind {
  int objectTable;
  int groupTable;
  const char *addGroupTitle;
  const char *editGroupTitle;
  // The pop-up entries of the objects and the titles of their dialogs.
  const char *addObject;
  const char *editObject;
  const char *deleteObject;
  const char *addObjectTitle;
  const char *editObjectTitle;
  // The failed steps of storing an object, each with one "%d".
  const char *addFailed;
  const char *writeFailed;
};

class FM_GroupTab : public FM_ShellTab {
  FXX_DECLARE(FM_GroupTab)
public:
  enum {
    ID_ADD_GROUP = FM_ShellTab::ID_FIRST_COMMAND,
    ID_EDIT_GROUP,
    ID_DELETE_GROUP,
    ID_ADD_OBJECT,
    ID_EDIT_OBJECT,
    ID_DELETE_OBJECT,
    ID_LAST
  };
  static_assert(ID_ADD_GROUP == 55 && ID_DELETE_OBJECT == 60, "command ids of the group tabs");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_GROUPTAB_MESSAGES(on, also, range, call)    \
  on(SEL_COMMAND, ID_ADD_GROUP, onCmdAddGroup)         \
  on(SEL_COMMAND, ID_EDIT_GROUP, onCmdEditGroup)       \
  on(SEL_COMMAND, ID_DELETE_GROUP, onCmdDeleteGroup)   \
  on(SEL_COMMAND, ID_ADD_OBJECT, onCmdAddObject)       \
  on(SEL_COMMAND, ID_EDIT_OBJECT, onCmdEditObject)     \
  on(SEL_COMMAND, ID_DELETE_OBJECT, onCmdDeleteObject)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_GroupTab, FM_GROUPTAB_MESSAGES);

  // kind must outlive the tab (a constant of the tab's source).
  FM_GroupTab(const FXString &name, FM_ShellPage *book, const FXString &settingsGroup, const FM_GroupTabKind &kind);

  // Rebuilds on a change of every table (0), the objects or their groups.
  void tableChanged(int tableType) override;

protected:
  // Remembers the tab's tree (made with ffShellTreeOptions) as setTree does, and the
  // description of its records, over which the tab rebuilds, adds, edits and deletes.
  template <class Rows>
  void setGroupTree(typename Rows::Tree *tree) {
    using Tree = typename Rows::Tree;
    static constexpr Steps steps = {
        [](FM_GroupTab *tab) { fmRebuildGroupTab<Rows>(tab->getOpenBook(), static_cast<Tree *>(tab->groupTree)); },
        [](const FM_GroupTab *tab) -> uint32_t {
          const typename Rows::Record *r = Rows::current(static_cast<Tree *>(tab->groupTree));
          return r ? Rows::id(r) : 0;
        },
        [](FM_GroupTab *tab, uint32_t groupId) {
          typename Rows::Ptr r(Rows::newRecord());
          Rows::setGroupId(r.get(), groupId);
          // A refused add offers the dialog again with what was typed.
          tab->editAndStore(
              [&] {
                return (ffDialogs().*Rows::dialog)(tab->getFFApp(), tab, FF_Tr(tab->kind->addObjectTitle), r.get());
              },
              [&] {
                BE_BOOK *book = tab->getOpenBook();
                return book ? Rows::store(book, r.get()) : VELK_ERROR_NOT_OPEN;
              },
              tab->kind->objectTable, tab->kind->addFailed, true);
        },
        [](FM_GroupTab *tab) {
          const typename Rows::Record *selected = Rows::firstSelected(static_cast<Tree *>(tab->groupTree));
          if (selected == nullptr) return;
          // The dialog edits a copy (a reload while it is open frees the tree's records), stored
          // against the version shown.
          typename Rows::Ptr base(Rows::dup(selected));
          typename Rows::Ptr r(Rows::dup(selected));
          tab->editAndStore(
              [&] {
                return (ffDialogs().*Rows::dialog)(tab->getFFApp(), tab, FF_Tr(tab->kind->editObjectTitle), r.get());
              },
              [&] {
                BE_BOOK *book = tab->getOpenBook();
                return book ? Rows::replace(book, r.get(), base.get()) : VELK_ERROR_NOT_OPEN;
              },
              tab->kind->objectTable, tab->kind->writeFailed);
        }};
    this->steps = &steps;
    groupTree = tree;
    setTree(tree);
  }

  // The pop-up menu of the group and object commands.
  void treeMenu(const FXEvent *event) override;

private:
  // The steps over the tab's records (each runs only with a book open): the groups and
  // objects read anew; the id of the current object (0: the current row is no object); a new
  // object in a group (0: the root) through its dialog, stored after Ok; the first selected
  // object through its dialog, written back after Ok (a refused store brings either dialog
  // back with what was typed).
  struct Steps {
    void (*rebuild)(FM_GroupTab *tab);
    uint32_t (*currentObjectId)(const FM_GroupTab *tab);
    void (*addObject)(FM_GroupTab *tab, uint32_t groupId);
    void (*editObject)(FM_GroupTab *tab);
  };

  const Steps *steps = nullptr;
  const FM_GroupTabKind *kind = nullptr;
  FF_GroupTree *groupTree = nullptr;
};
