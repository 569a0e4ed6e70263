/*
 * Shows a list of conflicts in a modal dialog and leaves the user's choices in the conflicts
 * themselves. The constructor creates one FF_ConflictWidget per conflict inside a scroll window,
 * and each widget writes its choice straight into its conflict. That is why presentConflictList()
 * has nothing to copy back and returns only the answer.
 */
#include <dialogs/ff_conflicthandler.h>

#include <engine/lib/book/be_dbconflict.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <dialogs/ff_conflictwidget.h>

FXIMPLEMENT(FF_ConflictHandler, FF_Dialog, nullptr, 0)

FF_ConflictHandler::FF_ConflictHandler(BE_DBCONFLICT_LIST *conflicts, FXApp *app, const FXString &title,
                                       const FXString &text, FXuint opts)
    : FF_Dialog(app, title, opts) {
  keepSettings("FF_ConflictHandler");
  FXVerticalFrame *frame = ffDialogFrame(this);
  ffExplanation(frame, text);
  auto *group = new FXGroupBox(frame, FF_Tr("Conflicts"), FXuint(FRAME_LINE) | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0,
                               0, 4, 4, 4, 4, 4, 4);
  auto *scroll = new FXScrollWindow(group, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  conflictList = new FXVerticalFrame(scroll, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // A null list starts the loop at null and gives a dialog without rows.
  for (BE_DBCONFLICT *c = conflicts ? BE_DbConflict_List_First(conflicts) : nullptr; c; c = BE_DbConflict_List_Next(c))
    new FF_ConflictWidget(conflictList, c, LAYOUT_FILL_X);

  ffOkCancelRow(frame, this);
}

void FF_ConflictHandler::init() {
  // The scrolled list asks for little room of its own: the dialog adds the list's height.
  setFallbackSize(FF_FallbackSize(conflictList->getDefaultHeight(), 640));
  FF_Dialog::init();
}

bool FF_ConflictHandler::presentConflictList(FF_App *app, const FXString &title, const FXString &text,
                                             BE_DBCONFLICT_LIST *conflicts) {
  // Cancel takes nothing back: clicked choices are already in the conflicts, so the caller has to
  // heed the returned bool before acting on them.
  FF_ConflictHandler dialog(conflicts, app, title, text, DECOR_ALL);
  return ffRunDialog(dialog, nullptr, nullptr);
}
