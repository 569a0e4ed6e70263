#pragma once
// The chart of accounts as a tree that follows the accounts' own parent structure: one row
// per account with name, code, description and branch balance. It sorts and handles its
// header itself.
#include <fx.h>
#include <widgora/checktree.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_account.h>
#include <engine/lib/book/be_commodity.h>

class FF_AccountTree;

class FF_AccountTreeItem : public FXXCheckTreeItem {
  FXX_DECLARE(FF_AccountTreeItem)
public:
  // Takes account over and builds the row text.
  FF_AccountTreeItem(FF_AccountTree *tree, BE_ACCOUNT *account, void *data);
  ~FF_AccountTreeItem() override;

  BE_ACCOUNT *getAccount() const { return account.get(); }

  void drawColumn(const FXXCheckTree *tree, FXDC &dc, FXint col, FXint x, FXint y, FXint w, FXint h, const FXchar *text,
                  FXuint len) const override;

private:
  FF_AccountTree *tree = nullptr;
  be::AccountPtr account;
};

class FF_AccountTree : public FXXCheckTree {
  FXX_DECLARE(FF_AccountTree)
public:
  // The columns in header order.
  enum Column { COLUMN_NAME, COLUMN_CODE, COLUMN_DESCRIPTION, COLUMN_BALANCE, COLUMN_COUNT };

  FF_AccountTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
                 FXint w = 0, FXint h = 0);
  ~FF_AccountTree() override;

  long onCmdHeader(FXObject *, FXSelector, void *);

  // Replaces the commodity list by the open book's; nothing without an open book.
  void readCommodities();
  const BE_COMMODITY_LIST *getCommodities() const { return commodities.get(); }

  // Adds copies of the accounts of tree under the items of their parents, depth first;
  // excludeId leaves out that account with its subtree (0 nothing).
  void addAccountTree(const BE_ACCOUNT_TREE *tree, int excludeId);
  // The same for the accounts flagged selected, descending only into flagged children.
  void addSelectedAccountTree(const BE_ACCOUNT_TREE *tree, int excludeId);

  FF_AccountTreeItem *findAccountItemById(int id) const;
  BE_ACCOUNT *getCurrentAccount() const;
  void setCurrentAccount(int id, FXbool notify);
  BE_ACCOUNT *getFirstSelectedAccount() const;
  void selectAccount(int id, FXbool on);
  void makeAccountVisible(int id);
  void expandAll();

  void sortByColumn(FXint col, FXbool up) override;
  void dump(int indent) const;

private:
  void addAccounts(FXFoldingItem *parentItem, const BE_ACCOUNT *first, int excludeId, bool selectedOnly);

  be::CommodityListPtr commodities;
};
