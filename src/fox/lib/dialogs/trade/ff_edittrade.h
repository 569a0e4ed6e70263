#pragma once
// The dialog of one share trade: the share and the depot chosen from the open book's lists
// and the trade date. The quantity, price, value, fees, taxes and note fields are shown but
// neither filled nor read; the dialog never writes to the book.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

#include <engine/lib/book/trade/be_share.h>
#include <engine/lib/book/trade/be_storage.h>
#include <engine/lib/book/trade/be_trade.h>

class FF_App;
class FF_AmountEdit;
class FF_DateEdit;
class FOX16_HtmlLabel;

class FF_EditTrade : public FF_Dialog {
  FXX_DECLARE(FF_EditTrade)
public:
  enum {
    ID_SHARE = FF_Dialog::ID_LAST,
    ID_NEW_SHARE,
    ID_DEPOT,
    ID_NEW_DEPOT,
    ID_DATE,
    ID_PICK_DATE,
    ID_AMOUNT,
    ID_PRICE,
    ID_VALUE,
    ID_FEES,
    ID_TAXES,
    ID_NOTE,
    ID_LAST
  };

  FF_EditTrade(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog modally on the trade → true when the user accepted and the share, depot
  // and date were stored in it; Cancel leaves the trade untouched.
  static bool editTrade(FF_App *app, FXWindow *owner, const FXString &title, BE_TRADE *trade);

public:
  void create() override;

  // Reads the open book's shares and depots again (none without a book); the selected
  // share and depot stay selected while they exist.
  void reloadLists();
  // toGui: Selects the trade's share and depot (when set) and shows its date (when it has one).
  // checkInput: 0 when the date field holds a date, else VELK_ERROR_INVALID ("Bad date input" shown on
  // the date field unless quiet); share and depot may stay unchosen.
  // fromGui: Stores the selected share and depot ids and the date → 0, or VELK_ERROR_INVALID for a
  // date that does not parse (the ids are stored then).
  FF_RECORD_DIALOG_IO(BE_TRADE);

  long onCmdPickDate(FXObject *, FXSelector, void *);

private:
  FF_DIALOG_WIDGET(FXListBox, shareList, getShareList);
  FF_DIALOG_WIDGET(FXListBox, depotList, getDepotList);
  FF_DIALOG_WIDGET(FF_DateEdit, dateEdit, getDateEdit);

  FF_App *app = nullptr;
  FOX16_HtmlLabel *headingLabel = nullptr;
  FXButton *newShareButton = nullptr;
  FXButton *newDepotButton = nullptr;
  FXButton *pickButton = nullptr;
  FXTextField *amountField = nullptr;
  FF_AmountEdit *priceEdit = nullptr;
  FF_AmountEdit *feesEdit = nullptr;
  FF_AmountEdit *taxesEdit = nullptr;
  FF_AmountEdit *valueEdit = nullptr;
  FXTextField *noteField = nullptr;
  be::ShareListPtr shares;
  be::StorageListPtr depots;
};
