#include <app/ff_savefile.h>

#include <widgora/question.h>

#include <app/ff_tr.h>

FXString ffAskSaveFileName(FXWindow *owner, const FXString &caption, const FXString &patterns) {
  FXString name;
  for (;;) {
    name = FXFileDialog::getSaveFilename(owner, caption, name, patterns, 0);
    if (name.empty()) return name;
    if (FXXMayReplaceFile(owner, name, FF_Tr(kFF_ReplaceFileCaption), FF_Tr(kFF_ReplaceFileText))) return name;
  }
}
