#include <dialogs/ff_conflicthandler.h>

#include <engine/lib/book/be_dbconflict.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/app.h>

#include <app/ff_app.h>
#include <app/ff_tr.h>
#include <dialogs/ff_conflictwidget.h>
#include <dialogs/ff_dialogconfig.h>
#include <dialogs/ff_dialogshape.h>

namespace {
constexpr const char *kConfigName = "FF_ConflictHandler";
}

FXDEFMAP(FF_ConflictHandler) FF_ConflictHandlerMap[] = {
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_ACCEPT, FF_ConflictHandler::onCmdAccept),
    FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, FF_ConflictHandler::onCmdCancel),
};

FXIMPLEMENT(FF_ConflictHandler, FXDialogBox, FF_ConflictHandlerMap, ARRAYNUMBER(FF_ConflictHandlerMap))

FF_ConflictHandler::FF_ConflictHandler(BE_DBCONFLICT_LIST *conflicts, FXApp *app, const FXString &title,
                                       const FXString &text, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                                       FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXDialogBox(app, title, opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  new FOX16_HtmlLabel(frame, text, nullptr, 0, LAYOUT_FILL_X | FOX16_HTMLLABEL_WRAP, 0, 0, 0, 0, 2, 2, 2, 2);
  auto *group = new FXGroupBox(frame, FF_Tr("Conflicts"), FRAME_LINE | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4,
                               4, 4, 4, 4, 4);
  auto *scroll = new FXScrollWindow(group, LAYOUT_FILL_X | LAYOUT_FILL_Y);
  auto *list = new FXVerticalFrame(scroll, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  for (BE_DBCONFLICT *c = conflicts ? BE_DbConflict_List_First(conflicts) : nullptr; c; c = BE_DbConflict_List_Next(c))
    new FF_ConflictWidget(list, c, LAYOUT_FILL_X);

  ffOkCancelRow(frame, this);
}

void FF_ConflictHandler::init() { ffRestoreDialogSize(this, kConfigName, 0); }

void FF_ConflictHandler::fini() { ffStoreDialogSize(this, kConfigName); }

bool FF_ConflictHandler::presentConflictList(FF_App *app, const FXString &title, const FXString &text,
                                             BE_DBCONFLICT_LIST *conflicts) {
  FF_ConflictHandler dialog(conflicts, app, title, text, DECOR_ALL);
  dialog.create();
  dialog.place(PLACEMENT_VISIBLE);
  dialog.init();
  dialog.layout();
  dialog.show(PLACEMENT_VISIBLE);
  const FXuint result = dialog.execute(PLACEMENT_CURSOR);
  dialog.fini();
  return result != 0;
}

long FF_ConflictHandler::onCmdAccept(FXObject *, FXSelector, void *) {
  getApp()->stopModal(this, 1);
  hide();
  return 1;
}

long FF_ConflictHandler::onCmdCancel(FXObject *, FXSelector, void *) {
  getApp()->stopModal(this, 0);
  hide();
  return 1;
}
