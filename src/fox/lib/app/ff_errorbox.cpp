/*
 * Turns error codes and refused input into translated text and shows it in a box. For a database
 * failure, databaseErrorText puts the sentence for the last storage fault above the failed step
 * with its code, and showDatabaseErrorText hands the result to FF_ShowErrorBox. The wording also
 * draws on the reason and the last fault that the engine keeps, so make it before further engine
 * calls. A record changed elsewhere leads FF_ShowStoreError to ask a question instead.
 */
#include <app/ff_errorbox.h>

#include <cctype>
#include <cstring>
#include <string>

#include <strovia/sharing.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/logger.h>
#include <widgora/question.h>

#include <app/ff_storeerror.h>
#include <app/ff_tr.h>

void FF_ShowErrorBox(FXApp *app, FXWindow *owner, const char *title, const FXString &text) {
  FXXError(app, owner, FF_Tr(title), text);
}

void FF_ShowInformation(FXApp *app, FXWindow *owner, const char *title, const FXString &text) {
  // The text goes in as the argument of "%s", not as the format, so a percent sign in it is shown
  // as it is.
  if (owner)
    FXMessageBox::information(owner, MBOX_OK, FF_Tr(title), "%s", text.text());
  else
    FXMessageBox::information(app, MBOX_OK, FF_Tr(title), "%s", text.text());
}

namespace {

// The text broken at blanks into lines of at most 80 characters, so that a box of a long
// reason fits a small screen.
std::string wrappedText(const std::string &text) {
  constexpr size_t kColumns = 80;
  std::string out;
  size_t lineStart = 0;
  for (size_t word = 0; word < text.size();) {
    size_t end = text.find(' ', word);
    if (end == std::string::npos) end = text.size();
    // Here out is exactly as long as word, so out.back() is the blank before this word. With
    // lineStart 0, a word from 75 to 83 gives 83 > 80: the blank at 74 becomes the line break and
    // lineStart moves to 75. The test word > lineStart leaves a word longer than 80 whole and
    // keeps back() off an empty string.
    if (word > lineStart && end - lineStart > kColumns) {
      out.back() = '\n';
      lineStart = word;
    }
    out.append(text, word, end - word);
    if (end < text.size()) out += ' ';
    word = end + 1;
  }
  return out;
}

}  // namespace

// The table holds untranslated keys; the match is translated at each call. A code not listed gets
// the general sentence.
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
      {STV_ERROR_CHANGED, FF_N_("another program or window changed the record meanwhile")},
  };
  for (const auto &w : kWords)
    if (w.code == code) return FF_Tr(w.words);
  return FF_Tr("an unexpected error occurred");
}

FXString ffStepErrorText(const char *stepFormat, int code) {
  std::string step = FF_Tr(stepFormat);
  const size_t at = step.find("%d");
  if (at != std::string::npos) {
    // The bracket goes as a whole: "Unable to open database (%d)" loses "(%d)", and "(error: %d)"
    // is cut in one piece. The trimming below then removes a blank or colon left at the end, so a
    // ": " found later has text behind it.
    const size_t open = step.rfind('(', at);
    const size_t close = step.find(')', at);
    if (open != std::string::npos && close != std::string::npos)
      step.erase(open, close - open + 1);
    else
      step.erase(at, 2);
  }
  while (!step.empty() && std::strchr(" :.,", step.back()) != nullptr) step.pop_back();
  // The engine's own words for this failure (which record, which value, what to do) stand in
  // place of the general words for the code.
  if (char reason[1024]; VELK_Error_TakeReason(reason, sizeof(reason)))
    return FXStringFormat("%s:\n%s (%s %d)", step.c_str(), wrappedText(reason).c_str(), FF_Tr("error"), code);
  // A step that names its reason after a colon needs no general words for the code.
  if (step.find(": ") != std::string::npos) return FXStringFormat("%s (%s %d).", step.c_str(), FF_Tr("error"), code);
  return FXStringFormat("%s: %s (%s %d).", step.c_str(), ffErrorWords(code), FF_Tr("error"), code);
}

// An empty result means there is nothing to add, and databaseErrorText then shows the step alone.
FXString FF_DatabaseFaultText(int code) {
  if (code == STV_ERROR_CHANGED)
    return FF_Tr(
        "This record was changed in the book by another program or window since you opened it.\n"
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
  case STV_FAULT_NEWER:
    return FF_Tr("The book was made by a newer release of the program; this release cannot open it.");
  case STV_FAULT_IO: return FF_Tr("The book could not be read or written.");
  case STV_FAULT_REPLACED:
    return FF_Tr(
        "The book's file was replaced or removed by another program since it was opened here: nothing "
        "was stored. Open the book again to go on with the file now in its place.");
  default: return FXString();
  }
}

namespace {

// The sentence in words, then the step with its code (the code alone without a step).
FXString databaseErrorText(const char *stepFormat, int code) {
  FXString step;
  // The engine's reason is taken once on each path: by ffStepErrorText when there is a step,
  // otherwise here.
  if (stepFormat) {
    step = ffStepErrorText(stepFormat, code);
  } else if (char reason[1024]; VELK_Error_TakeReason(reason, sizeof(reason))) {
    step.format("%s (%s %d)", wrappedText(reason).c_str(), FF_Tr("error"), code);
  } else {
    step.format("%s (%s %d).", ffErrorWords(code), FF_Tr("error"), code);
    // The table's words start in lower case to follow a colon, but here they open the sentence.
    // The cast matters because toupper must not be given a negative char.
    if (!step.empty()) step[0] = FXchar(toupper((unsigned char)step[0]));
  }
  const FXString words = FF_DatabaseFaultText(code);
  return words.empty() ? step : words + "\n" + step;
}

}  // namespace

void ff_errorbox::showDatabaseErrorText(FXApp *app, FXWindow *owner, const FXString &text) {
  // The title is only marked for translation, since FF_ShowErrorBox translates it.
  FF_ShowErrorBox(app, owner, FF_N_("Database Error"), text);
}

// A call with a single int picks this plain function over the header's template, and so gets the
// worded text. Further arguments pick the template, which only fills in the format.
void FF_ShowDatabaseError(FXApp *app, FXWindow *owner, const char *stepFormat, int code) {
  ff_errorbox::showDatabaseErrorText(app, owner, databaseErrorText(stepFormat, code));
}

FXString FF_StoreErrorText(const char *stepFormat, int code) {
  if (code != STV_ERROR_CHANGED) return databaseErrorText(stepFormat, code);
  return databaseErrorText(stepFormat, code) + "\n\n" +
         FF_Tr("Reload the version the book holds now? Your input is then dropped; No returns to your input.");
}

// True only when the user answers Yes to reloading, so the caller must keep the input on false.
// Other codes are shown as an error and give false.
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
  // The log reads the words, not the translation key's context ("FF_EditVehicle|...").
  const char *bar = text ? strchr(text, '|') : nullptr;
  VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Input check: %s", bar ? bar + 1 : text);
  if (!quiet) FF_ShowInputError(dialog, field, text);
  return code;
}
