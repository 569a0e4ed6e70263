#pragma once
// A closeable detail tab of a module of objects in groups (the refuelings of a vehicle, the
// readings of a meter): the records of one object in a tree, reloaded at once on a change of
// their table (or of one more table they show). Its pop-up menu adds records (the entry
// dialog, one after another), edits and deletes the current one; a double click edits a
// record. Each tab names its words and tables (FM_DetailTabKind), builds its tree, hands it to
// setDetailTree with a description of its records (that of fm_shellrebuild.h and besides
// `dialog`, the member of FF_DialogEntries that edits one, `replace(book, record, base)` and
// `ofItem(item)`, the record of a tree item, NULL for another item), and writes reload and
// addRecords.
#include <cstdint>

#include <velkano/error.h>
#include <widgora/foxclass.h>

#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>
#include <modules/ff_messages.h>
#include <modules/shell/fm_shelltab.h>

// What a detail tab works on, and its words (keys; the pop-up entries name the dialogs too).
struct FM_DetailTabKind {
  int recordTable;
  // One more table whose change reloads the tab (0: none).
  int alsoTable;
  const char *addRecord;
  const char *editRecord;
  const char *deleteRecord;
  // The failed step of writing a record back, with one "%d".
  const char *writeFailed;
};

class FM_DetailTab : public FM_ShellTab {
  FXX_DECLARE(FM_DetailTab)
public:
  enum { ID_ADD_RECORD = FM_ShellTab::ID_FIRST_COMMAND, ID_EDIT_RECORD, ID_DELETE_RECORD, ID_LAST };
  static_assert(ID_ADD_RECORD == 55 && ID_DELETE_RECORD == 57, "command ids of the detail tabs");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_DETAILTAB_MESSAGES(on, also, range, call)   \
  on(SEL_COMMAND, ID_ADD_RECORD, onCmdAddRecord)       \
  on(SEL_COMMAND, ID_EDIT_RECORD, onCmdEditRecord)     \
  on(SEL_COMMAND, ID_DELETE_RECORD, onCmdDeleteRecord)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_DetailTab, FM_DETAILTAB_MESSAGES);

  // kind must outlive the tab (a constant of the tab's source).
  FM_DetailTab(const FXString &name, FM_ShellPage *book, const FXString &settingsGroup, const FM_DetailTabKind &kind);

  // Reloads on a change of every table (0), the records' table or the one more table.
  void tableChanged(int tableType) override;

protected:
  bool reloadsOnRestore() const override { return true; }
  // A double-clicked record through its dialog.
  void openItem(FXFoldingItem *item) override;
  // The pop-up menu of the record commands.
  void treeMenu(const FXEvent *event) override;
  // The entry dialog for new records of the tab's object (only with a book open).
  virtual void addRecords();
  // The title of the add dialog (translated).
  const char *addTitle() const { return FF_Tr(kind->addRecord); }

  // Remembers the tab's tree (made with ffShellTreeOptions) as setTree does, and the
  // description of its records, over which the tab edits and deletes them.
  template <class Rows>
  void setDetailTree(typename Rows::Tree *tree) {
    using Tree = typename Rows::Tree;
    static constexpr Steps steps = {
        [](const FM_DetailTab *tab) -> uint32_t {
          const typename Rows::Record *r = Rows::current(static_cast<Tree *>(tab->detailTree));
          return r ? Rows::id(r) : 0;
        },
        [](FM_DetailTab *tab, FXFoldingItem *item) {
          const typename Rows::Record *shown =
              item ? Rows::ofItem(item) : Rows::current(static_cast<Tree *>(tab->detailTree));
          if (tab->getOpenBook() == nullptr || shown == nullptr) return;
          // The dialog edits a copy (a reload while it is open frees the tree's records), stored
          // against the version shown.
          typename Rows::Ptr base(Rows::dup(shown));
          typename Rows::Ptr r(Rows::dup(shown));
          // What an earlier release stored without some value is edited with the value the tab
          // shows for it.
          if constexpr (requires { Rows::complete(tab, r.get()); }) Rows::complete(tab, r.get());
          tab->editAndStore(
              [&] { return (ffDialogs().*Rows::dialog)(tab->getFFApp(), tab, FF_Tr(tab->kind->editRecord), r.get()); },
              [&] {
                BE_BOOK *book = tab->getOpenBook();
                return book ? Rows::replace(book, r.get(), base.get()) : VELK_ERROR_NOT_OPEN;
              },
              tab->kind->recordTable, tab->kind->writeFailed);
        }};
    this->steps = &steps;
    detailTree = tree;
    setTree(tree);
  }

private:
  // The steps over the tab's records: the id of the current record (0: none); the record of a tree item (NULL: the
  // current one) through its dialog, written back after Ok (with a book open).
  struct Steps {
    uint32_t (*currentRecordId)(const FM_DetailTab *tab);
    void (*editRecord)(FM_DetailTab *tab, FXFoldingItem *item);
  };

  const Steps *steps = nullptr;
  const FM_DetailTabKind *kind = nullptr;
  FXFoldingList *detailTree = nullptr;
};
