/*
 * Shows a book's share groups and an overview of its shares in one tree, with commands that add,
 * edit and delete groups and shares and import trades and prices. Commands write to the book
 * rather than patch the tree: a change is broadcast by table, comes back through tableChanged, and
 * rebuild reads the book anew. The rows point into data held by the tab, so they are cleared
 * before that data is replaced. A broadcast can therefore free every row, and code that runs
 * across one must hold ids, not row pointers.
 */
#include <modules/shares/fm_sharesmaintab.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_replace.h>
#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/business/trade/be_trade_import.h>
#include <engine/lib/business/trade/be_trade_utils.h>
#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_importerdialog.h>
#include <app/ff_tr.h>
#include <modules/shares/fm_sharespage.h>
#include <views/ff_tradetree.h>

namespace {

// The columns of the tab, in order.
constexpr int kSharesmaintabColumns[] = {FF_TradeTree::COLUMN_NAME,
                                         FF_TradeTree::COLUMN_DATE,
                                         FF_TradeTree::COLUMN_NUM,
                                         FF_TradeTree::COLUMN_PRICE,
                                         FF_TradeTree::COLUMN_FEES,
                                         FF_TradeTree::COLUMN_REALIZED_GAIN,
                                         FF_TradeTree::COLUMN_UNREALIZED_GAIN,
                                         FF_TradeTree::COLUMN_CURRENT_VALUE,
                                         FF_TradeTree::COLUMN_PERFORMANCE};

// The tables whose change rebuilds the tab (0: everything).
bool rebuildsOn(int tableType) {
  // Trades and share prices are not in this list, so a change of those tables alone leaves the
  // tree as it is; importFile follows up with a change of the shares for that reason.
  return tableType == 0 || tableType == BE_BOOK_TABLE_TYPE_SHAREGROUP || tableType == BE_BOOK_TABLE_TYPE_SHARE ||
         tableType == BE_BOOK_TABLE_TYPE_LOT;
}

}  // namespace

// The list in the header leads both import buttons to importFile, told apart by the kind, and
// sends a double click the same way as Edit Share.
FF_IMPLEMENT_MESSAGES(FM_SharesMainTab, FM_ShellTab, FM_SHARESMAINTAB_MESSAGES);

FM_SharesMainTab::FM_SharesMainTab(const FXString &name, FM_SharesPage *book)
    : FM_ShellTab(name, book, "sharesMainTab", false) {
  auto *frame = new FXHorizontalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  // The tree reports to this tab under ID_TREE, the id that the message list uses for changes,
  // double clicks and the right button.
  tree = new FF_TradeTree(frame, this, ID_TREE, ffShellTreeOptions());
  setTree(tree);
  auto *buttons = new FXVerticalFrame(frame, LAYOUT_FILL_Y | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  importTradesButton = new ThemeButton(buttons, FF_Tr("Import Trades"), nullptr, this, ID_IMPORT_TRADES, BUTTON_NORMAL,
                                       0, 0, 0, 0, 2, 2, 2, 2);
  importPricesButton = new ThemeButton(buttons, FF_Tr("Import Prices"), nullptr, this, ID_IMPORT_PRICES, BUTTON_NORMAL,
                                       0, 0, 0, 0, 2, 2, 2, 2);
}

// The rows point into the group tree and the overview: they go first.
FM_SharesMainTab::~FM_SharesMainTab() { tree->clearItems(false); }

void FM_SharesMainTab::addColumns() {
  // The order of the array is the order of the columns, and 100 is the width each one is added
  // with.
  for (int type : kSharesmaintabColumns) tree->addColumn(type, 100);
}

void FM_SharesMainTab::tableChanged(int tableType) {
  if (rebuildsOn(tableType)) rebuild();
}

void FM_SharesMainTab::bookClosing() {
  // The rows go before the data they point to. addedGroup belongs to that data too, because the
  // row of a group just added may still show it.
  tree->clearItems(false);
  overview.reset();
  groups.reset();
  addedGroup.reset();
}

// Hands out the id and not the record, since the list and its records are freed on return.
uint32_t FM_SharesMainTab::getDefaultStorageId(BE_BOOK *book) {
  be::StorageListPtr depots(BE_Storage_List_new());
  if (int rv = BE_Book_ReadStorageList(book, BE_BOOK_TABLE_TYPE_STORAGE, depots.get()); rv < 0) {
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Unable to read the depots (%d)", rv);
    return 0;
  }
  const BE_STORAGE *first = BE_Storage_List_First(depots.get());
  return first ? BE_Storage_GetId(first) : 0;
}

void FM_SharesMainTab::rebuild() {
  // Type and id are copied out now, because bookClosing frees the item that current points to.
  const FXXBaseTreeItem *current = tree->getCurrentBaseTreeItem();
  const int currentType = current ? current->getType() : 0;
  const int currentId = current ? current->getId() : 0;
  bookClosing();
  BE_BOOK *book = getOpenBook();
  // Without an open book the tab stays empty, as the old rows are already gone.
  if (book == nullptr) return;
  defaultStorageId = getDefaultStorageId(book);
  groups.reset(BE_Group_Tree_new());
  // A failed read leaves out the group rows but does not end the rebuild: the overview below is
  // still collected and shown.
  if (int rv = BE_Book_ReadGroupTree(book, BE_BOOK_TABLE_TYPE_SHAREGROUP, groups.get()); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the share groups (%d)", rv);
  else
    tree->addGroupTree(groups.get(), 0);
  // The overview stands beside the groups at the top: shares are never shown in their group.
  overview.reset(BE_TradeUtils_CollectShareInfo(book));
  if (overview) {
    if (FXXBaseTreeItem *root = tree->addShareInfoTree(overview.get(), nullptr)) tree->expandTree(root, false);
  }
  // Sorting comes before the search for the old node, so that makeItemVisible scrolls to the place
  // where the row finally stands.
  tree->sortByGuiSettings();
  // A group item (type 0) is not looked for again; an overview node is, by its id.
  if (currentType != 0 && currentId != 0) {
    // With share 7 current before, its type and the id 7 find the new row. If the share was
    // deleted meanwhile, nothing is found and no row is selected here.
    if (FXXBaseTreeItem *item = tree->getItemByTypeAndId(currentType, currentId)) {
      tree->selectItem(item, false);
      tree->makeItemVisible(item);
      tree->setCurrentItem(item, false);
    }
  }
}

// The importer dialog reads the file into a context, which is then imported into the book. The
// kind picks the importer, the title, the import function and the tables announced afterwards.
void FM_SharesMainTab::importFile(FM_ShareImportKind kind) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  if (book == nullptr) return;
  const bool trades = kind == FM_ShareImportKind::Trades;
  zv::ContextPtr context = ffRunImporterDialog(app, trades ? "shareTrades" : "sharePrices",
                                               trades ? FF_N_("Import Trades") : FF_N_("Import Prices"));
  // No context means nothing to import, so the book is untouched and no broadcast is sent.
  if (!context) return;
  // Only trades need a depot; defaultStorageId is the one found by the last rebuild, or 0 if none
  // was found.
  const int rv = trades ? BE_TradeImport_ImportTradesFromCtx(book, context.get(), defaultStorageId)
                        : BE_TradeImport_ImportPricesFromCtx(book, context.get());
  context.reset();
  if (rv < 0) {
    // The import stores all or nothing: the book is as it was.
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to import the trades or prices (%d)", rv);
    fmShowShareImportFailure(app, this, kind, rv);
  } else if (trades) {
    // Of these three tables only the lots make this tab rebuild; the other two are announced for
    // whoever else shows them.
    for (int table : {BE_BOOK_TABLE_TYPE_TRADE, BE_BOOK_TABLE_TYPE_TRADEITEM, BE_BOOK_TABLE_TYPE_LOT})
      app->signalTableChanged(table);
  } else {
    app->signalTableChanged(BE_BOOK_TABLE_TYPE_SHAREPRICE);
  }
  // This one is sent after either kind of import, and after a failed one too. It is what refreshes
  // this tab after a price import, since rebuildsOn does not accept the price table.
  app->signalTableChanged(BE_BOOK_TABLE_TYPE_SHARE);
}

long FM_SharesMainTab::onCmdAddGroup(FXObject *, FXSelector, void *) {
  be::GroupPtr group(BE_Group_new());
  const GroupStore result = askAndAddGroup(group.get(), tree->getFirstSelectedGroup(), BE_BOOK_TABLE_TYPE_SHAREGROUP,
                                           FF_N_("Add Share Group"));
  if (result == GroupStore::Cancelled) return 1;
  if (result == GroupStore::Stored) {
    // The item shows the group until the broadcast below rebuilds the tree from the book;
    // the tab keeps the group while the item may point to it.
    const int id = (int)BE_Group_GetId(group.get());
    // The id had to be read first, as the move leaves group empty.
    addedGroup = std::move(group);
    tree->addGroup(addedGroup.get());
    tree->makeGroupVisible(id);
    if (FXXBaseTreeItem *item = tree->findGroupItemById(id)) {
      tree->selectItem(item, false);
      tree->setCurrentItem(item, true);
    }
  }
  // Reached with any result but Cancelled. The rebuild it sets off replaces the row made above and
  // releases addedGroup.
  getFFApp()->signalTableChanged(BE_BOOK_TABLE_TYPE_SHAREGROUP);
  return 1;
}

long FM_SharesMainTab::onCmdEditGroup(FXObject *, FXSelector, void *) {
  editGroup(tree->getFirstSelectedGroup(), BE_BOOK_TABLE_TYPE_SHAREGROUP, FF_N_("Edit Share Group"));
  return 1;
}

long FM_SharesMainTab::onCmdDeleteGroup(FXObject *, FXSelector, void *) {
  // Takes the current group, the same one the pop-up menu checks before it enables Delete Group.
  deleteGroup(tree->getCurrentGroup(), BE_BOOK_TABLE_TYPE_SHAREGROUP);
  return 1;
}

long FM_SharesMainTab::onCmdAddShare(FXObject *, FXSelector, void *) {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  if (book == nullptr) return 1;
  be::SharePtr share(BE_Share_new());
  const BE_GROUP *group = tree->getFirstSelectedGroup();
  // The new share starts in the first selected group: with group 12 selected it gets group id 12,
  // with none selected 0.
  BE_Share_SetGroupId(share.get(), group ? BE_Group_GetId(group) : 0);
  // A refused add offers the dialog again with what was typed.
  editAndStore([&] { return ffDialogs().editShare(app, this, FF_Tr("Add Share"), share.get()); },
               [&] { return BE_Book_AddShare(book, BE_BOOK_TABLE_TYPE_SHARE, share.get(), 1); },
               BE_BOOK_TABLE_TYPE_SHARE, FF_N_("Unable to add share (%d)"), true);
  return 1;
}

void FM_SharesMainTab::editCurrentShare() {
  FF_App *app = getFFApp();
  BE_BOOK *book = getOpenBook();
  // A double click on the total, a lot or a trade gives 0 here and ends without a dialog.
  const uint32_t id = currentShareId();
  if (book == nullptr || id == 0) return;
  BE_SHARE *raw = nullptr;
  int rv = BE_Book_ReadShare(book, BE_BOOK_TABLE_TYPE_SHARE, id, &raw);
  // Ownership is taken before rv is checked, so that the early return below frees whatever was
  // read.
  be::SharePtr share(raw);
  // A read that succeeds but yields no share is reported as not found, since rv itself then
  // carries no error.
  if (rv < 0 || !share) {
    FF_ShowDatabaseError(app, this, FF_N_("Unable to read share (%d)"), rv < 0 ? rv : VELK_ERROR_NOT_FOUND);
    return;
  }
  // Stored against the version read: a share another program changed meanwhile is refused in
  // words and the input offered again.
  be::SharePtr base(BE_Share_dup(share.get()));
  // The dialog changes share while base keeps the values as read, which is why the copy is made
  // before the dialog runs.
  editAndStore([&] { return ffDialogs().editShare(app, this, FF_Tr("Edit Share"), share.get()); },
               [&] { return BE_Book_ReplaceShare(book, BE_BOOK_TABLE_TYPE_SHARE, share.get(), base.get(), 1); },
               BE_BOOK_TABLE_TYPE_SHARE, FF_N_("Unable to write share (%d)"));
}

long FM_SharesMainTab::onCmdDeleteShare(FXObject *, FXSelector, void *) {
  if (const uint32_t id = currentShareId()) deleteRecord(BE_BOOK_TABLE_TYPE_SHARE, id);
  return 1;
}

// The type is checked because the overview also holds lots and trades with ids of their own: a
// current lot with id 7 must give 0, or share 7 would be edited or deleted in its place.
uint32_t FM_SharesMainTab::currentShareId() const {
  const BE_SHAREINFO *info = tree->getCurrentShareInfo();
  return info && BE_ShareInfo_GetType(info) == BE_ShareInfoType_Share ? BE_ShareInfo_GetId(info) : 0;
}

// Nothing to do on a new current row: the menu and the commands look it up when they run.
// Returning 1 marks the message as handled.
long FM_SharesMainTab::onTreeChanged(FXObject *, FXSelector, void *) { return 1; }

long FM_SharesMainTab::onTreeRightButtonPress(FXObject *, FXSelector, void *ptr) {
  // The conditions are taken as the menu opens; adding is possible on any row, while editing and
  // deleting need a current group or share.
  const bool haveGroup = tree->getCurrentGroup() != nullptr;
  runPopup(static_cast<FXEvent *>(ptr), {{FF_N_("Add Group"), ID_ADD_GROUP, true},
                                         {FF_N_("Add Share"), ID_ADD_SHARE, true},
                                         {nullptr, 0, true},
                                         {FF_N_("Edit Group"), ID_EDIT_GROUP, haveGroup},
                                         {FF_N_("Delete Group"), ID_DELETE_GROUP, haveGroup},
                                         {nullptr, 0, true},
                                         {FF_N_("Edit Share"), ID_EDIT_SHARE, currentShareId() != 0},
                                         {FF_N_("Delete Share"), ID_DELETE_SHARE, currentShareId() != 0}});
  return 1;
}
