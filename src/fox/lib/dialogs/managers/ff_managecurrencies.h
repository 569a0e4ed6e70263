#pragma once
// The currencies of the book; the view stores what the user changes itself.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/managers/ff_managedialog.h>

class FF_CurrencyView;

class FF_ManageCurrencies : public FF_ManageDialog {
  FF_MANAGE_DIALOG(FF_ManageCurrencies);

  FF_ManageCurrencies(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on the open book.
  static void manageCurrencies(FF_App *app, FXWindow *owner, const FXString &title);

protected:
  int recordTable() const override;

private:
  FF_DIALOG_WIDGET(FF_CurrencyView, view, getView);
};
