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
  // Takes t over.
  FF_TaxTreeItem(BE_TAX *t, FXIcon *openIcon, FXIcon *closedIcon, void *data);
  ~FF_TaxTreeItem() override;

  // Rebuilds the row from the tax's current code and name; the caller then updates the item.
  void updateText();
  BE_TAX *getTax() const { return tax.get(); }

private:
  be::TaxPtr tax;
};

class FF_TaxTree : public FF_GroupTree {
  FXX_DECLARE(FF_TaxTree)
public:
  // The columns in header order.
  enum Column { COLUMN_CODE, COLUMN_NAME, COLUMN_COUNT };

  FF_TaxTree(FXComposite *p, FXObject *tgt = nullptr, FXSelector sel = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
             FXint w = 0, FXint h = 0);
  ~FF_TaxTree() override;

  void create() override;

  // Takes t over and appends its item under the group item of its group id (root for 0, and,
  // logged, for a group id without group item); the const form adds a copy.
  void addTax(BE_TAX *t);
  void addTax(const BE_TAX *t);

  FF_TaxTreeItem *findTaxItemById(int id) const;
  FF_TaxTreeItem *findTaxItemByPtr(const BE_TAX *t) const;
  BE_TAX *getCurrentTax() const;
  BE_TAX *getFirstSelectedTax() const;
  // Appends the taxes of all selected items as pointers (the tree keeps them).
  void getSelectedTaxes(BE_TAX_LIST2 *list) const;
  // Appends the taxes of all items in list mode (FF_ListMode); other modes act as 2.
  void getTaxes(BE_TAX_LIST2 *list, int mode) const;
  // Item state only: no repaint, no message.
  void selectTax(int id, FXbool on);
  void selectTaxByPtr(const BE_TAX *t, FXbool on);
  void makeTaxVisible(int id);

  void sortByColumn(FXint col, FXbool up) override;
};
