#pragma once
// The book's currencies (commodities) with code, name, symbol and smallest unit, one row
// per currency; each item owns its commodity.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_commodity.h>

#include "views/ff_grouptree.h"

class FF_CurrencyTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_CurrencyTreeItem)
public:
  // Takes c over.
  FF_CurrencyTreeItem(BE_COMMODITY *c, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_CurrencyTreeItem() override;

  BE_COMMODITY *getCommodity() const { return commodity.get(); }

private:
  be::CommodityPtr commodity;
};

class FF_CurrencyTree : public FF_GroupTree {
  FXX_DECLARE(FF_CurrencyTree)
public:
  // The columns in header order.
  enum Column { COLUMN_CODE, COLUMN_NAME, COLUMN_SYMBOL, COLUMN_FRACTION, COLUMN_COUNT };

  FF_CurrencyTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                  FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_CurrencyTree() override;

  void create() override;

  // Takes c over and appends its item under the group item groupId (root for 0 or a
  // missing group, the latter logged).
  void addCurrency(BE_COMMODITY *c, int groupId);

  FF_CurrencyTreeItem *findCurrencyItemById(int id) const;
  BE_COMMODITY *getCurrentCurrency() const;
  BE_COMMODITY *getFirstSelectedCurrency() const;
  // Appends the commodities of all selected items as pointers (the tree keeps them).
  void getSelectedCurrencies(BE_COMMODITY_LIST2 *list) const;
  // Item state only: no repaint, no message.
  void selectCurrency(int id, FXbool on);
  void makeCurrencyVisible(int id);

  void sortByColumn(FXint col, FXbool up) override;
};
