#pragma once
// The transfers of one book table (the main window uses the transfer templates) with their groups: what the user adds,
// edits and deletes is stored at once.
#include <widgora/foxclass.h>

#include <app/ff_dialogwidgets.h>
#include <dialogs/managers/ff_managedialog.h>

class FF_TransferView;

class FF_ManageTransfers : public FF_ManageDialog {
  FF_MANAGE_DIALOG(FF_ManageTransfers);

  FF_ManageTransfers(FF_App *app, FXWindow *owner, const FXString &title, int tableType, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on the open book.
  static void manageTransfers(FF_App *app, FXWindow *owner, const FXString &title, int tableType);

public:
  int getTableType() const { return tableType; }

  FF_MANAGE_DIALOG_WRITES();
  int deleteRecord(void *record) override;
  int recordTable() const override;
  const char *deleteStep() const override;

private:
  FF_DIALOG_WIDGET(FF_TransferView, view, getView);

  int tableType = 0;
};
