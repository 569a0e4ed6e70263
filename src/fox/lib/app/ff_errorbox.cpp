#include <app/ff_errorbox.h>

#include <app/ff_tr.h>

void FF_ShowErrorBox(FXApp *app, FXWindow *owner, const char *title, const FXString &text) {
  if (owner)
    FXMessageBox::error(owner, MBOX_OK, FF_Tr(title), "%s", text.text());
  else
    FXMessageBox::error(app, MBOX_OK, FF_Tr(title), "%s", text.text());
}
