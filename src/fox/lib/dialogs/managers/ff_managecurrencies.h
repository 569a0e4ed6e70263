#pragma once
// The currencies of the book; the view stores what the user changes itself.
#include <widgora/foxclass.h>

#include <dialogs/ff_dialogwidgets.h>
#include <dialogs/managers/ff_managedialog.h>

class FF_CurrencyView;

class FF_ManageCurrencies : public FF_ManageDialog {
  FXX_DECLARE(FF_ManageCurrencies)
public:
  FF_ManageCurrencies(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_ManageCurrencies() override;

  // Runs the dialog on the open book.
  static void manageCurrencies(FF_App *app, FXWindow *owner, const FXString &title);

  // Fills the view from the book (empty without one; a failed read is logged).
  void reload() override;

protected:
  int recordTable() const override;

private:
  FF_DIALOG_WIDGET(FF_CurrencyView, view, getView);
};
