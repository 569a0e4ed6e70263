#include "views/ff_currencyview.h"

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_currencies.h>
#include <engine/lib/book/be_book_families.h>
#include <engine/lib/book/be_book_tabletypes.h>
#include <engine/lib/book/be_commodity.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_currencyrules.h>
#include <app/ff_dialogconfig.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include "views/ff_editstore.h"
#include "views/ff_objectviewops.h"

namespace {

constexpr FF_ObjectViewKind kCurrencyKind = {
    .addObjectText = FF_N_("Add Currency"),
    .editObjectText = FF_N_("Edit Currency"),
    .deleteObjectText = FF_N_("Delete Currency"),
    .modifiedLog = "Modified currency",
    .notes = 0,
    .ownDelete = true,
};

}  // namespace

FXDEFMAP(FF_CurrencyView) FF_CurrencyViewMap[] = {
    FF_OBJECTVIEW_OBJECT_ENTRIES(FF_CurrencyView, onCmdAddCurrency, onCmdEditCurrency, onCmdDeleteCurrency),
};

FXIMPLEMENT(FF_CurrencyView, FXHorizontalFrame, FF_CurrencyViewMap, ARRAYNUMBER(FF_CurrencyViewMap))

FF_CurrencyView::FF_CurrencyView(FXComposite *p, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FF_ObjectView(kCurrencyKind, ffMakeTree<FF_CurrencyTree>, p, opts, x, y, w, h, LAYOUT_FILL_X | LAYOUT_FILL_Y) {}

FF_CurrencyTree *FF_CurrencyView::getCurrencyTree() const { return static_cast<FF_CurrencyTree *>(tree); }

void FF_CurrencyView::readConfig(VELK_DB_NODE *db) {
  FF_ObjectView::readConfig(db);
  reloadCurrencies();
}

void FF_CurrencyView::reloadCurrencies() {
  tree->clearItems(FALSE);
  FF_App *app = appWithBook();
  if (!app) return;
  be::CommodityListPtr list(BE_Commodity_List_new());
  if (int rv = BE_Book_ReadCommodityList(app->getBook(), BE_BOOK_TABLE_TYPE_COMMODITY, list.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
    return;
  }
  while (BE_COMMODITY *c = BE_Commodity_List_First(list.get())) {
    BE_Commodity_List_Del(c);
    getCurrencyTree()->addCurrency(c, 0);
  }
  FXint column = 0;
  bool up = true;
  if (ffSortArrow(tree, column, up)) tree->sortByColumn(column, up);
}

void FF_CurrencyView::afterStore(int rv, const char *step) {
  afterOwnStore(rv, step, BE_BOOK_TABLE_TYPE_COMMODITY);
  reloadCurrencies();
}

long FF_CurrencyView::onCmdAddCurrency(FXObject *, FXSelector, void *) {
  FF_App *app = appWithBook();
  if (!app) return 1;
  be::CommodityPtr c(BE_Commodity_new());
  stv::ValuePtr unit(STV_Value_fromDouble(0.01));  // exactly 1/100
  BE_Commodity_SetSmallestUnit(c.get(), unit.get());
  BE_Commodity_SetNameSpace(c.get(), "iso4217code");
  // A refused add offers the dialog again with what was typed.
  const long answer = whileEditing([&] {
    return ffAddUntilStored(
        app, this, FF_N_("Unable to add commodity (%d)"),
        [&] { return ffDialogs().editCurrency(app, this, FF_Tr(kind->addDialogTitle()), c.get()); },
        [&] { return BE_Book_StoreCurrency(app->getBook(), c.get(), nullptr, 1); });
  });
  if (answer == FF_VIEW_STORE_KEEP_INPUT) return 1;
  if (answer == FF_VIEW_STORED) signalTables({BE_BOOK_TABLE_TYPE_COMMODITY});
  reloadCurrencies();
  return 1;
}

long FF_CurrencyView::onCmdEditCurrency(FXObject *, FXSelector, void *) {
  FF_App *app = appWithBook();
  BE_COMMODITY *c = getCurrencyTree()->getCurrentCurrency();
  if (!app || !c) return 1;
  // The view's own reference: the currency outlives a reload of the tree during the dialog.
  BE_Commodity_Attach(c);
  be::CommodityPtr kept(c);
  // Stored against the version shown: a currency another program changed meanwhile is
  // refused in words and the input offered again.
  be::CommodityPtr base(BE_Commodity_dup(c));
  const long answer = whileEditing([&] {
    return ffEditAndStore(
        app, this, FF_N_("Unable to write commodity (%d)"),
        [&] { return ffDialogs().editCurrency(app, this, FF_Tr(kind->editDialogTitle()), c); },
        [&] { return BE_Book_StoreCurrency(app->getBook(), c, base.get(), 1); });
  });
  if (answer == FF_VIEW_STORED) signalTables({BE_BOOK_TABLE_TYPE_COMMODITY});
  // Also after a cancel: a refused pass left what was typed in the shown record.
  reloadCurrencies();
  return 1;
}

long FF_CurrencyView::onCmdDeleteCurrency(FXObject *, FXSelector, void *) {
  FF_App *app = appWithBook();
  BE_COMMODITY *c = getCurrencyTree()->getCurrentCurrency();
  if (!app || !c) return 1;
  BE_Commodity_Attach(c);
  be::CommodityPtr kept(c);
  if (!askDelete(FF_N_("Delete Currency"), FF_N_("Are you sure you want to delete the selected currency?"))) return 1;
  if (!ffMayDeleteCurrency(app, this, BE_Commodity_GetId(c))) return 1;
  // Only as the user saw it: one another program changed or deleted meanwhile is refused, and
  // so is one a record came to name meanwhile (the engine checks inside the delete's edit).
  const int rv = BE_Book_StoreCurrency(app->getBook(), nullptr, c, 1);
  if (rv == VELK_ERROR_FOUND && !ffMayDeleteCurrency(app, this, BE_Commodity_GetId(c))) {
    reloadCurrencies();
    return 1;
  }
  afterStore(rv, FF_N_("Unable to delete commodity (%d)"));
  return 1;
}
