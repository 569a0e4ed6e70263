#include <dialogs/ff_selectcurrency.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <dialogs/ff_dialogshape.h>
#include <views/ff_currencytree.h>

namespace {
constexpr const char *kLogDomain = "brindor";
}

FXDEFMAP(FF_SelectCurrency) FF_SelectCurrencyMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_SelectCurrency::ID_ACCEPT, FF_SelectCurrency::onCmdAccept),
    FXMAPFUNC(SEL_COMMAND, FF_SelectCurrency::ID_CANCEL, FF_SelectCurrency::onCmdCancel),
};
FXIMPLEMENT(FF_SelectCurrency, FXDialogBox, FF_SelectCurrencyMap, ARRAYNUMBER(FF_SelectCurrencyMap))

FF_SelectCurrency::FF_SelectCurrency(FF_App *app, FXWindow *owner, const FXString &title, uint32_t currentId,
                                     FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt,
                                     FXint pb, FXint hs, FXint vs)
    : FXDialogBox(owner, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), app(app), currentId(currentId) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *label = new FOX16_HtmlLabel(frame, FF_Tr("Please select the currency from the list below"), nullptr, 0,
                                    LAYOUT_FILL_X);
  label->setWidthHint(150);
  tree = new FF_CurrencyTree(frame, this, ID_TREE,
                             FOLDINGLIST_SINGLESELECT | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  ffOkCancelRow(frame, this);
}

FF_SelectCurrency::~FF_SelectCurrency() = default;

int FF_SelectCurrency::toGui(uint32_t id) {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book) {
    be::CommodityListPtr list(BE_Commodity_List_new());
    if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, list.get()); rv < 0) {
      VELK_LOG_ERROR(kLogDomain, "here (%d)", rv);
    } else {
      while (BE_COMMODITY *c = BE_Commodity_List_First(list.get())) {
        BE_Commodity_List_Del(c);
        tree->addCurrency(c, 0);
      }
    }
  }
  tree->deselectAll();
  tree->selectCurrency(static_cast<int>(id), TRUE);
  tree->makeCurrencyVisible(static_cast<int>(id));
  return 0;
}

int FF_SelectCurrency::checkInput(bool) { return tree->getFirstSelectedCurrency() ? 0 : -1; }

int FF_SelectCurrency::fromGui(uint32_t *commodityId) {
  BE_COMMODITY *c = tree->getFirstSelectedCurrency();
  if (!c) return -1;
  *commodityId = BE_Commodity_GetId(c);
  return 0;
}

long FF_SelectCurrency::onCmdAccept(FXObject *, FXSelector, void *) {
  VELK_LOG_ERROR(kLogDomain, "Accept");
  getApp()->stopModal(this, 1);
  hide();
  return 1;
}

long FF_SelectCurrency::onCmdCancel(FXObject *, FXSelector, void *) {
  VELK_LOG_ERROR(kLogDomain, "Cancel");
  getApp()->stopModal(this, 0);
  hide();
  return 1;
}

bool FF_SelectCurrency::selectCurrency(FF_App *app, FXWindow *owner, const FXString &title, uint32_t *commodityId) {
  FF_SelectCurrency dialog(app, owner ? owner : app->getRootWindow(), title, *commodityId);
  dialog.resize(440, 400);
  dialog.create();
  if (dialog.toGui(*commodityId) != 0) return false;
  dialog.show(PLACEMENT_VISIBLE);
  dialog.layout();
  dialog.resize(dialog.getWidth(), dialog.getDefaultHeight() + 100);
  for (;;) {
    const FXuint result = dialog.execute(PLACEMENT_VISIBLE);
    VELK_LOG_ERROR(kLogDomain, "Result: %d", (int)result);
    if (result == 0) return false;
    if (dialog.checkInput(false) == 0 && dialog.fromGui(commodityId) == 0) return true;
  }
}
