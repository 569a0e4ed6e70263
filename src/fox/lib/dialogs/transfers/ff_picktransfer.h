#pragma once
// Lets the user choose one stored transfer-like statement (a template, a planned transfer)
// from a flat list of one table; a double click chooses at once.
#include <widgora/foxclass.h>

#include <engine/lib/book/be_statement.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;
class FF_TransferTree;

class FF_PickTransfer : public FF_Dialog {
  FXX_DECLARE(FF_PickTransfer)
public:
  enum { ID_TREE = FF_Dialog::ID_LAST, ID_LAST };

  FF_PickTransfer(FF_App *app, FXWindow *owner, const FXString &title, int tableType, FXuint opts = DECOR_ALL);
  ~FF_PickTransfer() override;

  long onTreeChanged(FXObject *, FXSelector, void *);
  long onTreeDoubleClicked(FXObject *, FXSelector, void *);

  // Wide enough for the list's columns.
  FXint getDefaultWidth() override;
  // Without a kept size the dialog opens 150 pixels wider and higher than its content.
  void init() override;
  // Lists the statements of the table, sorted and expanded, none selected; a failed read
  // leaves the list empty (logged).
  void reload();
  // VELK_ERROR_NOT_FOUND (nothing told) while no statement is current.
  int checkInput(bool quiet) override;
  // A new copy of the chosen statement in *result, which the caller frees.
  int fromGui(BE_STATEMENT **result);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  static bool pickTransfer(FF_App *app, FXWindow *owner, const FXString &title, int tableType, BE_STATEMENT **result);

  FF_DIALOG_WIDGET(FF_TransferTree, tree, getTree);
  FF_DIALOG_WIDGET(FXButton, acceptButton, getAcceptButton);

  FF_App *app = nullptr;
  int tableType = 0;
  // The statement a double click chose (the tree's), else NULL.
  const BE_STATEMENT *chosen = nullptr;
};
