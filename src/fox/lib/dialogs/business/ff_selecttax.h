#pragma once
// Lets the user pick one tax of the open book from the tax view; taxes added or edited in
// the view are stored at once.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/business/ff_objectpicker.h>

class FF_TaxView;
typedef struct BE_TAX BE_TAX;

class FF_SelectTax : public FF_ObjectPicker {
  FXX_DECLARE(FF_SelectTax)
public:
  FF_SelectTax(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

  // The book's taxes (table tax) with their groups; empty without a book or when the read
  // fails.
  void reloadList() override;
  // The tax of the current item, NULL for a group item; the view keeps it.
  BE_TAX *getCurrentTax() const;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the picker: after Ok the current tax with an added reference the caller frees, or
  // NULL (Cancel, a group item, or a tax that is not stored).
  static BE_TAX *selectTax(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);

public:
  FF_OBJECT_PICKER_HOOKS();

private:
  FF_DIALOG_WIDGET(FF_TaxView, taxView, getTaxView);
};
