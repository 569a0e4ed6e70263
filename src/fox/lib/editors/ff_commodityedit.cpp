#include <editors/ff_commodityedit.h>

#include <engine/lib/book/be_book.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>

#include <app/ff_app.h>
#include <app/ff_logdomain.h>
#include <app/ff_tr.h>
#include <dialogs/ff_selectcurrency.h>

namespace {

// The display path, empty when the commodity has neither code nor name nor id.
FXString displayPath(const BE_COMMODITY *c) {
  velk::BufferPtr buf = velk::newBuffer(64);
  if (BE_Commodity_PathToBuffer(c, buf.get()) < 0) return FXString();
  return FXString(VELK_Buffer_GetStart(buf.get()), VELK_Buffer_GetUsedBytes(buf.get()));
}

}  // namespace

FXIMPLEMENT(FF_CommodityEdit, FF_PickerEdit, nullptr, 0)

FF_CommodityEdit::FF_CommodityEdit(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                   FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FF_PickerEdit(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

FF_CommodityEdit::~FF_CommodityEdit() = default;

void FF_CommodityEdit::reloadList() {
  commodities.reset(BE_Commodity_List_new());
  std::vector<FXString> paths;
  auto *app = dynamic_cast<FF_App *>(getApp());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  int rv = book ? BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get()) : VELK_ERROR_INVALID;
  if (rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "here (%d)", rv);
    BE_Commodity_List_Clear(commodities.get());
  } else {
    for (BE_COMMODITY *c = BE_Commodity_List_First(commodities.get()); c; c = BE_Commodity_List_Next(c))
      paths.push_back(displayPath(c));
  }
  fillList(paths);
}

void FF_CommodityEdit::showCommodity(const BE_COMMODITY *c) {
  if (c) setText(displayPath(c));
}

void FF_CommodityEdit::setCommodityId(uint32_t id) {
  showCommodity(commodities ? BE_Commodity_List_GetById(commodities.get(), id) : nullptr);
}

void FF_CommodityEdit::setCommodityCode(const char *code) {
  showCommodity(commodities && code ? BE_Commodity_List_GetByCode(commodities.get(), code) : nullptr);
}

const BE_COMMODITY *FF_CommodityEdit::resolve() const {
  const FXString text = getText();
  if (text.empty() || !commodities) return nullptr;
  return BE_Commodity_List_GetByPath(commodities.get(), text.text());
}

uint32_t FF_CommodityEdit::getCommodityId() const {
  const BE_COMMODITY *c = resolve();
  return c ? BE_Commodity_GetId(c) : 0;
}

FXString FF_CommodityEdit::getCommodityCode() const {
  const BE_COMMODITY *c = resolve();
  const char *code = c ? BE_Commodity_GetCode(c) : nullptr;
  return code ? FXString(code) : FXString();
}

void FF_CommodityEdit::runSelectDialog() {
  uint32_t id = 0;
  if (!FF_SelectCurrency::selectCurrency(dynamic_cast<FF_App *>(getApp()), this, FF_Tr("Select a Currency"), &id))
    return;
  reloadList();
  const BE_COMMODITY *c = BE_Commodity_List_GetById(commodities.get(), id);
  if (!c) return;
  showCommodity(c);
  notifyCommand();
}
