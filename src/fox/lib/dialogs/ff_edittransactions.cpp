#include <dialogs/ff_edittransactions.h>

#include <engine/lib/book/be_split.h>
#include <engine/lib/book/be_statement.h>
#include <engine/lib/book/be_transaction.h>
#include <strovia/value.h>
#include <velkano/date.h>
#include <velkano/holders.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>

namespace {

// The amount of the transaction's first split, as exact text.
FXString amountOf(const BE_TRANSACTION *t) {
  const BE_SPLIT *split = BE_Split_List_First(BE_Transaction_GetSplitList(t));
  const STV_VALUE *value = split ? BE_Split_GetAmount(split) : nullptr;
  if (value == nullptr)
    return FXString();
  velk::BufferPtr text = velk::newBuffer(32);
  STV_Value_toString(value, text.get());
  return VELK_Buffer_GetStart(text.get());
}

// The statement's remote name and purpose, or the transaction's memo.
FXString textOf(const BE_TRANSACTION *t) {
  const BE_STATEMENT *st = BE_Transaction_GetStatement(t);
  FXString text;
  if (st && BE_Statement_GetRemoteName(st))
    text = BE_Statement_GetRemoteName(st);
  if (st && BE_Statement_GetPurpose(st))
    text += FXString(text.empty() ? "" : ": ") + BE_Statement_GetPurpose(st);
  if (text.empty() && BE_Transaction_GetMemo(t))
    text = BE_Transaction_GetMemo(t);
  text.substitute('\n', ' ');
  text.substitute('\t', ' ');
  return text;
}

}  // namespace

FXIMPLEMENT(FF_EditTransactions, FXDialogBox, nullptr, 0)

FF_EditTransactions::FF_EditTransactions(FF_App *, FXWindow *owner, const FXString &title,
                                         const BE_TRANSACTION_LIST *transactions)
    : FXDialogBox(owner, title, DECOR_ALL, 0, 0, 640, 360) {
  auto *frame = new FXVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  new FXLabel(frame, FF_Tr("These transactions are booked from the new statements:"));
  auto *listFrame = new FXVerticalFrame(frame, FRAME_SUNKEN | FRAME_THICK | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0,
                                        0, 0, 0, 0, 0, 0);
  list = new FXIconList(listFrame, nullptr, 0, ICONLIST_DETAILED | ICONLIST_BROWSESELECT | LAYOUT_FILL_X |
                                                   LAYOUT_FILL_Y);
  list->appendHeader(FF_Tr("Date"), nullptr, 90);
  list->appendHeader(FF_Tr("Value"), nullptr, 90);
  list->appendHeader(FF_Tr("Text"), nullptr, 420);
  for (const BE_TRANSACTION *t = BE_Transaction_List_First(transactions); t; t = BE_Transaction_List_Next(t)) {
    const VELK_DATE *date = BE_Transaction_GetDate(t);
    list->appendItem(FXString(date ? VELK_Date_GetString(date) : "") + "\t" + amountOf(t) + "\t" + textOf(t));
  }
  new FXHorizontalSeparator(frame, SEPARATOR_GROOVE | LAYOUT_FILL_X);
  auto *buttons = new FXHorizontalFrame(frame, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH);
  new FXButton(buttons, FF_Tr("Ok"), nullptr, this, ID_ACCEPT, BUTTON_DEFAULT | BUTTON_NORMAL | LAYOUT_RIGHT);
  new FXButton(buttons, FF_Tr("Cancel"), nullptr, this, ID_CANCEL, BUTTON_NORMAL | LAYOUT_RIGHT);
}

FF_EditTransactions::~FF_EditTransactions() = default;

bool FF_EditTransactions::editTransactions(FF_App *app, FXWindow *owner, const FXString &title,
                                           BE_TRANSACTION_LIST *transactions) {
  FF_EditTransactions dialog(app, owner ? owner : app->getRootWindow(), title, transactions);
  dialog.create();
  return dialog.execute(PLACEMENT_OWNER) != 0;
}
