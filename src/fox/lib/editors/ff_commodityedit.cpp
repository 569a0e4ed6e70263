/*
 * Lets the user name a commodity of the open book by typing or through a selection dialog. The
 * commodities member holds the records, and the methods here work with positions in it:
 * resolveText turns the text into one, showRecord displays one. Positions are valid for the
 * current load only, so they are looked up anew after reloadList.
 */
#include <editors/ff_commodityedit.h>

#include <app/ff_app.h>
#include <app/ff_dialogentries.h>
#include <app/ff_tr.h>

FXIMPLEMENT(FF_CommodityEdit, FF_PickerEdit, nullptr, 0)

FF_CommodityEdit::FF_CommodityEdit(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                                   FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FF_PickerEdit(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

FF_CommodityEdit::~FF_CommodityEdit() = default;

void FF_CommodityEdit::reloadList() {
  fillList(commodities.reload(ffPickerBook(getApp()), BE_BOOK_TABLE_TYPE_COMMODITY));
}

void FF_CommodityEdit::setCommodityId(uint32_t id) { showRecord(commodities.indexOfId(id)); }

void FF_CommodityEdit::setCommodityCode(const char *code) {
  // The records can be absent before the first load, and then there is nothing to search.
  if (code && commodities.records())
    showRecord(commodities.indexOf(BE_Commodity_List_GetByCode(commodities.records(), code)));
}

uint32_t FF_CommodityEdit::getCommodityId() const { return commodities.idAt(resolveText()); }

FXString FF_CommodityEdit::getCommodityCode() const {
  const BE_COMMODITY *c = commodities.at(resolveText());
  const char *code = c ? BE_Commodity_GetCode(c) : nullptr;
  return code ? FXString(code) : FXString();
}

void FF_CommodityEdit::runSelectDialog() {
  uint32_t id = 0;
  if (!ffDialogs().selectCurrency(dynamic_cast<FF_App *>(getApp()), this, FF_Tr("Select a Currency"), &id)) return;
  // Reloading comes before the lookup, so the chosen id is sought in the book's present
  // commodities. If it is not there, text and target are left alone; a cancelled dialog returns
  // earlier, without a reload.
  reloadList();
  const FXint index = commodities.indexOfId(id);
  if (index < 0) return;
  showRecord(index);
  notifyCommand();
}
