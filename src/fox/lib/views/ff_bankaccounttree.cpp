/*
 * Shows bank accounts as rows of a multi-column tree, each row owning its account and balances.
 * The records go into one tab-separated string that the item sets on itself, and from there cell
 * by cell into drawColumn, which has a different painter for identifiers, amounts and status
 * icons. The flags are not part of that string, so a change to them needs a repaint but no new
 * text. Sorting reads the records, not the text. Groups have to be in the tree before their
 * accounts, or the accounts land at the root.
 */
#include "views/ff_bankaccounttree.h"

#include <strings.h>

#include <iterator>

#include <strovia/value.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_logdomain.h>
#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

// Two decimals, then a blank and the currency code when there is one; empty without value
// and for a balance that is not the account's own.
FXString balanceText(const BE_BANKACCOUNT *ba, const BE_BANKBALANCE *bal) {
  bal = ffOwnBalance(ba, bal);
  if (!bal || !BE_BankBalance_GetValue(bal)) return FXString();
  return ffAmountText(BE_BankBalance_GetValue(bal), BE_BankBalance_GetCurrency(bal));
}

// Each column ends in a tab, in the order of the Column enum: six identifiers, two balances and an
// empty status cell, nine tabs in all. A cell left out would shift those after it. The identifiers
// are escaped because drawColumn gives them to the HTML item; the amounts go to ffDrawAmountCell.
FXString rowText(const BE_BANKACCOUNT *ba, const BE_BANKBALANCE *booked, const BE_BANKBALANCE *noted) {
  FXString text;
  for (const char *s :
       {BE_BankAccount_GetBankName(ba), BE_BankAccount_GetAccountName(ba), BE_BankAccount_GetBankCode(ba),
        BE_BankAccount_GetAccountNumber(ba), BE_BankAccount_GetBic(ba), BE_BankAccount_GetIban(ba)})
    text += ffMarkupEscape(s) + "\t";
  text += balanceText(ba, booked) + "\t" + balanceText(ba, noted) + "\t\t";
  return text;
}

// The tree's Rows, local: the compares below are then internal, their addresses constants.
struct BankAccountRows : FF_BankAccountTree::Rows {};

// An absent balance or value sorts before a present one.
template <BE_BANKBALANCE *(FF_BankAccountTreeItem::*Balance)() const>
FXint compareBalances(const FF_BankAccountTreeItem *a, const FF_BankAccountTreeItem *b) {
  // A lone value gives 1 or -1 and two missing ones give 0, so rows without a value stay together
  // and STV_Value_Compare gets no null.
  const BE_BANKBALANCE *x = (a->*Balance)(), *y = (b->*Balance)();
  const STV_VALUE *vx = x ? BE_BankBalance_GetValue(x) : nullptr;
  const STV_VALUE *vy = y ? BE_BankBalance_GetValue(y) : nullptr;
  if (vx && vy) return STV_Value_Compare(vx, vy);
  return vx ? 1 : (vy ? -1 : 0);
}

// The status column has no compare.
constexpr FXint (*kBankAccountColumnCompares[])(const FF_BankAccountTreeItem *, const FF_BankAccountTreeItem *) = {
    ffCompareTextField<BankAccountRows, BE_BankAccount_GetBankName>,
    ffCompareTextField<BankAccountRows, BE_BankAccount_GetAccountName>,
    ffCompareTextField<BankAccountRows, BE_BankAccount_GetBankCode>,
    ffCompareTextField<BankAccountRows, BE_BankAccount_GetAccountNumber>,
    ffCompareTextField<BankAccountRows, BE_BankAccount_GetBic>,
    ffCompareTextField<BankAccountRows, BE_BankAccount_GetIban>,
    compareBalances<&FF_BankAccountTreeItem::getBookedBalance>,
    compareBalances<&FF_BankAccountTreeItem::getNotedBalance>,
};
// The position in the table is the column number, so a new column before the status needs its
// compare at the same place. This catches a missing entry, but not two swapped ones.
static_assert(std::size(kBankAccountColumnCompares) == FF_BankAccountTree::COLUMN_STATUS);
using BankAccountColumnSorts = FF_ColumnSorts<kBankAccountColumnCompares>;

constexpr const char *kBankAccountHeaders[] = {FF_N_("Bank Name"),      FF_N_("Account Name"),  FF_N_("Bank Code"),
                                               FF_N_("Account Number"), FF_N_("SWIFT BIC"),     FF_N_("IBAN"),
                                               FF_N_("Booked Balance"), FF_N_("Noted Balance"), FF_N_("Enqueued")};
static_assert(std::size(kBankAccountHeaders) == FF_BankAccountTree::COLUMN_COUNT);

}  // namespace

const BE_BANKBALANCE *ffOwnBalance(const BE_BANKACCOUNT *ba, const BE_BANKBALANCE *balance) {
  const char *own = ba ? BE_BankAccount_GetCurrency(ba) : nullptr;
  const char *held = balance ? BE_BankBalance_GetCurrency(balance) : nullptr;
  // A mismatch needs a currency on both sides: if either is missing or empty, the balance passes
  // as the account's. Case does not count, so "eur" and "EUR" agree, while a USD balance on a EUR
  // account gives null.
  if (own && *own && held && *held && strcasecmp(own, held) != 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "A balance in %s is not the balance of an account in %s", held, own);
    return nullptr;
  }
  return balance;
}

FXIMPLEMENT(FF_BankAccountTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_BankAccountTreeItem::FF_BankAccountTreeItem(BE_BANKACCOUNT *ba, BE_BANKBALANCE *booked, BE_BANKBALANCE *noted)
    : FF_GroupTreeItem(nullptr, nullptr, nullptr), bankAccount(ba), notedBalance(noted), bookedBalance(booked) {
  setText(rowText(ba, booked, noted));
}

FF_BankAccountTreeItem::~FF_BankAccountTreeItem() = default;

void FF_BankAccountTreeItem::updateText() {
  setText(rowText(bankAccount.get(), bookedBalance.get(), notedBalance.get()));
}

void FF_BankAccountTreeItem::drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w,
                                        FXint h, const FXchar *text, FXuint len) const {
  if (col < FF_BankAccountTree::COLUMN_BOOKED_BALANCE) {
    FXXHtmlTreeItem::drawColumn(tree, dc, col, x, y, w, h, text, len);
  } else if (col <= FF_BankAccountTree::COLUMN_NOTED_BALANCE) {
    ffDrawAmountCell(tree, this, dc, x, y, w, h, text, len);
  } else if (col == FF_BankAccountTree::COLUMN_STATUS) {
    // The cast relies on these items living only in an FF_BankAccountTree, whose icons they share.
    static_cast<const FF_BankAccountTree *>(tree)->getStatusIcons().draw(dc, x, y, w, h, flags);
  }
}

FXint FF_BankAccountTreeItem::getColumnContentWidth(const FXXCheckTree *tree, FXint col, const FXchar *text,
                                                    FXuint len) const {
  if (col == FF_BankAccountTree::COLUMN_STATUS)
    return static_cast<const FF_BankAccountTree *>(tree)->getStatusIcons().width();
  return FF_GroupTreeItem::getColumnContentWidth(tree, col, text, len);
}

FXIMPLEMENT(FF_BankAccountTree, FF_GroupTree, nullptr, 0)

FF_BankAccountTree::FF_BankAccountTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                       FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  for (const char *name : kBankAccountHeaders) appendHeader(FF_Tr(name), nullptr, 100);
  statusIcons.load(getApp());
}

FF_BankAccountTree::~FF_BankAccountTree() = default;

// Goes from the last header down, so that the remaining indices hold: 8, 7 and 6 are removed, 0 to
// 5 stay. A second call finds nothing to remove.
void FF_BankAccountTree::dropBalanceColumns() {
  while (getNumHeaders() > COLUMN_BOOKED_BALANCE) removeHeader(getNumHeaders() - 1);
}

void FF_BankAccountTree::create() {
  FF_GroupTree::create();
  // The constructor has only loaded the icons; like other FOX resources they need their own create
  // before they can be drawn.
  statusIcons.create();
}

void FF_BankAccountTree::addBankAccount(BE_BANKACCOUNT *ba, BE_BANKBALANCE *booked, BE_BANKBALANCE *noted) {
  const uint32_t gid = BE_BankAccount_GetGroupId(ba);
  if (gid == 0) VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Account has no gid");
  appendUnderGroup(new FF_BankAccountTreeItem(ba, booked, noted), gid,
                   "Group for bank account not found, reassigning to root");
}

void FF_BankAccountTree::addBankAccount(const BE_BANKACCOUNT *ba, const BE_BANKBALANCE *booked,
                                        const BE_BANKBALANCE *noted) {
  // The duplicates are pointers to non-const, so this picks the overload above, which takes them
  // over; the caller's records stay its own.
  addBankAccount(BE_BankAccount_dup(ba), booked ? BE_BankBalance_dup(booked) : nullptr,
                 noted ? BE_BankBalance_dup(noted) : nullptr);
}

void FF_BankAccountTree::sortByColumn(FXint col, FXbool up) {
  sortWith(this, BankAccountColumnSorts::get(col, up), col, up, FF_LOG_DOMAIN);
}
