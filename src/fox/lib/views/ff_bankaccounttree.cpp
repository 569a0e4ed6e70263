#include "views/ff_bankaccounttree.h"

#include <strings.h>

#include <strovia/value.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_tr.h>
#include "views/ff_columnsorts.h"
#include "views/ff_treecells.h"

namespace {

constexpr const char *kLogDomain = "brindor";
constexpr const char *kEngineLogDomain = "be";


// Two decimals, then a blank and the currency code when there is one; empty without value.
FXString balanceText(const BE_BANKBALANCE *bal) {
  if (!bal || !BE_BankBalance_GetValue(bal)) return FXString();
  velk::BufferPtr buf = velk::newBuffer(64);
  STV_Value_toHumanReadableString(BE_BankBalance_GetValue(bal), buf.get(), 2);
  FXString text(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
  const char *cur = BE_BankBalance_GetCurrency(bal);
  if (cur && *cur) text += FXString(" ") + cur;
  return text;
}

FXString rowText(const BE_BANKACCOUNT *ba, const BE_BANKBALANCE *booked, const BE_BANKBALANCE *noted) {
  FXString text;
  for (const char *s : {BE_BankAccount_GetBankName(ba), BE_BankAccount_GetAccountName(ba), BE_BankAccount_GetBankCode(ba),
                        BE_BankAccount_GetAccountNumber(ba), BE_BankAccount_GetBic(ba), BE_BankAccount_GetIban(ba)})
    text += ffMarkupEscape(s) + "\t";
  text += balanceText(booked) + "\t" + balanceText(noted) + "\t\t";
  return text;
}

const FF_BankAccountTreeItem *bankItem(const FF_GroupTreeItem *i) {
  return dynamic_cast<const FF_BankAccountTreeItem *>(i);
}

// An absent balance or value sorts before a present one.
FXint compareBalance(const BE_BANKBALANCE *a, const BE_BANKBALANCE *b) {
  const STV_VALUE *va = a ? BE_BankBalance_GetValue(a) : nullptr;
  const STV_VALUE *vb = b ? BE_BankBalance_GetValue(b) : nullptr;
  if (va && vb) return STV_Value_Compare(va, vb);
  return va ? 1 : (vb ? -1 : 0);
}

template <const char *(*Get)(const BE_BANKACCOUNT *)>
FXint textObjects(const FF_GroupTreeItem *a, const FF_GroupTreeItem *b) {
  const auto *x = bankItem(a), *y = bankItem(b);
  if (!x || !y) return 0;
  return ffCompareOptionalText(Get(x->getBankAccount()), Get(y->getBankAccount()));
}

FXint bookedObjects(const FF_GroupTreeItem *a, const FF_GroupTreeItem *b) {
  const auto *x = bankItem(a), *y = bankItem(b);
  return x && y ? compareBalance(x->getBookedBalance(), y->getBookedBalance()) : 0;
}

FXint notedObjects(const FF_GroupTreeItem *a, const FF_GroupTreeItem *b) {
  const auto *x = bankItem(a), *y = bankItem(b);
  return x && y ? compareBalance(x->getNotedBalance(), y->getNotedBalance()) : 0;
}

constexpr FF_ObjectCompare kColumnCompares[] = {
    textObjects<BE_BankAccount_GetBankName>, textObjects<BE_BankAccount_GetAccountName>,
    textObjects<BE_BankAccount_GetBankCode>, textObjects<BE_BankAccount_GetAccountNumber>,
    textObjects<BE_BankAccount_GetBic>,      textObjects<BE_BankAccount_GetIban>,
    bookedObjects,                           notedObjects,
};
using ColumnSorts = FF_ColumnSorts<kColumnCompares, sizeof(kColumnCompares) / sizeof(kColumnCompares[0])>;

}  // namespace

FXIMPLEMENT(FF_BankAccountTreeItem, FF_GroupTreeItem, nullptr, 0)

FF_BankAccountTreeItem::FF_BankAccountTreeItem(BE_BANKACCOUNT *ba, BE_BANKBALANCE *booked, BE_BANKBALANCE *noted)
    : FF_GroupTreeItem(nullptr, nullptr, nullptr), bankAccount(ba), notedBalance(noted), bookedBalance(booked) {
  setText(rowText(ba, booked, noted));
}

FF_BankAccountTreeItem::~FF_BankAccountTreeItem() {
  BE_BankAccount_free(bankAccount);
  BE_BankBalance_free(bookedBalance);
  BE_BankBalance_free(notedBalance);
}

void FF_BankAccountTreeItem::drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w,
                                        FXint h, const FXchar *text, FXuint len) const {
  if (col <= 5) {
    FXXHtmlTreeItem::drawColumn(tree, dc, col, x, y, w, h, text, len);
  } else if (col <= 7) {
    ffDrawAmountCell(tree, this, dc, x, y, w, h, text, len);
  } else if (col == 8) {
    static_cast<const FF_BankAccountTree *>(tree)->getStatusIcons().draw(dc, x, y, h, flags);
  }
}

FXIMPLEMENT(FF_BankAccountTree, FF_GroupTree, nullptr, 0)

FF_BankAccountTree::FF_BankAccountTree(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                       FXint w, FXint h)
    : FF_GroupTree(p, tgt, sel, opts, x, y, w, h) {
  for (const char *name : {"Bank Name", "Account Name", "Bank Code", "Account Number", "SWIFT BIC", "IBAN",
                           "Booked Balance", "Noted Balance", "Enqueued"})
    appendHeader(FF_Tr(name), nullptr, 100);
  statusIcons.load(getApp());
}

FF_BankAccountTree::~FF_BankAccountTree() = default;

void FF_BankAccountTree::create() {
  FF_GroupTree::create();
  statusIcons.create();
}

void FF_BankAccountTree::addBankAccount(BE_BANKACCOUNT *ba, BE_BANKBALANCE *booked, BE_BANKBALANCE *noted) {
  FXFoldingItem *parent = nullptr;
  const uint32_t gid = BE_BankAccount_GetGroupId(ba);
  if (gid == 0) {
    VELK_LOG_ERROR(kLogDomain, "Account has no gid");
  } else {
    parent = findGroupItemById(static_cast<int>(gid));
    if (!parent) VELK_LOG_ERROR(kEngineLogDomain, "Group for bank account not found, reassigning to root");
  }
  appendItem(parent, new FF_BankAccountTreeItem(ba, booked, noted));
}

void FF_BankAccountTree::addBankAccount(const BE_BANKACCOUNT *ba, const BE_BANKBALANCE *booked,
                                        const BE_BANKBALANCE *noted) {
  addBankAccount(BE_BankAccount_dup(ba), booked ? BE_BankBalance_dup(booked) : nullptr,
                 noted ? BE_BankBalance_dup(noted) : nullptr);
}

namespace {
template <class Test>
FF_BankAccountTreeItem *findBankItem(FXFoldingItem *first, Test test) {
  for (FXFoldingItem *i = first; i; i = FF_GroupTree::nextItem(i)) {
    auto *bi = dynamic_cast<FF_BankAccountTreeItem *>(i);
    if (bi && bi->getBankAccount() && test(bi)) return bi;
  }
  return nullptr;
}
}  // namespace

FF_BankAccountTreeItem *FF_BankAccountTree::findBankAccountItemById(int id) const {
  return findBankItem(getFirstItem(), [id](FF_BankAccountTreeItem *bi) {
    return BE_BankAccount_GetId(bi->getBankAccount()) == static_cast<uint32_t>(id);
  });
}

FF_BankAccountTreeItem *FF_BankAccountTree::findBankAccountItemByPtr(const BE_BANKACCOUNT *ba) const {
  return findBankItem(getFirstItem(), [ba](FF_BankAccountTreeItem *bi) { return bi->getBankAccount() == ba; });
}

BE_BANKACCOUNT *FF_BankAccountTree::getCurrentBankAccount() const {
  auto *bi = dynamic_cast<FF_BankAccountTreeItem *>(getCurrentItem());
  return bi ? bi->getBankAccount() : nullptr;
}

BE_BANKACCOUNT *FF_BankAccountTree::getFirstSelectedBankAccount() const {
  FF_BankAccountTreeItem *bi = findBankItem(getFirstItem(), [](FF_BankAccountTreeItem *i) { return i->isSelected(); });
  return bi ? bi->getBankAccount() : nullptr;
}

void FF_BankAccountTree::getSelectedBankAccounts(BE_BANKACCOUNT_LIST2 *list) const {
  for (FXFoldingItem *i = getFirstItem(); i; i = nextItem(i)) {
    auto *bi = dynamic_cast<FF_BankAccountTreeItem *>(i);
    if (bi && bi->getBankAccount() && bi->isSelected()) BE_BankAccount_List2_PushBack(list, bi->getBankAccount());
  }
}

void FF_BankAccountTree::getBankAccounts(BE_BANKACCOUNT_LIST2 *list, int mode) const {
  for (FXFoldingItem *i = getFirstItem(); i; i = nextItem(i)) {
    auto *bi = dynamic_cast<FF_BankAccountTreeItem *>(i);
    if (!bi || !bi->getBankAccount()) continue;
    BE_BANKACCOUNT *ba = bi->getBankAccount();
    if (mode == 1) {
      ba = BE_BankAccount_dup(ba);
    } else if (mode == 2) {
      BE_BankAccount_Attach(ba);
    }
    BE_BankAccount_List2_PushBack(list, ba);
  }
}

void FF_BankAccountTree::selectBankAccount(int id, FXbool on) {
  if (FF_BankAccountTreeItem *bi = findBankAccountItemById(id)) bi->setSelected(on);
}

void FF_BankAccountTree::makeBankAccountVisible(int id) {
  if (FF_BankAccountTreeItem *bi = findBankAccountItemById(id)) makeItemVisible(bi);
}

void FF_BankAccountTree::sortByColumn(FXint col, FXbool up) {
  FXFoldingListSortFunc sort = ColumnSorts::get(col, up);
  if (!sort) {
    VELK_LOG_ERROR(kLogDomain, "Sort by column %d (%s) not implemented", col, up ? "up" : "down");
    return;
  }
  setSortFunc(sort);
  sortItems();
}
