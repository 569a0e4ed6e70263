#pragma once
// The deletion conflicts dialog: every conflict of a list with one radio button per
// solution. The user's choice is written into each conflict; the dialog writes nothing to
// the book.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>

typedef struct BE_DBCONFLICT_LIST BE_DBCONFLICT_LIST;
class FF_App;

class FF_ConflictHandler : public FF_Dialog {
  FXX_DECLARE(FF_ConflictHandler)
public:
  // A dialog of the application (no owner window); the conflicts stay the caller's.
  FF_ConflictHandler(BE_DBCONFLICT_LIST *conflicts, FXApp *app, const FXString &title, const FXString &text,
                     FXuint opts = DECOR_ALL);

  // Without a kept size the dialog opens tall enough for every conflict and its choices
  // (within the screen's work area, where the list scrolls).
  void init() override;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Shows the conflicts modally → true on "Ok", false on "Cancel". Afterwards every
  // conflict has a selected solution index, on either answer.
  static bool presentConflictList(FF_App *app, const FXString &title, const FXString &text,
                                  BE_DBCONFLICT_LIST *conflicts);

  FXVerticalFrame *conflictList = nullptr;
};
