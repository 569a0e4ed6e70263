/*
 * Builds, draws and sorts a tree with one item per account, each item owning a duplicate of its
 * record. An item's row text is made in its constructor from the tree's commodity list, so
 * readCommodities has to run before accounts are added for the balances to find their units. A
 * header click goes through onCmdHeader to sortByColumn, which looks up the compare for the
 * column. Lookups and selection are handed to the templates of FF_GroupTree, which reach the
 * record through AccountRows.
 */
#include "views/ff_accounttree.h"

#include <iterator>

#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_logdomain.h>
#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

// The branch balance as shown: negated for reversed-sign types, two decimals and the unit.
FXString balanceText(const BE_ACCOUNT *account, const BE_COMMODITY_LIST *commodities) {
  const BE_ACCOUNTBALANCE *bal = BE_Account_GetBranchBalance(account);
  // An account without a branch balance, or whose balance holds no value, gets an empty cell
  // rather than a zero.
  if (!bal || !BE_AccountBalance_GetValue(bal)) return FXString();
  // The sign is turned on a duplicate, so the value held by the account keeps its own. For a
  // reversed-sign type a stored -250 is shown as 250, while the record still says -250.
  stv::ValuePtr v(STV_Value_dup(BE_AccountBalance_GetValue(bal)));
  if (BE_AccountType_NeedReverseSign(BE_Account_GetType(account))) STV_Value_Negate(v.get());
  return ffAmountText(v.get(), BE_AccountBalance_GetCommodityId(bal), commodities);
}

// The folding list splits an item's text at tabs, so the cells must come in the order of
// FF_AccountTree::Column. An empty field still gets its tab, which keeps the cells after it in
// their columns.
FXString rowText(const BE_ACCOUNT *a, const BE_COMMODITY_LIST *commodities) {
  auto seg = [](const char *s) { return ffCellText(s); };
  return seg(BE_Account_GetName(a)) + "\t" + seg(BE_Account_GetCode(a)) + "\t" + seg(BE_Account_GetDescription(a)) +
         "\t" + balanceText(a, commodities);
}

// Tells the shared tree templates and the text compares how to get from an item to its account and
// from an account to its id.
struct AccountRows {
  using Item = FF_AccountTreeItem;
  static BE_ACCOUNT *record(const Item *i) { return i->getAccount(); }
  static uint32_t id(const BE_ACCOUNT *a) { return BE_Account_GetId(a); }
};

// The balance column has no compare.
constexpr FXint (*kColumnCompares[])(const FF_AccountTreeItem *, const FF_AccountTreeItem *) = {
    ffCompareTextField<AccountRows, BE_Account_GetName>,
    ffCompareTextField<AccountRows, BE_Account_GetCode>,
    ffCompareTextField<AccountRows, BE_Account_GetDescription>,
};
// A column number is the index into the compare table, so the balance has to stay behind every
// column that has a compare. A column put in before it without a compare here stops the build.
static_assert(std::size(kColumnCompares) == FF_AccountTree::COLUMN_BALANCE);
using AccountColumnSorts = FF_ColumnSorts<kColumnCompares>;

// The names are only marked for translation here; the constructor passes each through FF_Tr when
// it appends the header.
constexpr const char *kHeaders[] = {FF_N_("Name"), FF_N_("Code"), FF_N_("Description"), FF_N_("Balance")};
static_assert(std::size(kHeaders) == FF_AccountTree::COLUMN_COUNT);

}  // namespace

FXIMPLEMENT(FF_AccountTreeItem, FXXCheckTreeItem, nullptr, 0)

FF_AccountTreeItem::FF_AccountTreeItem(FF_AccountTree *t, BE_ACCOUNT *a, void *ptr)
    : FXXCheckTreeItem(rowText(a, t ? t->getCommodities() : nullptr), nullptr, nullptr, ptr), tree(t), account(a) {}

FF_AccountTreeItem::~FF_AccountTreeItem() = default;

void FF_AccountTreeItem::drawColumn(const FXXCheckTree *t, FXDC &dc, FXint col, FXint x, FXint y, FXint w, FXint h,
                                    const FXchar *text, FXuint len) const {
  // Only the balance has a drawing of its own; the other columns keep the one of the base item.
  if (col == FF_AccountTree::COLUMN_BALANCE)
    ffDrawAmountCell(t, this, dc, x, y, w, h, text, len);
  else
    FXXCheckTreeItem::drawColumn(t, dc, col, x, y, w, h, text, len);
}

// Messages the map does not handle go to the folding list's handler.
FXDEFMAP(FF_AccountTree) FF_AccountTreeMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXFoldingList::ID_HEADER_CHANGE, FF_AccountTree::onCmdHeader),
    // The metaclass names the toolkit's list as base: the library list's keys and right click
    // are mapped here.
    FXMAPFUNC(SEL_KEYPRESS, 0, FXXFoldingList::onKeyPress),
    FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, FXXFoldingList::onRightBtnPress),
};
FXIMPLEMENT(FF_AccountTree, FXFoldingList, FF_AccountTreeMap, ARRAYNUMBER(FF_AccountTreeMap))

FF_AccountTree::FF_AccountTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FXXCheckTree(p, tgt, sel, opts, x, y, w, h) {
  for (const char *name : kHeaders) appendHeader(FF_Tr(name), nullptr, 100);
}

FF_AccountTree::~FF_AccountTree() {
  // The commodity list is a member and is destroyed before the base class, whose destructor would
  // otherwise be the one to free the items.
  clearItems();  // the items read the commodity list while they go
}

// The message data is the number of the clicked column, not a pointer to anything.
long FF_AccountTree::onCmdHeader(FXObject *, FXSelector, void *ptr) {
  const FXint col = static_cast<FXint>(reinterpret_cast<FXival>(ptr));
  // A column out of range counts as handled, so the message goes no further.
  if (col < 0 || col >= getNumHeaders()) return 1;
  // MAYBE means the header shows no arrow now: nothing is sorted and the rows stay in the order
  // they have.
  if (const FXuchar dir = ffCycleHeaderArrow(getHeader(), col); dir != MAYBE) sortByColumn(col, dir == TRUE);
  return 1;
}

void FF_AccountTree::readCommodities() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  // Returning before the reset keeps the list read earlier when no book is open.
  if (!book) return;
  // The former list is gone before the read starts, so a failed read does not bring it back; the
  // failure is only logged. Rows already in the tree keep the text they were built with.
  commodities.reset(BE_Commodity_List_new());
  if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get()); rv < 0)
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
}

// Walks one level of siblings and calls itself for the children of each account it adds, so the
// recursion goes as deep as the account tree.
void FF_AccountTree::addAccounts(FXFoldingItem *parentItem, const BE_ACCOUNT *first, int excludeId, bool selectedOnly) {
  for (const BE_ACCOUNT *a = first; a; a = BE_Account_Tree_GetNext(a)) {
    // Skipping the account also skips the call for its children: with excludeId 12 and accounts 13
    // and 14 below it, none of the three is added.
    if (excludeId != 0 && BE_Account_GetId(a) == static_cast<uint32_t>(excludeId)) continue;
    if (selectedOnly && !(BE_Account_GetRuntimeFlags(a) & BE_ACCOUNT_RTFLAGS_SELECTED)) continue;
    // The item must exist before the recursion, since it is the parent of the items added there.
    // It owns the duplicate, so the caller's tree is left as it was.
    FXFoldingItem *item = appendItem(parentItem, new FF_AccountTreeItem(this, BE_Account_dup(a), nullptr));
    addAccounts(item, BE_Account_Tree_GetFirstChild(a), excludeId, selectedOnly);
  }
}

void FF_AccountTree::addAccountTree(const BE_ACCOUNT_TREE *tree, int excludeId) {
  addAccounts(nullptr, BE_Account_Tree_GetFirst(tree), excludeId, false);
}

void FF_AccountTree::addSelectedAccountTree(const BE_ACCOUNT_TREE *tree, int excludeId) {
  addAccounts(nullptr, BE_Account_Tree_GetFirst(tree), excludeId, true);
}

FF_AccountTreeItem *FF_AccountTree::findAccountItemById(int id) const {
  return FF_GroupTree::findObjectItemById<AccountRows>(this, id);
}

BE_ACCOUNT *FF_AccountTree::getCurrentAccount() const { return FF_GroupTree::currentObject<AccountRows>(this, true); }

void FF_AccountTree::setCurrentAccount(int id, FXbool notify) {
  // An id without an item leaves the current item unchanged and sends no message.
  if (FF_AccountTreeItem *ai = findAccountItemById(id)) setCurrentItem(ai, notify);
}

BE_ACCOUNT *FF_AccountTree::getFirstSelectedAccount() const {
  return FF_GroupTree::firstSelectedObject<AccountRows>(this);
}

void FF_AccountTree::selectAccount(int id, FXbool on) { FF_GroupTree::selectObject<AccountRows>(this, id, on); }

void FF_AccountTree::makeAccountVisible(int id) { FF_GroupTree::makeObjectVisible<AccountRows>(this, id); }

void FF_AccountTree::expandAll() {
  // The false expands without notifying the target.
  for (FXFoldingItem *i = getFirstItem(); i; i = FF_GroupTree::nextItem(i)) expandTree(i, false);
}

// A column without compare (the balance) keeps the order without a log line.
void FF_AccountTree::sortByColumn(FXint col, FXbool up) {
  // For the balance, column 3, the table has no entry and the lookup gives null, so sortWith is
  // not reached.
  if (FXFoldingListSortFunc sort = AccountColumnSorts::get(col, up))
    FF_GroupTree::sortWith(this, sort, col, up, FF_LOG_DOMAIN);
}

void FF_AccountTree::dump(int indent) const { ffDumpTree(this, "FF_AccountTree", indent); }
