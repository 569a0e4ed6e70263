#include "views/ff_accounttree.h"

#include <strings.h>

#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>

#include <app/ff_tr.h>

#include "views/ff_grouptree.h"
#include "views/ff_treecells.h"

namespace {

constexpr const char *kLogDomain = "brindor";
constexpr int kCommodityTable = 2;

// The branch balance as shown: negated for reversed-sign types, two decimals and the unit.
FXString balanceText(const BE_ACCOUNT *account, const BE_COMMODITY_LIST *commodities) {
  const BE_ACCOUNTBALANCE *bal = BE_Account_GetBranchBalance(account);
  if (!bal || !BE_AccountBalance_GetValue(bal)) return FXString();
  stv::ValuePtr v(STV_Value_dup(BE_AccountBalance_GetValue(bal)));
  if (BE_AccountType_NeedReverseSign(BE_Account_GetType(account))) STV_Value_Negate(v.get());
  velk::BufferPtr buf = velk::newBuffer(64);
  if (BE_Utils_AmountToString(v.get(), BE_AccountBalance_GetCommodityId(bal), commodities, buf.get()) < 0)
    return FXString();
  return FXString(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

FXString rowText(const BE_ACCOUNT *a, const BE_COMMODITY_LIST *commodities) {
  auto seg = [](const char *s) { return FXString(s ? s : ""); };
  return seg(BE_Account_GetName(a)) + "\t" + seg(BE_Account_GetCode(a)) + "\t" + seg(BE_Account_GetDescription(a)) +
         "\t" + balanceText(a, commodities);
}

const BE_ACCOUNT *accountOf(const FXFoldingItem *item) {
  auto *ai = dynamic_cast<const FF_AccountTreeItem *>(item);
  return ai ? ai->getAccount() : nullptr;
}

// Texts compare without regard to case; a missing or empty text sorts first.
FXint compareText(const char *a, const char *b) {
  const bool ha = a && *a, hb = b && *b;
  if (ha && hb) return strcasecmp(a, b);
  return ha ? 1 : (hb ? -1 : 0);
}

template <const char *(*Get)(const BE_ACCOUNT *)>
FXint compareUp(const FXFoldingItem *a, const FXFoldingItem *b) {
  const BE_ACCOUNT *x = accountOf(a), *y = accountOf(b);
  if (!x || !y) return 0;
  return compareText(Get(x), Get(y));
}

template <const char *(*Get)(const BE_ACCOUNT *)>
FXint compareDown(const FXFoldingItem *a, const FXFoldingItem *b) {
  return -compareUp<Get>(a, b);
}

}  // namespace

FXIMPLEMENT(FF_AccountTreeItem, FXXCheckTreeItem, nullptr, 0)

FF_AccountTreeItem::FF_AccountTreeItem(FF_AccountTree *t, BE_ACCOUNT *a, void *ptr)
    : FXXCheckTreeItem(rowText(a, t ? t->getCommodities() : nullptr), nullptr, nullptr, ptr), tree(t), account(a) {}

FF_AccountTreeItem::~FF_AccountTreeItem() { BE_Account_free(account); }

void FF_AccountTreeItem::drawColumn(const FXXCheckTree *t, FXDC &dc, FXint col, FXint x, FXint y, FXint w, FXint h,
                                    const FXchar *text, FXuint len) const {
  if (col == 3)
    ffDrawAmountCell(t, this, dc, x, y, w, h, text, len);
  else
    FXXCheckTreeItem::drawColumn(t, dc, col, x, y, w, h, text, len);
}

// Messages the map does not handle go to the folding list's handler.
FXDEFMAP(FF_AccountTree) FF_AccountTreeMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXFoldingList::ID_HEADER_CHANGE, FF_AccountTree::onCmdHeader),
};
FXIMPLEMENT(FF_AccountTree, FXFoldingList, FF_AccountTreeMap, ARRAYNUMBER(FF_AccountTreeMap))

FF_AccountTree::FF_AccountTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                               FXint h)
    : FXXCheckTree(p, tgt, sel, opts, x, y, w, h) {
  for (const char *name : {"Name", "Code", "Description", "Balance"}) appendHeader(FF_Tr(name), nullptr, 100);
}

FF_AccountTree::~FF_AccountTree() {
  clearItems();  // the items read the commodity list while they go
  BE_Commodity_List_free(commodities);
}

long FF_AccountTree::onCmdHeader(FXObject *, FXSelector, void *ptr) {
  const FXint col = static_cast<FXint>(reinterpret_cast<FXival>(ptr));
  if (col < 0 || col >= getNumHeaders()) return 1;
  const FXuchar was = getHeaderArrowDir(col);
  for (FXint i = 0; i < getNumHeaders(); i++) setHeaderArrowDir(i, MAYBE);
  if (was == MAYBE) {
    setHeaderArrowDir(col, TRUE);
    sortByColumn(col, TRUE);
  } else if (was == TRUE) {
    setHeaderArrowDir(col, FALSE);
    sortByColumn(col, FALSE);
  }
  return 1;
}

void FF_AccountTree::readCommodities() {
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return;
  BE_Commodity_List_free(commodities);
  commodities = BE_Commodity_List_new();
  if (int rv = BE_Book_ReadCommodityList(book, kCommodityTable, commodities); rv < 0)
    VELK_LOG_ERROR(kLogDomain, "here (%d)", rv);
}

void FF_AccountTree::addAccounts(FXFoldingItem *parentItem, const BE_ACCOUNT *first, int excludeId,
                                 bool selectedOnly) {
  for (const BE_ACCOUNT *a = first; a; a = BE_Account_Tree_GetNext(a)) {
    if (excludeId != 0 && BE_Account_GetId(a) == static_cast<uint32_t>(excludeId)) continue;
    if (selectedOnly && !(BE_Account_GetRuntimeFlags(a) & BE_ACCOUNT_RTFLAGS_SELECTED)) continue;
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
  for (FXFoldingItem *i = getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    auto *ai = dynamic_cast<FF_AccountTreeItem *>(i);
    if (ai && BE_Account_GetId(ai->getAccount()) == static_cast<uint32_t>(id)) return ai;
  }
  return nullptr;
}

BE_ACCOUNT *FF_AccountTree::getCurrentAccount() const {
  for (FXFoldingItem *i = getCurrentItem(); i; i = i->getParent())
    if (auto *ai = dynamic_cast<FF_AccountTreeItem *>(i)) return ai->getAccount();
  return nullptr;
}

void FF_AccountTree::setCurrentAccount(int id, FXbool notify) {
  if (FF_AccountTreeItem *ai = findAccountItemById(id)) setCurrentItem(ai, notify);
}

BE_ACCOUNT *FF_AccountTree::getFirstSelectedAccount() const {
  for (FXFoldingItem *i = getFirstItem(); i; i = FF_GroupTree::nextItem(i)) {
    auto *ai = dynamic_cast<FF_AccountTreeItem *>(i);
    if (ai && ai->isSelected()) return ai->getAccount();
  }
  return nullptr;
}

void FF_AccountTree::selectAccount(int id, FXbool on) {
  if (FF_AccountTreeItem *ai = findAccountItemById(id)) ai->setSelected(on);
}

void FF_AccountTree::makeAccountVisible(int id) {
  if (FF_AccountTreeItem *ai = findAccountItemById(id)) makeItemVisible(ai);
}

void FF_AccountTree::expandAll() {
  for (FXFoldingItem *i = getFirstItem(); i; i = FF_GroupTree::nextItem(i)) expandTree(i, false);
}

void FF_AccountTree::sortByColumn(FXint col, FXbool up) {
  FXFoldingListSortFunc fn = nullptr;
  switch (col) {
    case 0: fn = up ? compareUp<BE_Account_GetName> : compareDown<BE_Account_GetName>; break;
    case 1: fn = up ? compareUp<BE_Account_GetCode> : compareDown<BE_Account_GetCode>; break;
    case 2: fn = up ? compareUp<BE_Account_GetDescription> : compareDown<BE_Account_GetDescription>; break;
    default: return;
  }
  setSortFunc(fn);
  sortItems();
}

void FF_AccountTree::dump(int indent) const { ffDumpTree(this, "FF_AccountTree", indent); }
