#pragma once
// The transfers of one book table (the main window uses the transfer templates) with their groups: what the user adds,
// edits and deletes is stored at once.
#include <widgora/foxclass.h>

#include <dialogs/ff_dialogwidgets.h>
#include <dialogs/managers/ff_managedialog.h>

class FF_TransferView;

class FF_ManageTransfers : public FF_ManageDialog {
  FXX_DECLARE(FF_ManageTransfers)
public:
  FF_ManageTransfers(FF_App *app, FXWindow *owner, const FXString &title, int tableType, FXuint opts = DECOR_ALL);
  ~FF_ManageTransfers() override;

  // Runs the dialog on the open book.
  static void manageTransfers(FF_App *app, FXWindow *owner, const FXString &title, int tableType);

  // Fills the view from the book (empty without one; a failed read is logged).
  void reload() override;
  int getTableType() const { return tableType; }

protected:
  int addRecord(void *record) override;
  int writeRecord(void *record) override;
  int deleteRecord(void *record) override;
  int recordTable() const override;

private:
  FF_DIALOG_WIDGET(FF_TransferView, view, getView);

  int tableType = 0;
};
