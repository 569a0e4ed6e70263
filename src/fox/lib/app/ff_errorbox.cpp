#include <app/ff_errorbox.h>

#include <cstring>
#include <string>

#include <velkano/error.h>

#include <app/ff_tr.h>

void FF_ShowErrorBox(FXApp *app, FXWindow *owner, const char *title, const FXString &text) {
  if (owner)
    FXMessageBox::error(owner, MBOX_OK, FF_Tr(title), "%s", text.text());
  else
    FXMessageBox::error(app, MBOX_OK, FF_Tr(title), "%s", text.text());
}

const char *ffErrorWords(int code) {
  static const struct {
    int code;
    const char *words;
  } kWords[] = {
      {VELK_ERROR_USER_ABORTED, FF_N_("it was cancelled")},
      {VELK_ERROR_FOUND, FF_N_("an entry of that kind is there already")},
      {VELK_ERROR_INVALID, FF_N_("the request was not valid")},
      {VELK_ERROR_NOT_OPEN, FF_N_("the book is not open")},
      {VELK_ERROR_TIMEOUT, FF_N_("it took too long; another program may be using the book")},
      {VELK_ERROR_NOT_FOUND, FF_N_("what it needs was not found; it may have been deleted meanwhile")},
      {VELK_ERROR_NO_DATA, FF_N_("data it needs is missing")},
      {VELK_ERROR_NOT_AVAILABLE, FF_N_("it is not available")},
      {VELK_ERROR_NOT_SUPPORTED, FF_N_("it is not supported")},
      {VELK_ERROR_BAD_DATA, FF_N_("the data is not in the expected form")},
      {VELK_ERROR_IO, FF_N_("a file could not be read or written")},
  };
  for (const auto &w : kWords)
    if (w.code == code) return FF_Tr(w.words);
  return FF_Tr("an unexpected error occurred");
}

FXString ffStepErrorText(const char *stepFormat, int code) {
  std::string step = FF_Tr(stepFormat);
  const size_t at = step.find("%d");
  if (at != std::string::npos) {
    const size_t open = step.rfind('(', at);
    const size_t close = step.find(')', at);
    if (open != std::string::npos && close != std::string::npos)
      step.erase(open, close - open + 1);
    else
      step.erase(at, 2);
  }
  while (!step.empty() && std::strchr(" :.,", step.back()) != nullptr) step.pop_back();
  return FXStringFormat("%s: %s (%s %d).", step.c_str(), ffErrorWords(code), FF_Tr("error"), code);
}

void FF_ShowDatabaseError(FXApp *app, FXWindow *owner, const char *stepFormat, int code) {
  FF_ShowErrorBox(app, owner, FF_N_("Database Error"), ffStepErrorText(stepFormat, code));
}

void FF_ShowInputError(FXWindow *dialog, FXWindow *field, const char *text, const char *title) {
  FF_ShowErrorBox(dialog->getApp(), dialog, title, FF_Tr(text));
  if (field) field->setFocus();
}
