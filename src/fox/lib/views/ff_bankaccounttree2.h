#pragma once
// The book's own bank accounts in bank-account groups, in a cell tree whose columns the
// owner chooses from the column types below. Account rows (item type 1) carry the account
// id and the BE_BankAccount as data; the accounts stay the owner's.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_bankbalance.h>

#include "views/ff_bankstatusicons.h"
#include "views/ff_grouptree2.h"

class FF_BankAccountTree2;

// Two status bits drawn as icons (see FF_BankStatusIcons).
class FF_BankAccountFlagsColumn : public FXXBaseTreeColumn {
public:
  FF_BankAccountFlagsColumn(int flags, FXuint opts) : FXXBaseTreeColumn(opts), flags(flags) {}
  ~FF_BankAccountFlagsColumn() override;
  void layoutForWidth(const FXXBaseTree *tree, FXint width) override;
  void draw(const FXXBaseTree *tree, const FXXBaseTreeItem *item, FXDC &dc, FXint x, FXint y, FXint w,
            FXint h) override;

  int getFlags() const { return flags; }
  void setFlags(int f) { flags = f; }
  void addFlags(int f) { flags |= f; }
  void subFlags(int f) { flags &= ~f; }

private:
  int flags = 0;
};

class FF_BankAccountTree2 : public FF_GroupTree2 {
  FXX_DECLARE(FF_BankAccountTree2)
public:
  enum {
    COLUMN_BANKNAME = 1,
    COLUMN_ACCOUNTNAME,
    COLUMN_BANKCODE,
    COLUMN_ACCOUNTNUMBER,
    COLUMN_BIC,
    COLUMN_IBAN,
    COLUMN_BOOKEDBALANCE,
    COLUMN_NOTEDBALANCE,
    COLUMN_FLAGS,
    COLUMN_ID,
  };
  enum { MAX_COLUMNS = 32 };

  FF_BankAccountTree2(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                      FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_BankAccountTree2() override;

  void create() override;

  // Appends a column of a type above with its own header (another type or a 33rd column is
  // ignored).
  void addColumn(int type, int width);
  // The same with the caller's header text (not empty).
  void addColumn(const char *header, int type, int width);
  int getColumnCount() const { return columnCount; }
  // Bounded by the array as well, which columnCount never passes: an optimising compiler
  // cannot tell that and warns of an access beyond the array.
  int getColumnType(int col) const { return col >= 0 && col < columnCount && col < MAX_COLUMNS ? columnTypes[col] : 0; }

  // Appends a row for ba (kept by the owner) under the item of its group (root for group 0
  // or a missing group); the balances are only read here, absent ones give empty cells.
  FXXBaseTreeItem *addBankAccount(BE_BANKACCOUNT *ba, const BE_BANKBALANCE *booked, const BE_BANKBALANCE *noted);

  FXXBaseTreeItem *findBankAccountItemById(int id) const;
  void makeBankAccountVisible(int id);
  // Sets the row's selected state and repaints it.
  void selectBankAccount(int id, FXbool on);
  // The account of the nearest account row at or above the current item.
  BE_BANKACCOUNT *getCurrentBankAccount() const;
  BE_BANKACCOUNT *getFirstSelectedBankAccount() const;
  // Appends the accounts of all selected rows as pointers (the owner keeps them).
  void getSelectedBankAccounts(BE_BANKACCOUNT_LIST2 *list) const;

  // The flags of the row's first status column (none: 0, and setting does nothing).
  int getItemFlags(const FXXBaseTreeItem *item) const;
  void setItemFlags(FXXBaseTreeItem *item, int flags);
  void addItemFlags(FXXBaseTreeItem *item, int flags);
  void subItemFlags(FXXBaseTreeItem *item, int flags);

  const FF_BankStatusIcons &getStatusIcons() const { return statusIcons; }

private:
  FF_BankAccountFlagsColumn *flagsCell(const FXXBaseTreeItem *item) const;
  void changeItemFlags(FXXBaseTreeItem *item, void (FF_BankAccountFlagsColumn::*change)(int), int flags);

  int columnCount = 0;
  int columnTypes[MAX_COLUMNS] = {};
  FF_BankStatusIcons statusIcons;
};
