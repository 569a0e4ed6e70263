/*
 * Edits a trade by choosing its share and depot from the open book's lists and setting its date.
 * editTrade fills the list boxes through reloadLists before toGui selects the trade's records in
 * them, and fromGui reads the selection and the date back. The list entries point into the record
 * lists kept in shares and depots, so those lists must live as long as the entries. Selections are
 * carried by record id, since the pointers change with every reload.
 */
#include <app/ff_text.h>
#include <dialogs/trade/ff_edittrade.h>

#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_book_families.h>
#include <velkano/date.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/theme.h>

#include <app/ff_app.h>
#include <app/ff_datetext.h>
#include <app/ff_dialogentries.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/vehicles/ff_fieldgrid.h>
#include <editors/ff_amountedit.h>
#include <editors/ff_dateedit.h>

namespace {

constexpr FXint kEditTradePad = 4;

// "name (ISIN)", the name or the ISIN alone, or an empty text.
FXString shareLabel(const BE_SHARE *share) {
  const char *name = BE_Share_GetName(share);
  const char *isin = BE_Share_GetIsin(share);
  if (ffHasText(name) && ffHasText(isin)) return FXString(name) + " (" + isin + ")";
  if (ffHasText(name)) return name;
  if (ffHasText(isin)) return isin;
  return FXString::null;
}

// A depot without a name still gets a visible entry, so that the user can choose it.
FXString depotLabel(const BE_STORAGE *depot) {
  const char *name = BE_Storage_GetName(depot);
  return ffHasText(name) ? FXString(name) : FXString(FF_Tr("unnamed"));
}

// A list box's entries carry their record; these find and select them by the record's id.
template <class Record, uint32_t (*GetId)(const Record *)>
uint32_t currentId(FXListBox *list) {
  // The result is 0 when nothing is current or the entry has no record, so 0 stands for "no
  // record" to the callers.
  const FXint current = list->getCurrentItem();
  if (current < 0) return 0;
  const auto *record = static_cast<const Record *>(list->getItemData(current));
  return record ? GetId(record) : 0;
}

// Selects the first entry whose record has the id. When none matches, the present selection stays,
// so a caller cannot tell from this function that a record is gone.
template <class Record, uint32_t (*GetId)(const Record *)>
void selectId(FXListBox *list, uint32_t id) {
  for (FXint i = 0; i < list->getNumItems(); i++) {
    const auto *record = static_cast<const Record *>(list->getItemData(i));
    if (record && GetId(record) == id) {
      list->setCurrentItem(i);
      return;
    }
  }
}

// One entry per record of the list, in list order.
template <class Record, class List>
void fillList(FXListBox *box, const List *records, Record *(*first)(const List *), Record *(*next)(const Record *),
              FXString (*label)(const Record *)) {
  // Each entry stores the bare record pointer, which the box does not own. A missing list adds
  // nothing, so a failed read leaves the box empty.
  for (Record *r = records ? first(records) : nullptr; r; r = next(r)) box->appendItem(label(r), nullptr, r);
}

// Reads a list of the open book into a new list, or logs what is missing → NULL then.
template <class ListPtr, class List>
ListPtr readList(BE_BOOK *book, int tableType, List *(*newList)(), int (*read)(BE_BOOK *, int, List *),
                 const char *missing) {
  // Having no open book is not logged as an error; it gives the same empty result as a failed
  // read.
  if (book == nullptr) return ListPtr();
  // The holder owns the new list from the start, so the early return on a failed read releases it.
  ListPtr list(newList());
  if (int rv = read(book, tableType, list.get()); rv < 0) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "%s", missing);
    VELK_LOG_INFO(FF_LOG_DOMAIN, "Unable to read the records of the trade (%d)", rv);
    return ListPtr();
  }
  return list;
}

// A label of the grid and a frame beside it for the field and its button.
FXHorizontalFrame *gridRow(FXMatrix *grid, const char *label) {
  new FXLabel(grid, FF_Tr(label), nullptr, LABEL_NORMAL);
  return new FXHorizontalFrame(grid, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0, kEditTradePad,
                               kEditTradePad);
}

FF_AmountEdit *amountRow(FXMatrix *grid, const char *label, FXuint labelOpts, FXObject *target, FXSelector id) {
  new FXLabel(grid, FF_Tr(label), nullptr, LABEL_NORMAL | labelOpts);
  return new FF_AmountEdit(grid, target, id, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

// The selection and text fields need no entry here, because their values are read from the widgets
// when fromGui runs.
FXDEFMAP(FF_EditTrade) FF_EditTradeMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditTrade::ID_PICK_DATE, FF_EditTrade::onCmdPickDate),
};

FXIMPLEMENT(FF_EditTrade, FF_Dialog, FF_EditTradeMap, ARRAYNUMBER(FF_EditTradeMap))

FF_EditTrade::FF_EditTrade(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts), app(app) {
  keepSettings("FF_EditTrade", FF_FallbackSize(100));
  FXVerticalFrame *frame = ffDialogFrame(this);
  headingLabel = ffExplanation(frame, FF_Tr("Edit trade."));

  auto *grid = new FXMatrix(frame, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, kEditTradePad,
                            kEditTradePad, kEditTradePad, kEditTradePad, kEditTradePad, kEditTradePad);
  FXHorizontalFrame *row = gridRow(grid, FF_N_("Share"));
  shareList = new ThemeListBox(row, this, ID_SHARE, FXuint(FRAME_SUNKEN) | FRAME_THICK | LAYOUT_FILL_X);
  shareList->setNumVisible(10);
  newShareButton = new ThemeButton(row, FF_Tr("New Share"), nullptr, this, ID_NEW_SHARE, BUTTON_NORMAL);

  row = gridRow(grid, FF_N_("Depot"));
  depotList = new ThemeListBox(row, this, ID_DEPOT, FXuint(FRAME_SUNKEN) | FRAME_THICK | LAYOUT_FILL_X);
  depotList->setNumVisible(10);
  newDepotButton = new ThemeButton(row, FF_Tr("New Depot"), nullptr, this, ID_NEW_DEPOT, BUTTON_NORMAL);

  row = gridRow(grid, FF_N_("Date"));
  dateEdit =
      new FF_DateEdit(row, this, ID_DATE, ffDateTemplate(), FXuint(FRAME_SUNKEN) | FRAME_THICK | TEXTFIELD_ENTER_ONLY);
  pickButton = new ThemeButton(row, FF_Tr("Pick"), nullptr, this, ID_PICK_DATE, BUTTON_NORMAL);

  new FXLabel(grid, FF_Tr("Amount"), nullptr, LABEL_NORMAL);
  // The amount and the money rows share a single cell of the outer grid. The inner matrix has its
  // own two columns, so the signs and money fields line up without affecting the labels outside.
  auto *amountColumn = new FXVerticalFrame(grid, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN, 0, 0, 0, 0, 0, 0, 0, 0,
                                           kEditTradePad, kEditTradePad);
  amountField = new FXTextField(amountColumn, 32, this, ID_AMOUNT,
                                FXuint(FRAME_SUNKEN) | FRAME_THICK | LAYOUT_FILL_X | TEXTFIELD_ENTER_ONLY);
  auto *money = new FXMatrix(amountColumn, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0,
                             kEditTradePad, kEditTradePad);
  // Right-justified labels put the signs "=", "+ Fees" and "+ Taxes" next to their fields, so the
  // block reads like a written sum.
  const FXuint right = FXuint(JUSTIFY_RIGHT) | LAYOUT_FILL_X;
  priceEdit = amountRow(money, FF_N_("x Price"), 0, this, ID_PRICE);
  valueEdit = amountRow(money, FF_N_("="), right, this, ID_VALUE);
  feesEdit = amountRow(money, FF_N_("+ Fees"), right, this, ID_FEES);
  taxesEdit = amountRow(money, FF_N_("+ Taxes"), right, this, ID_TAXES);

  new FXLabel(grid, FF_Tr("Note"), nullptr, LABEL_NORMAL);
  noteField =
      new FXTextField(grid, 64, this, ID_NOTE,
                      FXuint(FRAME_SUNKEN) | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN | TEXTFIELD_ENTER_ONLY);

  ffOkCancelRow(frame, this);
}

void FF_EditTrade::create() { FF_Dialog::create(); }

bool FF_EditTrade::editTrade(FF_App *app, FXWindow *owner, const FXString &title, BE_TRADE *trade) {
  FF_EditTrade dialog(app, owner, title, DECOR_ALL);
  // The order matters: toGui looks for the trade's share and depot among the entries, which exist
  // only after reloadLists.
  const auto toGui = [&] {
    dialog.reloadLists();
    return dialog.toGui(trade);
  };
  return ffRunDialog(dialog, toGui, [&] { return dialog.fromGui(trade); });
}

void FF_EditTrade::reloadLists() {
  // The ids are taken before the boxes are cleared, because the reload builds new records and the
  // old pointers cannot be matched against them.
  const uint32_t shareId = currentId<BE_SHARE, BE_Share_GetId>(shareList);
  const uint32_t depotId = currentId<BE_STORAGE, BE_Storage_GetId>(depotList);
  // The boxes are emptied before shares and depots are assigned below. The assignments drop the
  // old lists, and entries left in place would point to freed records.
  shareList->clearItems();
  depotList->clearItems();
  BE_BOOK *book = app ? app->getBook() : nullptr;
  shares = readList<be::ShareListPtr>(book, BE_BOOK_TABLE_TYPE_SHARE, BE_Share_List_new, BE_Book_ReadShareList,
                                      "No shares in book");
  depots = readList<be::StorageListPtr>(book, BE_BOOK_TABLE_TYPE_STORAGE, BE_Storage_List_new, BE_Book_ReadStorageList,
                                        "No storages in book");
  for (FF_AmountEdit *edit : {priceEdit, valueEdit, feesEdit, taxesEdit}) edit->reloadList();
  fillList(shareList, shares.get(), BE_Share_List_First, BE_Share_List_Next, shareLabel);
  fillList(depotList, depots.get(), BE_Storage_List_First, BE_Storage_List_Next, depotLabel);
  // If the record with the earlier id is still in the book, the user's choice survives the reload
  // even when its place in the list has changed.
  selectId<BE_SHARE, BE_Share_GetId>(shareList, shareId);
  selectId<BE_STORAGE, BE_Storage_GetId>(depotList, depotId);
}

int FF_EditTrade::toGui(const BE_TRADE *trade) {
  // An id of 0 means that the trade names no share; the box then keeps its current entry. The
  // depot follows the same rule, and a trade without a date leaves the date editor as it is.
  if (uint32_t id = BE_Trade_GetCommodityId(trade)) selectId<BE_SHARE, BE_Share_GetId>(shareList, id);
  if (uint32_t id = BE_Trade_GetTmpStorageId(trade)) selectId<BE_STORAGE, BE_Storage_GetId>(depotList, id);
  if (const VELK_DATE *date = BE_Trade_GetDate(trade)) dateEdit->setDate(date, false);
  return 0;
}

int FF_EditTrade::checkInput(bool quiet) {
  // A date that does not parse keeps the dialog open, so that Ok never loses the input.
  return ffCheckDateInput(this, quiet, dateEdit) ? 0 : VELK_ERROR_INVALID;
}

int FF_EditTrade::fromGui(BE_TRADE *trade) {
  // An empty box has no current entry. Testing for that keeps the id already in the trade, where
  // currentId would return 0 and overwrite it.
  if (shareList->getCurrentItem() >= 0) BE_Trade_SetCommodityId(trade, currentId<BE_SHARE, BE_Share_GetId>(shareList));
  if (depotList->getCurrentItem() >= 0)
    BE_Trade_SetTmpStorageId(trade, currentId<BE_STORAGE, BE_Storage_GetId>(depotList));
  VELK_DATE *raw = nullptr;
  if (!dateEdit->getDate(&raw)) return VELK_ERROR_INVALID;  // the date editor logged "Bad date"
  // The date from the editor goes straight into a holder, which releases it when the function
  // ends.
  velk::DatePtr date(raw);
  BE_Trade_SetDate(trade, date.get());
  return 0;
}

long FF_EditTrade::onCmdPickDate(FXObject *, FXSelector, void *) {
  FXDate date;
  // The picker opens on the date in the editor, or on today's date when the editor's text gives
  // none. Only a confirmed choice is written back, so cancelling leaves the typed text alone.
  if (!dateEdit->getFxDate(date)) date = FF_DateEdit::currentDate();
  if (ffDialogs().pickDate(this, FF_Tr("Date Picker"), &date)) dateEdit->setFxDate(date, true);
  return 1;
}
