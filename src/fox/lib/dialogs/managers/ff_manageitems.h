#pragma once
// The item templates of the book with their groups: what the user adds or edits is stored at once.
#include <widgora/foxclass.h>

#include <dialogs/ff_dialogwidgets.h>
#include <dialogs/managers/ff_managedialog.h>

class FF_ItemView;

class FF_ManageItems : public FF_ManageDialog {
  FXX_DECLARE(FF_ManageItems)
public:
  FF_ManageItems(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_ManageItems() override;

  // Runs the dialog on the open book.
  static void manageItems(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts);

  // Fills the view from the book (empty without one; a failed read is logged).
  void reload() override;

protected:
  int addRecord(void *record) override;
  int writeRecord(void *record) override;
  int recordTable() const override;

private:
  FF_DIALOG_WIDGET(FF_ItemView, view, getView);
};
