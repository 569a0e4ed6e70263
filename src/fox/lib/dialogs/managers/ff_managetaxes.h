#pragma once
// The taxes of the book with their groups: what the user adds or edits is stored at once.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/managers/ff_managedialog.h>

class FF_TaxView;

class FF_ManageTaxes : public FF_ManageDialog {
  FF_MANAGE_DIALOG(FF_ManageTaxes);

  FF_ManageTaxes(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on the open book.
  static void manageTaxes(FF_App *app, FXWindow *owner, const FXString &title);

public:
  FF_MANAGE_DIALOG_WRITES();
  int recordTable() const override;

private:
  FF_DIALOG_WIDGET(FF_TaxView, view, getView);
};
