#pragma once
// The tab of the shares module: the book's share groups beside the depot overview (a
// "Total" root with the shares, their lots and each lot's trades), and two buttons that
// import trades and share prices from files. It rebuilds at once on a change of shares,
// lots or share groups, shown or not; the overview node that was current stays current.
#include <widgora/foxclass.h>

#include <cstdint>

#include <engine/lib/book/be_group.h>
#include <engine/lib/business/trade/be_share_info.h>
#include <modules/ff_messages.h>
#include <modules/shell/fm_shelltab.h>

#include <modules/shares/fm_sharesimport.h>

class FF_TradeTree;
class FM_SharesPage;

class FM_SharesMainTab : public FM_ShellTab {
  FXX_DECLARE(FM_SharesMainTab)
public:
  enum {
    ID_IMPORT_PRICES = FM_ShellTab::ID_FIRST_COMMAND,
    ID_IMPORT_TRADES,
    ID_ADD_GROUP,
    ID_EDIT_GROUP,
    ID_DELETE_GROUP,
    ID_ADD_SHARE,
    ID_EDIT_SHARE,
    ID_DELETE_SHARE,
    ID_LAST
  };
  static_assert(ID_IMPORT_PRICES == 55 && ID_DELETE_SHARE == 62, "command ids of the shares tab");

  // The messages handled and their handlers (type, id, handler; modules/ff_messages.h).
  // clang-format off
#define FM_SHARESMAINTAB_MESSAGES(on, also, range, call)                      \
  call(SEL_COMMAND, ID_IMPORT_PRICES, importFile, FM_ShareImportKind::Prices) \
  call(SEL_COMMAND, ID_IMPORT_TRADES, importFile, FM_ShareImportKind::Trades) \
  on(SEL_COMMAND, ID_ADD_GROUP, onCmdAddGroup)                                \
  on(SEL_COMMAND, ID_EDIT_GROUP, onCmdEditGroup)                              \
  on(SEL_COMMAND, ID_DELETE_GROUP, onCmdDeleteGroup)                          \
  on(SEL_COMMAND, ID_ADD_SHARE, onCmdAddShare)                                \
  call(SEL_COMMAND, ID_EDIT_SHARE, editCurrentShare)                          \
  on(SEL_COMMAND, ID_DELETE_SHARE, onCmdDeleteShare)                          \
  on(SEL_CHANGED, ID_TREE, onTreeChanged)                                     \
  call(SEL_DOUBLECLICKED, ID_TREE, editCurrentShare)                          \
  on(SEL_RIGHTBUTTONPRESS, ID_TREE, onTreeRightButtonPress)
  // clang-format on
  FF_DECLARE_MESSAGES(FM_SharesMainTab, FM_SHARESMAINTAB_MESSAGES);

  FM_SharesMainTab(const FXString &name, FM_SharesPage *book);
  ~FM_SharesMainTab() override;

  void tableChanged(int tableType) override;
  // Empties the tree and frees the share groups and the overview it showed.
  void bookClosing() override;

  // The id of the book's first depot, 0 when it has none or they cannot be read.
  static uint32_t getDefaultStorageId(BE_BOOK *book);

  FF_TradeTree *getTree() const { return tree; }
  // The depot trades are imported into, as found at the last rebuild.
  uint32_t getDefaultStorage() const { return defaultStorageId; }
  const BE_SHAREINFO *getOverview() const { return overview.get(); }
  FXButton *getImportTradesButton() const { return importTradesButton; }
  FXButton *getImportPricesButton() const { return importPricesButton; }

protected:
  void addColumns() override;

private:
  // The groups and the overview read anew from the book; the current overview node stays current.
  void rebuild();
  // Runs the importer for kind and imports what it read; a failure is shown.
  void importFile(FM_ShareImportKind kind);
  // The id of the share whose row is current, 0 when the current row is no share.
  uint32_t currentShareId() const;
  // Edit Share and a double click: the current share in the share dialog, stored after Ok.
  void editCurrentShare();

  FF_TradeTree *tree = nullptr;
  // The tree's rows point into these two: they are freed only after the rows are gone.
  be::GroupTreePtr groups;
  be::ShareInfoPtr overview;
  // A group just added, shown until the next rebuild.
  be::GroupPtr addedGroup;
  FXButton *importTradesButton = nullptr;
  FXButton *importPricesButton = nullptr;
  uint32_t defaultStorageId = 0;
  // Whether the widths came from the settings or were fitted to the rows once.
};
