#include <app/ff_errorbox.h>

#include <velkano/logger.h>

#include <app/ff_tr.h>
#include <app/ff_storeerror.h>
#include <strovia/sharing.h>
#include <widgora/question.h>
#include <velkano/error.h>

void FF_ShowErrorBox(FXApp *app, FXWindow *owner, const char *title, const FXString &text) {
  if (owner)
    FXMessageBox::error(owner, MBOX_OK, FF_Tr(title), "%s", text.text());
  else
    FXMessageBox::error(app, MBOX_OK, FF_Tr(title), "%s", text.text());
}

FXString FF_DatabaseFaultText(int code) {
  if (code == STV_ERROR_CHANGED)
    return FF_Tr("This record was changed in the book by another program or window since you opened it.\n"
                 "Nothing was stored over that change.");
  // The database layer notes what its failures are about; only a code that such a failure
  // gives is worded by it.
  if (code != VELK_ERROR_NOT_AVAILABLE && code != VELK_ERROR_IO && code != VELK_ERROR_INVALID &&
      code != VELK_ERROR_BAD_DATA)
    return FXString();
  switch (STV_LastFault()) {
  case STV_FAULT_BUSY: return FF_Tr("The book is busy in another program. Try again when it is done.");
  case STV_FAULT_DISK_FULL: return FF_Tr("The disk that holds the book is full. Make room and try again.");
  case STV_FAULT_READ_ONLY: return FF_Tr("The book is on read-only storage: it can be read, not changed.");
  case STV_FAULT_DAMAGED: return FF_Tr("The book is damaged.");
  case STV_FAULT_IO: return FF_Tr("The book could not be read or written.");
  default: return FXString();
  }
}

namespace {

// The sentence in words, then the step with its code (the code alone without a step).
FXString databaseErrorText(const char *stepFormat, int code) {
  FXString step;
  step.format(stepFormat ? FF_Tr(stepFormat) : "%d", code);
  const FXString words = FF_DatabaseFaultText(code);
  return words.empty() ? step : words + "\n" + step;
}

}  // namespace

void ff_errorbox::showDatabaseErrorText(FXApp *app, FXWindow *owner, const FXString &text) {
  FF_ShowErrorBox(app, owner, FF_N_("Database Error"), text);
}

void FF_ShowDatabaseError(FXApp *app, FXWindow *owner, const char *stepFormat, int code) {
  ff_errorbox::showDatabaseErrorText(app, owner, databaseErrorText(stepFormat, code));
}

FXString FF_StoreErrorText(const char *stepFormat, int code) {
  if (code != STV_ERROR_CHANGED) return databaseErrorText(stepFormat, code);
  return databaseErrorText(stepFormat, code) + "\n\n" +
         FF_Tr("Reload the version the book holds now? Your input is then dropped; No returns to your input.");
}

bool FF_ShowStoreError(FXApp *app, FXWindow *owner, const char *stepFormat, int code) {
  if (code != STV_ERROR_CHANGED) {
    FF_ShowDatabaseError(app, owner, stepFormat, code);
    return false;
  }
  // Yes drops the input: No, which keeps it, is the default.
  const FXuint answer = FXXQuestion(owner ? owner : app->getRootWindow(), MBOX_YES_NO | MBOX_SAFE_DEFAULT,
                                    FF_Tr("Changed in Another Program"), FF_StoreErrorText(stepFormat, code));
  return answer == MBOX_CLICKED_YES;
}

void FF_ShowInputError(FXWindow *dialog, FXWindow *field, const char *text, const char *title) {
  FF_ShowErrorBox(dialog->getApp(), dialog, title, FF_Tr(text));
  if (field) field->setFocus();
}

int FF_RefuseInput(bool quiet, FXWindow *dialog, FXWindow *field, const char *text, int code) {
  VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Input check: %s", text);
  if (!quiet) FF_ShowInputError(dialog, field, text);
  return code;
}
