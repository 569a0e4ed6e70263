#pragma once
// The book's currencies (the frame of views/ff_objectview.h without group buttons; the
// buttons are always enabled). The view writes the book itself: it adds, writes and deletes
// currencies, shows a failed store, signals the commodity table and reloads; it sends
// nothing to its target. A currency that records refer to is not deleted.
#include <velkano/dbnode.h>
#include <widgora/foxclass.h>

#include "views/ff_currencytree.h"
#include "views/ff_objectview.h"

class FF_CurrencyView : public FF_ObjectView {
  FXX_DECLARE(FF_CurrencyView)
public:
  FF_CurrencyView(FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  // Column widths and sort arrow as every view, then the currencies loaded.
  void readConfig(VELK_DB_NODE *db);
  // Reads the currencies again, sorted by the column with the arrow (else in book order);
  // without an open book, or when the read fails (logged), the tree stays empty.
  void reloadCurrencies();
  FF_CurrencyTree *getCurrencyTree() const;

  FF_OBJECTVIEW_HANDLERS(onCmdAddCurrency, onCmdEditCurrency, onCmdDeleteCurrency)

private:
  // After a store: the failure shown, or the table signalled; then the reload.
  void afterStore(int rv, const char *step);
};
