#pragma once
// The change sessions of the open book's database that can be rolled back. "Rollback" undoes
// the selected session and every later one, after the user confirmed, and then the whole
// application reloads.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_SessionList;

class FF_SessionDlg : public FF_Dialog {
  FXX_DECLARE(FF_SessionDlg)
public:
  // The list and "Rollback" use the first ids free after the dialog box's own.
  enum { ID_LIST = FF_Dialog::ID_LAST, ID_ROLLBACK, ID_LAST };
  static_assert(ID_LIST == 62 && ID_ROLLBACK == 63, "message ids of the session dialog");

  FF_SessionDlg(FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_SessionDlg() override;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog; neither button makes it return true.
  static bool editSessions(FXWindow *owner, const FXString &title);

public:
  // Refills the list from the open book (empty without one); a stored sort arrow sorts it.
  void readSessions();
  // Undoes the selected session and every later one once the user said yes → 0, or
  // negative after the "Session Error" box; 0 also when nothing was done. A session another
  // program wrote after the list was read is never undone unseen: the rollback is refused
  // in words and the list read again.
  int rollback();

  long onCmdRollback(FXObject *, FXSelector, void *);

private:
  FF_DIALOG_WIDGET(FF_SessionList, list, getList);
  // The newest session the list shows (0: none).
  FXuint newestShown = 0;
};
