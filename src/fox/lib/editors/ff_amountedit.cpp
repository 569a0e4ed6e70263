/*
 * Edits an amount as text beside a choice of the open book's commodities. The amount lives in the
 * text field and is parsed anew on each getValue. The commodity records are owned by the
 * commodities list, and the combo entries hold bare pointers to them as item data, so list and
 * combo have to be emptied and filled together. reloadList does this and carries the selection
 * across by id, since the old records do not survive. Enter in the text field is forwarded to the
 * widget's own target.
 */
#include <editors/ff_amountedit.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <strovia/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_logdomain.h>
#include <editors/ff_valueedit.h>

// ID_TEXT starts where the toolkit's frame ids end, so a toolkit with a different number of them
// stops the build here instead of silently shifting the ids.
static_assert(FF_AmountEdit::ID_TEXT == 54 && FF_AmountEdit::ID_COMMODITY == 55, "the amount editor's ids are fixed");

namespace {

constexpr FXint kPadding = 2;
constexpr FXint kSpacing = 4;
constexpr FXint kVisibleEntries = 10;  // the drop-down shows up to ten commodities at a time

// Code, else symbol, else name; NULL when the commodity has none of them.
const char *commodityLabel(const BE_COMMODITY *c) {
  // Empty texts count as missing: with code "" and symbol "$" the label is "$".
  for (const char *text : {BE_Commodity_GetCode(c), BE_Commodity_GetSymbol(c), BE_Commodity_GetName(c)})
    if (text && *text) return text;
  return nullptr;
}

}  // namespace

FXDEFMAP(FF_AmountEdit) FF_AmountEditMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_AmountEdit::ID_TEXT, FF_AmountEdit::onCmdText),
    FXMAPFUNC(SEL_FOCUSIN, 0, FF_AmountEdit::onFocusIn),
};

FXIMPLEMENT(FF_AmountEdit, FXHorizontalFrame, FF_AmountEditMap, ARRAYNUMBER(FF_AmountEditMap))

FF_AmountEdit::FF_AmountEdit(FXComposite *p, FXObject *tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                             FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXHorizontalFrame(p, opts, x, y, w, h, pl, pr, pt, pb, kSpacing, kSpacing) {
  setTarget(tgt);
  setSelector(sel);
  // With TEXTFIELD_ENTER_ONLY the field sends its command on Enter and not when it loses the
  // focus.
  textField =
      new FXTextField(this, 12, this, ID_TEXT, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | TEXTFIELD_ENTER_ONLY, 0, 0,
                      0, 0, kPadding, kPadding, kPadding, kPadding);
  commodityCombo = new ThemeComboBox(this, 3, this, ID_COMMODITY, COMBOBOX_STATIC, 0, 0, 0, 0, kPadding, kPadding,
                                     kPadding, kPadding);
  commodityCombo->setSortFunc(FXList::ascending);
}

void FF_AmountEdit::create() { FXHorizontalFrame::create(); }

void FF_AmountEdit::setBackColor(FXColor clr) {
  FXHorizontalFrame::setBackColor(clr);
  // The children paint their own backgrounds, so colouring the frame alone would not reach them.
  textField->setBackColor(clr);
  commodityCombo->setBackColor(clr);
}

void FF_AmountEdit::setValue(const STV_VALUE *v) { textField->setText(ffAmountText(v)); }

FXString FF_AmountEdit::getText() const { return textField->getText(); }

STV_VALUE *FF_AmountEdit::getValue() const {
  stv::ValuePtr value;
  // Ownership passes to the caller on a successful read; for any other result the holder frees
  // what it may contain and the caller gets NULL.
  return ffReadDecimalText(textField->getText(), value) == FF_DecimalText::Read ? value.release() : nullptr;
}

void FF_AmountEdit::reloadList() {
  // The id has to be taken first: it is read through the current entry's pointer, which the next
  // two steps invalidate.
  const uint32_t previous = getCommodityId();
  // The entries go before the records they point to, so the combo never holds pointers to freed
  // commodities.
  commodityCombo->clearItems();
  commodities.reset(BE_Commodity_List_new());

  auto *app = dynamic_cast<FF_App *>(getApp());
  if (BE_BOOK *book = app ? app->getBook() : nullptr) {
    be::CommodityListPtr read(BE_Commodity_List_new());
    // A failed read is logged and the work goes on with whatever the temporary list holds,
    // possibly nothing.
    if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, read.get()); rv < 0)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
    while (BE_COMMODITY *c = BE_Commodity_List_First(read.get())) {
      // Unlinking hands the record over to addCommodity and makes the next one the first, which is
      // what lets the loop end. A record left in this list would also be freed with it.
      BE_Commodity_List_Del(c);
      addCommodity(c);
    }
  }
  commodityCombo->sortItems();
  // Keeps the visible rows between 1 and 10: no entries give 1, three give 3 and 25 give 10.
  commodityCombo->setNumVisible(FXMAX(1, FXMIN(kVisibleEntries, commodityCombo->getNumItems())));
  // The toolkit makes the first entry current; only the remembered commodity is selected.
  commodityCombo->setCurrentItem(-1);
  // An id of 0 means nothing was selected before. If the remembered commodity is gone,
  // setCommodityId finds no match and the selection stays empty.
  if (previous != 0) setCommodityId(previous);
}

void FF_AmountEdit::addCommodity(BE_COMMODITY *commodity) {
  const char *label = commodityLabel(commodity);
  if (label == nullptr) {
    // The record is already out of the list it was read into, so it has to be freed here or it
    // would leak.
    BE_Commodity_free(commodity);
    return;
  }
  // From here on the widget's list owns the record; the combo entry below merely points to it and
  // is valid until the next reloadList.
  BE_Commodity_List_Add(commodity, commodities.get());
  commodityCombo->appendItem(FXString(label), commodity);
}

BE_COMMODITY *FF_AmountEdit::getCommodity() const {
  const FXint current = commodityCombo->getCurrentItem();
  // The toolkit gives -1 when no entry is current, and that must not reach getItemData.
  if (current < 0) return nullptr;
  return static_cast<BE_COMMODITY *>(commodityCombo->getItemData(current));
}

uint32_t FF_AmountEdit::getCommodityId() const {
  const BE_COMMODITY *c = getCommodity();
  return c ? BE_Commodity_GetId(c) : 0;
}

void FF_AmountEdit::setCommodityId(uint32_t id) {
  for (FXint i = 0; i < commodityCombo->getNumItems(); i++) {
    const auto *c = static_cast<const BE_COMMODITY *>(commodityCombo->getItemData(i));
    if (c && BE_Commodity_GetId(c) == id) {
      commodityCombo->setCurrentItem(i, FALSE);
      return;
    }
  }
}

void FF_AmountEdit::selectAll() { textField->selectAll(); }

void FF_AmountEdit::setFont(FXFont *font) {
  textField->setFont(font);
  commodityCombo->setFont(font);
}

void FF_AmountEdit::setTextColor(FXColor clr) {
  textField->setTextColor(clr);
  commodityCombo->setTextColor(clr);
}

void FF_AmountEdit::setSelBackColor(FXColor clr) {
  textField->setSelBackColor(clr);
  commodityCombo->setSelBackColor(clr);
}

void FF_AmountEdit::setSelTextColor(FXColor clr) {
  textField->setSelTextColor(clr);
  commodityCombo->setSelTextColor(clr);
}

long FF_AmountEdit::onCmdText(FXObject *, FXSelector, void *ptr) {
  // The message goes out with this widget as sender and its own selector, so the target sees one
  // editor and not the inner field. Without a target, or if the target declines, 0 reports it as
  // unhandled.
  if (target && target->tryHandle(this, FXSEL(SEL_COMMAND, message), ptr)) return 1;
  return 0;
}

long FF_AmountEdit::onFocusIn(FXObject *sender, FXSelector sel, void *ptr) {
  FXHorizontalFrame::onFocusIn(sender, sel, ptr);
  // The frame itself takes no typing, so the focus is passed on to the amount field.
  textField->setFocus();
  return 1;
}
