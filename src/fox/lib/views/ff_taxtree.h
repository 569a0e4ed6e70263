#pragma once
// The book's taxes in their tax groups, with last and first name, one row per
// tax; each item owns its tax.
#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_tax.h>

#include "views/ff_grouptree.h"

class FF_TaxTreeItem : public FF_GroupTreeItem {
  FXX_DECLARE(FF_TaxTreeItem)
public:
  // Rebuilds the row from the tax's current code and name; the caller then updates the item.
  void updateText();
  FF_GROUPTREE_LABELLED_ITEM(FF_TaxTreeItem, BE_TAX, be::TaxPtr, getTax)
};

class FF_TaxTree : public FF_GroupTree {
  FXX_DECLARE(FF_TaxTree)
public:
  // The columns in header order.
  enum Column { COLUMN_CODE, COLUMN_NAME, COLUMN_COUNT };

  FF_TaxTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
             FXint w = 0, FXint h = 0);

  // Takes t over and appends its item under the group item of its group id (root for 0, and,
  // logged, for a group id without group item); the const form adds a copy.
  void addTax(BE_TAX *t);
  void addTax(const BE_TAX *t);

  // findTaxItemById, findTaxItemByPtr, getCurrentTax, getFirstSelectedTax, selectTax,
  // selectTaxByPtr, makeTaxVisible, getSelectedTaxes (pointers) and getTaxes (list mode, other
  // modes as 2): views/ff_grouptree.h.
  FF_GROUPTREE_ROWS(FF_TaxTreeItem, getTax, BE_TAX, BE_TAX_LIST2, BE_Tax)
  FF_GROUPTREE_LOOKUPS(Tax, TaxItem)
  FF_GROUPTREE_PTR_LOOKUPS(Tax, TaxItem)
  FF_GROUPTREE_SELECTED(Taxes)
  FF_GROUPTREE_ALL_IN_MODE(Taxes, FF_LIST_REFERENCES)

  void sortByColumn(FXint col, FXbool up) override;
};
