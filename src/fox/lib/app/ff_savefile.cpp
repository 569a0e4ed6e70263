/*
 * Prepares a chooser that also accepts names of files not there yet, and passes
 * FXXChooseFileToWrite the program's own way of running it modally.
 */
#include <app/ff_savefile.h>

#include <widgora/question.h>

#include <app/ff_dialog.h>
#include <app/ff_tr.h>

FXString ffAskSaveFileName(FXWindow *owner, const FXString &caption, const FXString &patterns) {
  FXFileDialog chooser(owner, caption);
  chooser.setSelectMode(SELECTFILE_ANY);
  chooser.setPatternList(patterns);
  chooser.setCurrentPattern(0);
  return FXXChooseFileToWrite(
      chooser, [](FXFileDialog &d) { return ffRunModal(d); }, FF_Tr(kFF_ReplaceFileCaption),
      FF_Tr(kFF_ReplaceFileText));
}
