#pragma once
// Asks for the database of a book: a storage back end ("File" or "Folder") and a path,
// turned into a "file://" or "dir://" URL.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_dbpathinput.h>

class FF_App;
class FOX16_HtmlLabel;

class FF_OpenDB : public FF_Dialog {
  FXX_DECLARE(FF_OpenDB)
public:
  enum { ID_MODULE = FF_Dialog::ID_LAST, ID_PATH, ID_SELECT_PATH, ID_LAST };

  FF_OpenDB(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog to open an existing book (preset from url); the chosen URL, or an empty
  // text after Cancel or when the preset cannot be shown.
  static FXString selectExistingDb(FF_App *app, FXWindow *owner, const FXString &title, const FXString &url);
  // The same to create a new book (the file chooser asks for a new file name).
  static FXString selectNewDb(FF_App *app, FXWindow *owner, const FXString &title, const FXString &url);

public:
  long onCmdModule(FXObject *, FXSelector, void *);
  long onCmdPath(FXObject *, FXSelector, void *);
  long onCmdSelectPath(FXObject *, FXSelector, void *);

  int toGui(const FXString &url);
  // VELK_ERROR_INVALID for an input that gives no URL (only logged).
  int checkInput(bool quiet) override;
  int fromGui(FXString &url);
  void showModule(int index);

  void setCreateMode(bool on) { createMode = on; }
  FXComboBox *getModuleCombo() const { return input.module; }
  FXTextField *getPathField() const { return input.path; }
  FXLabel *getPathLabel() const { return input.pathLabel; }

private:
  FF_DIALOG_WIDGET(FOX16_HtmlLabel, helpLabel, getHelpLabel);

  static FXString run(FF_OpenDB &dlg, const FXString &url);

  FF_DbPathInput input;
  bool createMode = false;
};
