/*
 * Builds the form for one item and moves its data between widgets and record. toGui reloads the
 * pickers, reads the book's currencies and fills the fields. readInput does the reverse into an
 * Input and stops at the first field it refuses; checkInput and fromGui both go through it, so the
 * record is written by the same rules the user was checked against. The currency list and
 * itemCommodityId left by toGui are what readInput resolves price texts with, so toGui has to run
 * first.
 */
#include <dialogs/business/ff_edititem.h>

#include <fxkeys.h>

#include <engine/be_utils.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_item.h>
#include <strovia/holders.h>
#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/logger.h>

#include <app/ff_amounttext.h>
#include <app/ff_app.h>
#include <app/ff_dialog.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_errorbox.h>
#include <app/ff_itemquantity.h>
#include <app/ff_tr.h>
#include <dialogs/ff_editrecord.h>
#include <editors/ff_accountedit.h>
#include <editors/ff_memotext.h>
#include <editors/ff_taxedit.h>
#include <editors/ff_valueedit.h>

// The id is counted from FF_Dialog::ID_LAST, so an id added to the base dialog shifts it and stops
// the build here.
static_assert(FF_EditItem::ID_TEXTFIELD == 63, "id of the item dialog's text fields");

// FOX delivers key events with id 0, so the second entry sees the keys that reach the dialog
// before they are passed down to the focused child.
FXDEFMAP(FF_EditItem) FF_EditItemMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditItem::ID_TEXTFIELD, FF_EditItem::onCmdTextField),
    FXMAPFUNC(SEL_KEYPRESS, 0, FF_EditItem::onKeyPress),
};
FXIMPLEMENT(FF_EditItem, FF_Dialog, FF_EditItemMap, ARRAYNUMBER(FF_EditItemMap))

namespace {

constexpr FXint kExtraHeight = 100;

// One price as the check reads it: no value for an empty field.
struct Price {
  stv::ValuePtr value;
  // Stays 0 while value is empty; a price that passed the check carries the id of its currency.
  uint32_t commodityId = 0;
};

// The 2 counts columns, and children fill the grid row by row as they are created. The row helpers
// below therefore create the label first and its field directly after it; a widget in between
// would shift every later cell.
FXMatrix *twoColumns(FXComposite *parent) {
  return new FXMatrix(parent, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
}

FXTextField *textRow(FXMatrix *m, const char *label, FXObject *target, FXSelector id) {
  new FXLabel(m, FF_Tr(label));
  // TEXTFIELD_ENTER_ONLY sends the command on Enter alone, not when the field loses the focus. The
  // first flag is cast so that constants of different enums combine as plain FXuint.
  return new FXTextField(m, 32, target, id,
                         FXuint(TEXTFIELD_ENTER_ONLY) | FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_COLUMN);
}

FF_ValueEdit *valueRow(FXMatrix *m, const char *label) {
  new FXLabel(m, FF_Tr(label));
  // No target: the edit reports to nobody, and its text is looked at when readInput runs.
  return new FF_ValueEdit(m, 16, nullptr, 0, FXuint(TEXTFIELD_NORMAL) | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

FF_TaxEdit *taxRow(FXMatrix *m) {
  new FXLabel(m, FF_Tr("FF_EditItem|Tax"));
  return new FF_TaxEdit(m, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
}

FF_AccountEdit *accountRow(FXMatrix *m, const char *label, const char *tip) {
  new FXLabel(m, FF_Tr(label));
  auto *edit = new FF_AccountEdit(m, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  edit->setTipText(FF_Tr(tip));
  return edit;
}

FXMatrix *sideGroup(FXComposite *parent, const char *title) {
  auto *group = new FXGroupBox(parent, FF_Tr(title), FXuint(GROUPBOX_TITLE_LEFT) | FRAME_LINE | LAYOUT_FILL_X);
  return twoColumns(group);
}

}  // namespace

// Filled field by field, so after a refusal it is only partly set and must not be used. An id of 0
// stands for an empty picker. Code, name and memo are not held here; fromGui reads them from their
// widgets.
struct FF_EditItem::Input {
  stv::ValuePtr quantity;
  int units = 0;
  uint32_t costOfSalesAccountId = 0;
  uint32_t buyTaxId = 0;
  uint32_t buyAccountId = 0;
  Price buy;
  uint32_t sellTaxId = 0;
  uint32_t sellAccountId = 0;
  Price sell;
};

// The widgets belong to their FOX parents, which delete them; the members are only pointers into
// that tree. The order of creation is the order on screen and of the Tab key.
FF_EditItem::FF_EditItem(FF_App *app, FXWindow *owner, const FXString &title)
    : FF_Dialog(owner, title, DECOR_ALL), app(app) {
  keepSettings("FF_EditItem", FF_FallbackSize(kExtraHeight));
  FXVerticalFrame *frame = ffDialogFrame(this);
  FXMatrix *top = twoColumns(frame);
  codeField = textRow(top, FF_N_("FF_EditItem|Code"), this, ID_TEXTFIELD);
  codeField->setTipText(FF_Tr("Test-Tooltip"));
  nameField = textRow(top, FF_N_("FF_EditItem|Name"), this, ID_TEXTFIELD);
  amountField = valueRow(top, FF_N_("FF_EditItem|Amount"));

  FXMatrix *buy = sideGroup(frame, FF_N_("FF_EditItem|Buy"));
  buyTax = taxRow(buy);
  buyPrice = valueRow(buy, FF_N_("FF_EditItem|Price"));
  buyAccount =
      accountRow(buy, FF_N_("FF_EditItem|Account"), FF_N_("Choose or create an asset account for wares bought"));

  FXMatrix *sell = sideGroup(frame, FF_N_("FF_EditItem|Sell"));
  sellTax = taxRow(sell);
  sellPrice = valueRow(sell, FF_N_("FF_EditItem|Price"));
  sellAccount =
      accountRow(sell, FF_N_("FF_EditItem|Account"), FF_N_("Choose or create an income account for wares sold"));
  // Shown last in the sell group, yet checked before the buy side: with several bad pickers the
  // user is sent here first.
  costOfSalesAccount = accountRow(sell, FF_N_("FF_EditItem|Cost of Sales Account"),
                                  FF_N_("Choose or create an expense account for costs of wares bought"));

  auto *memoGroup =
      new FXGroupBox(frame, FF_Tr("Memo"), FXuint(GROUPBOX_TITLE_LEFT) | FRAME_LINE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
  memo = new FXText(memoGroup, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 3, 3, 2, 2);
  ffOkCancelRow(frame, this);
}

long FF_EditItem::onCmdTextField(FXObject *, FXSelector, void *) {
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "CMD TextField");
  return 1;
}

// Enter from the main keys or the keypad is handed straight to the focused code or name field. The
// field's own result is ignored and 1 returned, so that the base dialog does not act on the key
// even if the field did not want it. A null event counts as any other key.
long FF_EditItem::onKeyPress(FXObject *sender, FXSelector sel, void *ptr) {
  const auto *event = static_cast<const FXEvent *>(ptr);
  const bool enter = event && (event->code == KEY_Return || event->code == KEY_KP_Enter);
  for (FXTextField *field : {codeField, nameField}) {
    if (!enter || !field->hasFocus()) continue;
    field->handle(sender, sel, ptr);
    return 1;
  }
  return FF_Dialog::onKeyPress(sender, sel, ptr);
}

// Reads into a fresh list and swaps it in only on success, so after a failure the member still
// holds the list it had, at first the empty one. The failure is only logged and toGui goes on.
void FF_EditItem::readBookData() {
  BE_BOOK *book = app ? app->getBook() : nullptr;
  if (!book) return;
  be::CommodityListPtr list(BE_Commodity_List_new());
  if (int rv = BE_Book_ReadCommodityList(book, BE_BOOK_TABLE_TYPE_COMMODITY, list.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the currencies (%d)", rv);
    return;
  }
  commodities = std::move(list);
}

int FF_EditItem::toGui(const BE_ITEM *item) {
  if (!app || !app->getBook()) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "No book");
    return VELK_ERROR_INTERNAL;
  }
  for (FF_AccountEdit *account : {costOfSalesAccount, buyAccount, sellAccount}) account->reloadList();
  buyTax->reloadList();
  sellTax->reloadList();
  // Has to come before the prices are shown, which need the list to name their currency.
  readBookData();
  if (const char *code = BE_Item_GetCode(item); code && *code) codeField->setText(code);
  if (const char *name = BE_Item_GetName(item); name && *name) nameField->setText(name);
  if (const STV_VALUE *quantity = BE_Item_GetValue(item)) {
    amountField->setText(ffFullAmountText(quantity, BE_Utils_ItemUnitsToString(BE_Item_GetUnits(item))));
    amountField->selectAll();
  }
  costOfSalesAccount->setAccountId(BE_Item_GetCostOfSalesAccountId(item));
  const uint32_t commodityId = BE_Item_GetCommodityId(item);
  // Kept because checkInput gets no item: readInput could not otherwise tell which currency a bare
  // number is in.
  itemCommodityId = commodityId;
  const struct Side {
    FF_TaxEdit *tax;
    FF_AccountEdit *account;
    FF_ValueEdit *price;
    uint32_t taxId, accountId;
    const STV_VALUE *value;
  } sides[] = {
      {buyTax, buyAccount, buyPrice, BE_Item_GetBuyTaxId(item), BE_Item_GetBuyAccountId(item),
       BE_Item_GetBuyPriceValue(item)},
      {sellTax, sellAccount, sellPrice, BE_Item_GetSellTaxId(item), BE_Item_GetSellAccountId(item),
       BE_Item_GetSellPriceValue(item)},
  };
  // Both sides go through the same steps, so a change to how a tax, account or price is shown
  // applies to buy and sell alike.
  for (const Side &side : sides) {
    side.tax->setTaxId(side.taxId);
    side.account->setAccountId(side.accountId);
    // A zero price without currency is what a new item holds: shown empty, not as an
    // amount the check would refuse for its missing currency.
    if (side.value && (commodityId != 0 || !STV_Value_IsZero(side.value))) {
      // With a currency set, a price of 0 is shown as well. Without one, a 0 stays hidden but a 5
      // is shown, and the user has to add a currency to it before the check lets it pass.
      side.price->setText(ffFullAmountText(side.value, commodityId, commodities.get()));
      side.price->selectAll();
    }
  }
  ffShowMemo(memo, BE_Item_GetMemo(item));
  return 0;
}

// Reports one problem at a time, in the order the fields are read here. The name is not checked,
// as an item may go without one.
int FF_EditItem::readInput(bool quiet, Input &in) {
  if (ffSimplifiedText(codeField).empty()) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Empty name");
    return FF_RefuseInput(quiet, this, codeField, "Missing Code", VELK_ERROR_INVALID);
  }
  // The reader delivers quantity and unit together and, when it fails, also the message to show.
  if (const char *problem = nullptr;
      ffReadItemQuantity(ffSimplifiedText(amountField), in.quantity, in.units, &problem) < 0)
    return FF_RefuseInput(quiet, this, amountField, problem, VELK_ERROR_INVALID);
  // An account or tax picker passes when empty; a text must name a record.
  auto account = [&](FF_AccountEdit *edit, uint32_t &id) {
    // Id 0 alone is no error. An edit with only blanks gives 0 and passes, as simplify strips
    // them; a text such as "Foo" that still gives 0 matched no record and fails.
    id = edit->getAccountId();
    return id != 0 || edit->getText().simplify().empty();
  };
  auto tax = [&](FF_TaxEdit *edit, uint32_t &id) {
    id = edit->getTaxId();
    return id != 0 || edit->getText().simplify().empty();
  };
  // A price passes when empty; a text must be a value with a currency of the book. The
  // texts name the field refused.
  struct PriceTexts {
    const char *invalid;
    const char *noCurrency;
  };
  constexpr PriceTexts kBuyTexts = {FF_N_("Invalid buy price."), FF_N_("Currency missing in the buy price.")};
  constexpr PriceTexts kSellTexts = {FF_N_("Invalid sell price."), FF_N_("Currency missing in the sell price.")};
  auto price = [&](FF_ValueEdit *edit, Price &p, const PriceTexts &texts) -> int {
    const FXString text = ffSimplifiedText(edit);
    // Leaves p without a value, which fromGui writes as no price.
    if (text.empty()) return 0;
    STV_VALUE *value = nullptr;
    BE_COMMODITY *commodity = nullptr;
    if (BE_Utils_AmountFromString(text.text(), commodities.get(), &value, &commodity) < 0) {
      // Both decimal marks are refused with the reason every amount field gives for them.
      // (the price's currency beside the number is no concern of the comma rule)
      FXString unused;
      const bool bothMarks = !ffApplyCommaRule(text, unused);
      return FF_RefuseInput(quiet, this, edit, bothMarks ? kFF_BothMarksMessage : texts.invalid, VELK_ERROR_INVALID);
    }
    // Owned from here on, so the refusal below releases it too.
    p.value.reset(value);
    // A price without any currency word is in the item's currency, where it has one.
    if (!commodity && !ffAmountNamesUnit(text.text()) && itemCommodityId)
      commodity = BE_Commodity_List_GetById(commodities.get(), itemCommodityId);
    // With an item in EUR, "12" has become 12 EUR by now. A number followed by an unknown word is
    // not given the item's currency, since ffAmountNamesUnit sees the word, and is refused here.
    if (!commodity) return FF_RefuseInput(quiet, this, edit, texts.noCurrency, VELK_ERROR_INVALID);
    p.commodityId = BE_Commodity_GetId(commodity);
    return 0;
  };
  if (!account(costOfSalesAccount, in.costOfSalesAccountId))
    return FF_RefuseInput(quiet, this, costOfSalesAccount, "Invalid inventory account.", VELK_ERROR_INVALID);
  if (!tax(buyTax, in.buyTaxId)) return FF_RefuseInput(quiet, this, buyTax, "Invalid buy tax", VELK_ERROR_INVALID);
  if (!account(buyAccount, in.buyAccountId))
    return FF_RefuseInput(quiet, this, buyAccount, "Invalid buy account.", VELK_ERROR_INVALID);
  if (int rv = price(buyPrice, in.buy, kBuyTexts); rv < 0) return rv;
  if (!tax(sellTax, in.sellTaxId)) return FF_RefuseInput(quiet, this, sellTax, "Invalid sell tax", VELK_ERROR_INVALID);
  if (!account(sellAccount, in.sellAccountId))
    return FF_RefuseInput(quiet, this, sellAccount, "Invalid sell account.", VELK_ERROR_INVALID);
  if (int rv = price(sellPrice, in.sell, kSellTexts); rv < 0) return rv;
  // The item has one currency for both prices.
  if (in.buy.value && in.sell.value && in.buy.commodityId != in.sell.commodityId)
    return FF_RefuseInput(quiet, this, sellPrice, "Buy and sell price must be in the same currency.",
                          VELK_ERROR_INVALID);
  return 0;
}

int FF_EditItem::checkInput(bool quiet) {
  // The parsed values are dropped. fromGui parses the fields again, so there is no stored result
  // that could go stale between check and write.
  Input in;
  return readInput(quiet, in);
}

int FF_EditItem::fromGui(BE_ITEM *item) {
  Input in;
  // Returns before the first setter, which is what keeps the item unchanged on an error.
  if (int rv = readInput(true, in); rv != 0) return rv;
  BE_Item_SetCode(item, ffSimplifiedText(codeField).text());
  const FXString name = ffSimplifiedText(nameField);
  BE_Item_SetName(item, name.empty() ? nullptr : name.text());
  BE_Item_SetValue(item, in.quantity.get());
  BE_Item_SetUnits(item, in.units);
  BE_Item_SetCostOfSalesAccountId(item, in.costOfSalesAccountId);
  BE_Item_SetBuyTaxId(item, in.buyTaxId);
  BE_Item_SetBuyAccountId(item, in.buyAccountId);
  BE_Item_SetBuyPriceValue(item, in.buy.value.get());
  BE_Item_SetSellTaxId(item, in.sellTaxId);
  BE_Item_SetSellAccountId(item, in.sellAccountId);
  BE_Item_SetSellPriceValue(item, in.sell.value.get());
  // With both prices set their currencies are equal by now, so the choice matters only when one is
  // missing: a buy price alone gives its own currency. With neither, the item keeps the currency
  // it had.
  if (in.buy.value || in.sell.value)
    BE_Item_SetCommodityId(item, in.sell.value ? in.sell.commodityId : in.buy.commodityId);
  // The memo keeps its line breaks; an untouched memo is written back as it was.
  const FXString text = ffMemoFromField(memo, BE_Item_GetMemo(item));
  // Must stay after ffMemoFromField, which needs the memo still stored in the item to recognise an
  // untouched field.
  BE_Item_SetMemo(item, text.empty() ? nullptr : text.text());
  return 0;
}

// The record is tested first, so without an item no dialog is built. The table type is ignored, as
// items and templates are edited alike.
bool FF_EditItem::editItem(FF_App *app, FXWindow *owner, const FXString &title, int, BE_ITEM *item) {
  return ffRecordGiven(item, "No item") && ffEditRecord<FF_EditItem>(app, owner, title, item);
}
