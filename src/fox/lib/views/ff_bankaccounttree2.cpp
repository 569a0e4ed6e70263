/*
 * Builds an account tree out of cell objects, one per chosen column, instead of one text per row.
 * addColumn records the column types, and addBankAccount walks that record to make the cells of a
 * row, so the columns have to be added before the rows. A row keeps a bare pointer to its account,
 * which must therefore outlive the row. The status bits live in the row's flags cell, while the
 * icons that show them belong to the tree.
 */
#include "views/ff_bankaccounttree2.h"

#include <velkano/logger.h>

#include <app/ff_tr.h>
#include "views/ff_bankaccounttree.h"
#include "views/ff_groupwalk.h"
#include "views/ff_valuecolumn.h"

namespace {

constexpr FXuint kValueOpts = FXXBASETREECOLUMN_NUMBER | FF_VALUECOLUMN_GREEN_POSITIVE | FF_VALUECOLUMN_RED_NEGATIVE;

// Types count from 1 and the table from 0, so COLUMN_BANKNAME (1) gives headers[0] and COLUMN_ID
// (10) gives headers[9]. The caller must have checked that type is within 1 to 10.
const char *columnHeader(int type) {
  static const char *const headers[] = {"Bank Name", "Account Name",   "Bank Code",     "Account Number", "SWIFT BIC",
                                        "IBAN",      "Booked Balance", "Noted Balance", "Enqueued",       "ID"};
  return headers[type - 1];
}

FXXBaseTreeColumn *balanceCell(const BE_BANKBALANCE *bal) {
  return new FF_ValueColumn(bal ? BE_BankBalance_GetValue(bal) : nullptr,
                            bal ? BE_BankBalance_GetCurrency(bal) : nullptr, kValueOpts);
}

FXXBaseTreeColumn *accountCell(int type, const BE_BANKACCOUNT *ba, const BE_BANKBALANCE *booked,
                               const BE_BANKBALANCE *noted) {
  switch (type) {
  case FF_BankAccountTree2::COLUMN_BANKNAME: return new FXXTextColumn(BE_BankAccount_GetBankName(ba));
  case FF_BankAccountTree2::COLUMN_ACCOUNTNAME: return new FXXTextColumn(BE_BankAccount_GetAccountName(ba));
  case FF_BankAccountTree2::COLUMN_BANKCODE: return new FXXTextColumn(BE_BankAccount_GetBankCode(ba));
  case FF_BankAccountTree2::COLUMN_ACCOUNTNUMBER: return new FXXTextColumn(BE_BankAccount_GetAccountNumber(ba));
  case FF_BankAccountTree2::COLUMN_BIC: return new FXXTextColumn(BE_BankAccount_GetBic(ba));
  case FF_BankAccountTree2::COLUMN_IBAN: return new FXXTextColumn(BE_BankAccount_GetIban(ba));
  case FF_BankAccountTree2::COLUMN_BOOKEDBALANCE: return balanceCell(ffOwnBalance(ba, booked));
  case FF_BankAccountTree2::COLUMN_NOTEDBALANCE: return balanceCell(ffOwnBalance(ba, noted));
  case FF_BankAccountTree2::COLUMN_FLAGS: return new FF_BankAccountFlagsColumn(0, FXXBASETREECOLUMN_TEXT);
  // Only COLUMN_ID gets here, since addColumn stores no type outside 1 to 10 and the other nine
  // have their case above.
  default: return new FXXInt64Column(BE_BankAccount_GetId(ba), FXXBASETREECOLUMN_NUMBER);
  }
}

// The cast holds because addBankAccount stores the account as the data of rows of this type.
// Callers take null to mean that the row is no account.
BE_BANKACCOUNT *accountOf(const FXFoldingItem *item) {
  return static_cast<BE_BANKACCOUNT *>(FF_GroupTree2::itemData(item, FF_GroupTree2::ITEM_TYPE_OBJECT));
}

}  // namespace

FF_BankAccountFlagsColumn::~FF_BankAccountFlagsColumn() = default;

// The width does not matter to icons. The height is theirs plus 4, so icons 16 high make a cell of
// 20; in a tree of another class there are no icons and 4 remains.
void FF_BankAccountFlagsColumn::layoutForWidth(const FXXBaseTree *tree, FXint) {
  auto *bt = dynamic_cast<const FF_BankAccountTree2 *>(tree);
  setHeight((bt ? bt->getStatusIcons().height() : 0) + 4);
}

void FF_BankAccountFlagsColumn::draw(const FXXBaseTree *tree, const FXXBaseTreeItem *, FXDC &dc, FXint x, FXint y,
                                     FXint w, FXint h) {
  if (auto *bt = dynamic_cast<const FF_BankAccountTree2 *>(tree)) bt->getStatusIcons().draw(dc, x, y, w, h, flags);
}

FXIMPLEMENT(FF_BankAccountTree2, FF_GroupTree2, nullptr, 0)

FF_BankAccountTree2::FF_BankAccountTree2(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                         FXint w, FXint h)
    : FF_GroupTree2(p, tgt, sel, opts, x, y, w, h) {
  statusIcons.load(getApp());
}

FF_BankAccountTree2::~FF_BankAccountTree2() = default;

void FF_BankAccountTree2::create() {
  FF_GroupTree2::create();
  statusIcons.create();
}

void FF_BankAccountTree2::addColumn(int type, int width) {
  if (type < COLUMN_BANKNAME || type > COLUMN_ID) return;
  addColumn(FF_Tr(columnHeader(type)), type, width);
}

// Header and type are appended together, which keeps columnTypes[i] the type of header i; a header
// added in another way would break that match. The limit of 32 keeps the write inside the array.
void FF_BankAccountTree2::addColumn(const char *header, int type, int width) {
  if (type < COLUMN_BANKNAME || type > COLUMN_ID || !header || !*header || columnCount >= MAX_COLUMNS) return;
  appendHeader(header, nullptr, width);
  columnTypes[columnCount++] = type;
}

FXXBaseTreeItem *FF_BankAccountTree2::addBankAccount(BE_BANKACCOUNT *ba, const BE_BANKBALANCE *booked,
                                                     const BE_BANKBALANCE *noted) {
  const uint32_t gid = BE_BankAccount_GetGroupId(ba);
  if (gid == 0) VELK_LOG_DEBUG(nullptr, "Account has no gid");
  FXFoldingItem *parent =
      ffGroupParent(this, gid, VELK_LoggerLevel_Warning, "Group for bank account not found, reassigning to root");
  auto *item = new FXXBaseTreeItem(ITEM_TYPE_OBJECT, static_cast<FXint>(BE_BankAccount_GetId(ba)), ba);
  for (int i = 0; i < columnCount; i++) {
    FXXBaseTreeColumn *cell = accountCell(columnTypes[i], ba, booked, noted);
    // Lets the cell set its height for the header's present width before the row enters the tree.
    cell->layoutForWidth(this, getHeader()->getItemSize(i));
    item->appendColumn(cell);
  }
  appendItem(parent, item);
  return item;
}

FXXBaseTreeItem *FF_BankAccountTree2::findBankAccountItemById(int id) const {
  return getItemByTypeAndId(ITEM_TYPE_OBJECT, id);
}

void FF_BankAccountTree2::makeBankAccountVisible(int id) {
  if (FXXBaseTreeItem *item = findBankAccountItemById(id)) makeItemVisible(item);
}

void FF_BankAccountTree2::selectBankAccount(int id, FXbool on) {
  FXXBaseTreeItem *item = findBankAccountItemById(id);
  if (!item) return;
  item->setSelected(on);
  updateItem(item);
}

BE_BANKACCOUNT *FF_BankAccountTree2::getCurrentBankAccount() const {
  for (FXFoldingItem *it = getCurrentItem(); it; it = it->getParent())
    if (BE_BANKACCOUNT *ba = accountOf(it)) return ba;
  return nullptr;
}

BE_BANKACCOUNT *FF_BankAccountTree2::getFirstSelectedBankAccount() const {
  // getBelow goes through the whole tree depth first, closed groups included; a selected row that
  // is no account is passed over.
  for (FXFoldingItem *it = getFirstItem(); it; it = it->getBelow())
    if (it->isSelected())
      if (BE_BANKACCOUNT *ba = accountOf(it)) return ba;
  return nullptr;
}

void FF_BankAccountTree2::getSelectedBankAccounts(BE_BANKACCOUNT_LIST2 *list) const {
  for (FXFoldingItem *it = getFirstItem(); it; it = it->getBelow())
    if (it->isSelected())
      if (BE_BANKACCOUNT *ba = accountOf(it)) BE_BankAccount_List2_PushBack(list, ba);
}

FF_BankAccountFlagsColumn *FF_BankAccountTree2::flagsCell(const FXXBaseTreeItem *item) const {
  if (!item) return nullptr;
  // Cells are appended in column order, so the column's index is also the cell's. With two status
  // columns only the first one carries the flags.
  for (int i = 0; i < columnCount; i++)
    if (columnTypes[i] == COLUMN_FLAGS) return dynamic_cast<FF_BankAccountFlagsColumn *>(item->getColumn(i));
  return nullptr;
}

int FF_BankAccountTree2::getItemFlags(const FXXBaseTreeItem *item) const {
  FF_BankAccountFlagsColumn *cell = flagsCell(item);
  return cell ? cell->getFlags() : 0;
}

// The three setters differ only in the cell method they pass. Starting from 1, adding 2 gives 3,
// and subtracting 1 from that gives 2; the update then repaints the row. A null item changes
// nothing.
void FF_BankAccountTree2::changeItemFlags(FXXBaseTreeItem *item, void (FF_BankAccountFlagsColumn::*change)(int),
                                          int flags) {
  FF_BankAccountFlagsColumn *cell = flagsCell(item);
  if (!cell) return;
  (cell->*change)(flags);
  updateItem(item);
}

void FF_BankAccountTree2::setItemFlags(FXXBaseTreeItem *item, int flags) {
  changeItemFlags(item, &FF_BankAccountFlagsColumn::setFlags, flags);
}
void FF_BankAccountTree2::addItemFlags(FXXBaseTreeItem *item, int flags) {
  changeItemFlags(item, &FF_BankAccountFlagsColumn::addFlags, flags);
}
void FF_BankAccountTree2::subItemFlags(FXXBaseTreeItem *item, int flags) {
  changeItemFlags(item, &FF_BankAccountFlagsColumn::subFlags, flags);
}
