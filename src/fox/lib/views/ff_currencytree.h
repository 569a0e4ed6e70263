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
  // Sets the row from the currency's code, name, symbol and smallest unit.
  void updateText();
  FF_GROUPTREE_LABELLED_ITEM(FF_CurrencyTreeItem, BE_COMMODITY, be::CommodityPtr, getCommodity)
};

class FF_CurrencyTree : public FF_GroupTree {
  FXX_DECLARE(FF_CurrencyTree)
public:
  // The columns in header order.
  enum Column { COLUMN_CODE, COLUMN_NAME, COLUMN_SYMBOL, COLUMN_FRACTION, COLUMN_COUNT };

  FF_CurrencyTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0,
                  FXint y = 0, FXint w = 0, FXint h = 0);

  // Takes c over and appends its item under the group item groupId (root for 0 or a
  // missing group, the latter logged).
  void addCurrency(BE_COMMODITY *c, int groupId);

  // findCurrencyItemById, getCurrentCurrency, getFirstSelectedCurrency, selectCurrency,
  // makeCurrencyVisible and getSelectedCurrencies (pointers): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_CurrencyTreeItem, getCommodity, BE_COMMODITY, BE_COMMODITY_LIST2, BE_Commodity)
  FF_GROUPTREE_LOOKUPS(Currency, CurrencyItem)
  FF_GROUPTREE_SELECTED(Currencies)

  void sortByColumn(FXint col, FXbool up) override;
};
