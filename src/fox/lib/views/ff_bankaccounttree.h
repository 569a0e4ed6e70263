#pragma once
// Bank accounts in bank-account groups: bank and account identifiers, booked and noted
// balance, and two status icons per row.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>

#include "views/ff_bankstatusicons.h"
#include "views/ff_grouptree.h"

// balance when it is the account's own, NULL for a balance in another currency than the
// account's (a statement file of another currency): that is not shown as the account's.
const BE_BANKBALANCE *ffOwnBalance(const BE_BANKACCOUNT *ba, const BE_BANKBALANCE *balance);

class FF_BankAccountTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_BankAccountTreeItem)
public:
  // Status bits: 0 shows "paid_full", 1 shows "retrieve".
  enum { FLAG_PAID = 1, FLAG_RETRIEVE = 2 };

  // Takes the three records over (the balances may be NULL).
  FF_BankAccountTreeItem(BE_BANKACCOUNT *ba, BE_BANKBALANCE *booked, BE_BANKBALANCE *noted);
  ~FF_BankAccountTreeItem() override;

  // Rebuilds the row from the account and balances (after an edit); the caller then updates
  // the item.
  void updateText();
  BE_BANKACCOUNT *getBankAccount() const { return bankAccount.get(); }
  BE_BANKBALANCE *getNotedBalance() const { return notedBalance.get(); }
  BE_BANKBALANCE *getBookedBalance() const { return bookedBalance.get(); }
  int getFlags() const { return flags; }
  void setFlags(int f) { flags = f; }

  void drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w, FXint h, const FXchar *text,
                  FXuint len) const override;
  // The status column as wide as its icons, so that the column fit counts them.
  FXint getColumnContentWidth(const FXXCheckTree *tree, FXint col, const FXchar *text, FXuint len) const override;

private:
  be::BankAccountPtr bankAccount;
  be::BankBalancePtr notedBalance;
  be::BankBalancePtr bookedBalance;
  int flags = 0;
};

class FF_BankAccountTree : public FF_GroupTree {
  FXX_DECLARE(FF_BankAccountTree)
public:
  // The columns in header order.
  enum Column {
    COLUMN_BANK_NAME,
    COLUMN_ACCOUNT_NAME,
    COLUMN_BANK_CODE,
    COLUMN_ACCOUNT_NUMBER,
    COLUMN_BIC,
    COLUMN_IBAN,
    COLUMN_BOOKED_BALANCE,
    COLUMN_NOTED_BALANCE,
    COLUMN_STATUS,
    COLUMN_COUNT
  };

  FF_BankAccountTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                     FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_BankAccountTree() override;

  void create() override;
  // Removes the balance and status columns, for accounts that are not the book's own
  // (a partner's), which have neither.
  void dropBalanceColumns();

  // Takes the records over and appends an item under the group item of the account's group
  // (root for group 0 or a missing group, both logged).
  void addBankAccount(BE_BANKACCOUNT *ba, BE_BANKBALANCE *booked, BE_BANKBALANCE *noted);
  // Adds copies; an absent balance stays absent.
  void addBankAccount(const BE_BANKACCOUNT *ba, const BE_BANKBALANCE *booked, const BE_BANKBALANCE *noted);

  // findBankAccountItemById, findBankAccountItemByPtr, getCurrentBankAccount,
  // getFirstSelectedBankAccount, selectBankAccount, selectBankAccountByPtr,
  // makeBankAccountVisible, getSelectedBankAccounts (pointers) and getBankAccounts (list mode,
  // other modes as 0): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_BankAccountTreeItem, getBankAccount, BE_BANKACCOUNT, BE_BANKACCOUNT_LIST2, BE_BankAccount)
  FF_GROUPTREE_LOOKUPS(BankAccount, BankAccountItem)
  FF_GROUPTREE_PTR_LOOKUPS(BankAccount, BankAccountItem)
  FF_GROUPTREE_SELECTED(BankAccounts)
  FF_GROUPTREE_ALL_IN_MODE(BankAccounts, FF_LIST_POINTERS)

  void sortByColumn(FXint col, FXbool up) override;

  const FF_BankStatusIcons &getStatusIcons() const { return statusIcons; }

private:
  FF_BankStatusIcons statusIcons;
};
