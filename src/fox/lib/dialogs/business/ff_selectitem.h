#pragma once
// Lets the user pick one item template of the open book from the item view; templates added
// or edited in the view are stored at once.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/business/ff_objectpicker.h>

class FF_ItemView;
typedef struct BE_ITEM BE_ITEM;

class FF_SelectItem : public FF_ObjectPicker {
  FXX_DECLARE(FF_SelectItem)
public:
  FF_SelectItem(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

  // The book's item templates with their groups; empty without a book or when the read
  // fails.
  void reloadList() override;
  // The item template of the current item, NULL for a group item; the view keeps it.
  BE_ITEM *getCurrentItem() const;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the picker: after Ok the current item template with an added reference the caller
  // frees, or NULL (Cancel, a group item, or an item that is not stored).
  static BE_ITEM *selectItem(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);

public:
  FF_OBJECT_PICKER_HOOKS();

private:
  FF_DIALOG_WIDGET(FF_ItemView, itemView, getItemView);
};
