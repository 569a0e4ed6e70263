#include <dialogs/business/ff_editpayment.h>

#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_commodity_fns.h>
#include <engine/lib/book/be_item.h>
#include <strovia/holders.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/theme.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_logdomain.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editrecord.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_valueedit.h>

namespace {

constexpr FXint kEditPaymentPad = 4;

// A row of the three-column grid: its label, then (after the caller's field) a spring.
void editPaymentGridLabel(FXMatrix *grid, const char *label) {
  new FXLabel(grid, FF_Tr(label), nullptr, LABEL_NORMAL | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}
void editPaymentGridSpring(FXMatrix *grid) {
  new FXFrame(grid, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The amount field's text read as number and currency ("Bad amount" logged when the
// number does not read); a text that names no currency is in the payment's own
// (defaultCommodityId, 0 for none); the currency stays NULL when there is none of the list's.
enum class AmountText { Empty, Bad, Read };
AmountText readAmount(const FF_ValueEdit *field, const BE_COMMODITY_LIST *commodities, uint32_t defaultCommodityId,
                      stv::ValuePtr &value, BE_COMMODITY **commodity) {
  const FXString amount = field->getText().trim();
  if (amount.empty()) return AmountText::Empty;
  STV_VALUE *raw = nullptr;
  if (BE_Utils_AmountFromString(amount.text(), commodities, &raw, commodity) < 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad amount");
    return AmountText::Bad;
  }
  value.reset(raw);
  // Only a text without any currency word takes the payment's: a currency the book lacks
  // stays refused.
  if (*commodity == nullptr && !ffAmountNamesUnit(amount.text()) && defaultCommodityId && commodities)
    *commodity = BE_Commodity_List_GetById(commodities, defaultCommodityId);
  return AmountText::Read;
}

}  // namespace

FXDEFMAP(FF_EditPayment) FF_EditPaymentMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditPayment::ID_AMOUNT, FF_EditPayment::onCmdTextField),
};

FXIMPLEMENT(FF_EditPayment, FF_Dialog, FF_EditPaymentMap, ARRAYNUMBER(FF_EditPaymentMap))

FF_EditPayment::FF_EditPayment(bool outgoing, FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app), outgoing(outgoing) {
  keepSettings("FF_EditPayment");
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *grid = new FXMatrix(frame, 3, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, kEditPaymentPad,
                            kEditPaymentPad, kEditPaymentPad, kEditPaymentPad, kEditPaymentPad, kEditPaymentPad);
  editPaymentGridLabel(grid, FF_N_("Enter Date"));
  dateEdit = new FF_DateEdit(grid, this, ID_DATE, ffDateTemplate(), FXuint(FRAME_SUNKEN) | FRAME_THICK);
  editPaymentGridSpring(grid);
  editPaymentGridLabel(grid, FF_N_("Amount Paid"));
  amountEdit = new FF_ValueEdit(grid, 32, this, ID_AMOUNT, FXuint(FRAME_SUNKEN) | FRAME_THICK);
  editPaymentGridSpring(grid);
  ffOkCancelRow(frame, this);
}

bool FF_EditPayment::editPayment(FF_App *app, FXWindow *owner, const FXString &title, BE_JOB *payment, int direction) {
  FF_EditPayment dialog(direction == FF_PAYMENT_OUTGOING, app, ffDialogOwner(owner), title, DECOR_ALL);
  return ffRunOnRecord(dialog, payment);
}

void FF_EditPayment::readCommodities() {
  commodities.reset(BE_Commodity_List_new());
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (book == nullptr) return;
  if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, commodities.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error reading commodities (%d)", rv);
    BE_Commodity_List_Clear(commodities.get());
  }
}

int FF_EditPayment::toGui(const BE_JOB *payment) {
  readCommodities();
  // An amount typed without a currency is in the payment's (the invoice's), else its line's.
  const BE_ITEM *first = BE_Job_GetItems(payment) ? BE_Item_List_First(BE_Job_GetItems(payment)) : nullptr;
  defaultCommodityId = BE_Job_GetCommodityId(payment) ? BE_Job_GetCommodityId(payment)
                       : first                        ? BE_Item_GetCommodityId(first)
                                                      : 0;
  if (const VELK_DATE *date = BE_Job_GetEnterDate(payment)) dateEdit->setDate(date, false);
  const BE_ITEM_LIST *items = BE_Job_GetItems(payment);
  const BE_ITEM *item = items ? BE_Item_List_First(items) : nullptr;
  if (item == nullptr) return 0;
  const STV_VALUE *price = outgoing ? BE_Item_GetBuyPriceValue(item) : BE_Item_GetSellPriceValue(item);
  if (price == nullptr) return 0;
  amountEdit->setValue(price);
  amountEdit->setText(ffAmountText(price, BE_Item_GetCommodityId(item), commodities.get()));
  amountEdit->selectAll();
  return 0;
}

int FF_EditPayment::checkInput(bool quiet) {
  VELK_DATE *rawDate = nullptr;
  if (!dateEdit->getDate(&rawDate))
    return FF_RefuseInput(quiet, this, dateEdit, FF_N_("Invalid Entry Date"), VELK_ERROR_INVALID);  // "Bad date" logged
  velk::DatePtr date(rawDate);
  stv::ValuePtr value;
  BE_COMMODITY *commodity = nullptr;
  switch (readAmount(amountEdit, commodities.get(), defaultCommodityId, value, &commodity)) {
  case AmountText::Empty: return VELK_ERROR_INVALID;
  case AmountText::Bad: return FF_RefuseInput(quiet, this, amountEdit, FF_N_("Invalid amount."), VELK_ERROR_INVALID);
  case AmountText::Read: break;
  }
  if (commodity == nullptr) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bad amount");
    return FF_RefuseInput(quiet, this, amountEdit, FF_N_("Missing currency in amount."), VELK_ERROR_INVALID);
  }
  const FXString notWhole = ffNotInSmallestUnit(value.get(), commodity);
  if (!notWhole.empty()) return FF_RefuseInput(quiet, this, amountEdit, notWhole.text(), VELK_ERROR_INVALID);
  return 0;
}

int FF_EditPayment::fromGui(BE_JOB *payment) {
  VELK_DATE *rawDate = nullptr;
  if (!dateEdit->getDate(&rawDate)) return VELK_ERROR_INVALID;  // "Bad date" logged
  velk::DatePtr date(rawDate);
  BE_Job_SetEnterDate(payment, date.get());
  stv::ValuePtr value;
  BE_COMMODITY *commodity = nullptr;
  if (readAmount(amountEdit, commodities.get(), defaultCommodityId, value, &commodity) != AmountText::Read)
    return VELK_ERROR_INVALID;
  BE_ITEM *item = BE_Item_new();
  BE_Item_SetJobId(item, BE_Job_GetId(payment));
  if (outgoing)
    BE_Item_SetBuyPriceValue(item, value.get());
  else
    BE_Item_SetSellPriceValue(item, value.get());
  if (commodity) BE_Item_SetCommodityId(item, BE_Commodity_GetId(commodity));
  BE_ITEM_LIST *items = BE_Item_List_new();
  BE_Item_List_Add(item, items);
  BE_Job_SetItems(payment, items);
  return 0;
}

long FF_EditPayment::onCmdTextField(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "CMD TextField");
  return 1;
}
