#pragma once
// What the three transfer pages share: a search field above a transfer tree with a column of
// buttons beside it, column settings in a sub-group of the module's group, a reload that
// keeps the current transfer (or group), and the page's own active and pending-reload
// flags: a page reloads at once while shown and otherwise when it is shown next.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_statement.h>
#include <modules/ff_messages.h>
#include <modules/ff_modtabpage.h>

typedef struct BE_STATEMENT BE_STATEMENT;
typedef struct BE_STATEMENT_LIST BE_STATEMENT_LIST;
class FF_App;
class FF_TransferTree;
class FM_Transfers;

class FM_TransferListPage : public FF_ModTabPage {
  FXX_DECLARE(FM_TransferListPage)
public:
  // The tree's message id on every transfer page.
  enum { ID_TREE = FF_ModTabPage::ID_LAST };
  static_assert(ID_TREE == 54, "the tree of a transfer page has id 54");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_TRANSFERLISTPAGE_MESSAGES(on, also, range, call)                                 \
  /* The tree's change of current item: the buttons added for transfers are enabled when */ \
  /* it is a transfer item and disabled for any other item; no item changes nothing. */     \
  on(SEL_CHANGED, ID_TREE, onTreeChanged)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_TransferListPage, FM_TRANSFERLISTPAGE_MESSAGES);

  struct Column {
    int type;  // FF_TransferTree::ColumnType
    int width;
  };

  // settingsGroup: the sub-group of the column settings; filterId: the search field's id;
  // reactsTo: the table types (besides 0) whose change reloads the page.
  FM_TransferListPage(const FXString &name, FF_ModTabBook *book, FXuint opts, const char *settingsGroup,
                      FXSelector filterId, std::initializer_list<Column> columns, std::initializer_list<int> reactsTo);
  ~FM_TransferListPage() override;

  void restoreSettings(VELK_DB_NODE *db) override;
  void storeSettings(VELK_DB_NODE *db) override;
  void bookClosing() override;
  void tableChanged(int tableType) override;
  void spareEvent() override;
  // Reads the page's records from the book and rebuilds the tree.
  void reload() override;
  // Rebuilds the tree from the records last read, keeping those that match the search text
  // and the current transfer or else the current group; the book is not read.
  void rebuild();

  // Rebuilds and expands every item (the search field's handler): a keystroke reads nothing
  // from the book.
  void refilter();

  FF_TransferTree *getTree() const { return tree; }
  FXTextField *getFilterField() const { return filterField; }
  bool isActive() const { return active; }
  bool getNeedsReload() const { return needsReload; }

protected:
  // Fills the tree with the statements that are left after the search, in the page's order.
  // Each is one reference of the page's own records that the tree takes over: the tree shares
  // the records instead of copying them, so a keystroke neither copies nor frees a record.
  virtual void fillTree(const std::vector<BE_STATEMENT *> &statements) = 0;
  // Reads the page's statements into list → 0 or negative (logged by the caller).
  virtual int readStatements(BE_STATEMENT_LIST *list) = 0;
  // Whether a reload also expands every item.
  virtual bool expandsOnReload() const { return true; }

  // A button in the column beside the tree; forTransfers: enabled only while the current
  // item is a transfer (disabled from the start).
  FXButton *addButton(const char *text, FXSelector id, bool forTransfers = false);
  FF_App *getFFApp() const;
  // The module's operations, or NULL when the page belongs to no transfers module.
  FM_Transfers *getTransfers() const;
  // The search text, simplified and trimmed.
  FXString searchText() const;
  // Shows the banking error box unless a book and a banking handle are there.
  bool haveBookAndBanking() const;

  // Deletes the selected transfers of tableType in one edit after the user confirmed →
  // 0 (also after No or with nothing selected) or the failing step's code (shown). ids
  // receives the ids deleted.
  int deleteSelected(int tableType, std::vector<uint32_t> *ids);
  // Adds a copy of transfer to tableType (clearIdentity: the seven identity fields, else only
  // id and dbId cleared) and broadcasts it → 0 or negative (shown).
  int copyToTable(const BE_STATEMENT *transfer, int tableType, bool clearIdentity);

  FF_TransferTree *tree = nullptr;
  FXTextField *filterField = nullptr;
  FXVerticalFrame *buttonFrame = nullptr;

private:
  const char *settingsGroup = nullptr;
  be::StatementListPtr bookRecords;  // as last read; NULL without book or after a failed read
  std::vector<int> reloadTables;
  std::vector<FXButton *> transferButtons;

  // Enables the buttons for transfers while the current item is a transfer, else disables them.
  void updateTransferButtons();
};
