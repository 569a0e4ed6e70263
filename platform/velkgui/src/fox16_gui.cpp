/*
 * Shows the library's messages, questions and progress as FOX windows. A question builds a dialog
 * on the stack over the active window, runs it modally and turns the result into a return code,
 * with cancelling reported as VELK_ERROR_USER_ABORTED. Progress displays live longer:
 * progressStart files a dialog under an id, progressAdvance and progressLog update it and let FOX
 * handle waiting events, and progressEnd finishes and deletes it. Library texts may carry an HTML
 * version after the plain one; the dialogs opened here show the plain part.
 */
#include <velkgui/fox16_gui.h>

#include <cstring>

#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkgui/fox16_dialogs.h>
#include <velkgui/fox16_runner.h>
#include <widgora/question.h>

#include "fox16_tr.h"

FOX16_Gui::FOX16_Gui(FXApp *a) : app(a) {}

// Open displays close with the GUI.
FOX16_Gui::~FOX16_Gui() {
  openDialogs.clear();
  progress.clear();
}

FXWindow *FOX16_Gui::getParentWindow() const {
  FXWindow *w = app->getActiveWindow();
  return w ? w : app->getRootWindow();
}

namespace {

// Where "<html>" begins in text, in any case, or -1; low receives text in lower case.
FXint findHtmlStart(const FXString &text, FXString &low) {
  // Positions found in low are applied to the original text, so both must keep the same length.
  low = text;
  low.lower();
  return low.find("<html>");
}

}  // namespace

FXString FOX16_Gui::getPlainText(const char *text) {
  if (!text) return FXString();
  FXString t(text);
  FXString low;
  FXint at = findHtmlStart(t, low);
  return at >= 0 ? t.left(at) : t;
}

FXString FOX16_Gui::getHtmlText(const char *text) {
  if (!text) return FXString();
  FXString t(text);
  FXString low;
  FXint begin = findHtmlStart(t, low);
  if (begin >= 0) {
    FXint end = low.find("</html>", begin);
    // Skips the 6 characters of the opening tag. With one letter before the tag and one inside,
    // begin goes from 1 to 7 and end is 8, so one character is taken. Without a closing tag the
    // rest of the text is taken.
    begin += 6;
    return t.mid(begin, (end < 0 ? t.length() : end) - begin);
  }
  FXString out;
  for (FXint i = 0; i < t.length(); i++) {
    switch (t[i]) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '\n': out += "<br>"; break;
    // Dropped, so that a CR LF pair gives a single line break.
    case '\r': break;
    default: out += t[i];
    }
  }
  return out;
}

int FOX16_Gui::messageBox(uint32_t flags, const char *title, const char *text, const char *b1, const char *b2,
                          const char *b3, uint32_t) {
  bool critical = flags & VELK_GUI_MSG_FLAGS_SEVERITY_DANGEROUS;
  // A non-interactive run gets the default button as its answer without a window, or button 1 if
  // none is named. A dangerous message is shown even then.
  if ((VELK_Gui_GetFlags(getCInterface()) & VELK_GUI_FLAGS_NONINTERACTIVE) && !critical) {
    int confirm = static_cast<int>((flags & VELK_GUI_MSG_FLAGS_CONFIRM_MASK) >> 3);
    return confirm ? confirm : 1;
  }
  FOX16_MessageDialog dlg(getParentWindow(), flags, title ? title : "", getPlainText(text), b1 ? b1 : fox16Tr("Ok"), b2,
                          b3);
  FXuint rv = dlg.execute(PLACEMENT_OWNER);
  return rv ? static_cast<int>(rv) : VELK_ERROR_USER_ABORTED;
}

// Secret input (no echo) unless the caller shows it; with the confirm flag asked twice.
int FOX16_Gui::inputBox(uint32_t flags, const char *title, const char *text, char *buffer, int minLen, int maxLen,
                        uint32_t guiid) {
  bool remember = false;
  FOX16_PasswordDialog dlg(getParentWindow(), title ? title : "", getPlainText(text),
                           !(flags & VELK_GUI_INPUT_FLAGS_SHOW), flags & VELK_GUI_INPUT_FLAGS_CONFIRM, false, minLen,
                           maxLen);
  (void)guiid;
  (void)remember;
  if (!dlg.execute(PLACEMENT_OWNER)) return VELK_ERROR_USER_ABORTED;
  FXString value = dlg.getField()->getText();
  // The dialog accepts at most maxLen - 1 characters, so the text and its zero fit a buffer of
  // maxLen bytes. After a cancel the buffer is left untouched.
  std::memcpy(buffer, value.text(), value.length() + 1);
  value.assign('\0', value.length());
  dlg.wipe();
  return 0;
}

int FOX16_Gui::askPassword(uint32_t flags, const char *, const char *title, const char *text, char *buffer, int minLen,
                           int maxLen, bool offerRemember, bool *remember, uint32_t) {
  FOX16_PasswordDialog dlg(getParentWindow(), title ? title : fox16Tr("Password"), getPlainText(text), true,
                           flags & VELK_GUI_INPUT_FLAGS_CONFIRM, offerRemember, minLen, maxLen);
  if (!dlg.execute(PLACEMENT_OWNER)) return VELK_ERROR_USER_ABORTED;
  FXString value = dlg.getField()->getText();
  std::memcpy(buffer, value.text(), value.length() + 1);
  value.assign('\0', value.length());
  // The box is missing when keeping the PIN was not offered, which counts as no. After a cancel
  // remember is not written, so the caller must have set it beforehand.
  if (remember) *remember = dlg.getRememberBox() && dlg.getRememberBox()->getCheck();
  dlg.wipe();
  return 0;
}

// A certificate is always the user's decision.
int FOX16_Gui::checkCert(const VELK_GUI_CERTINFO *cert, uint32_t guiid) {
  if (!cert) return VELK_ERROR_INVALID;
  FXString text;
  text.format(
      "The server presented a certificate that needs your decision:\n\n"
      "Subject: %s\nIssuer: %s\nFingerprint: %s\nValid from %s until %s\n\n%s\n\nDo you accept it?",
      cert->subject ? cert->subject : "", cert->issuer ? cert->issuer : "", cert->fingerprint ? cert->fingerprint : "",
      cert->validFrom ? cert->validFrom : "", cert->validUntil ? cert->validUntil : "",
      cert->statusText ? cert->statusText : "");
  // Built directly and not through messageBox, so that a non-interactive run cannot answer it by
  // default. The flags name the second button, Reject, as the initial one.
  FOX16_MessageDialog dlg(
      getParentWindow(),
      VELK_GUI_MSG_FLAGS_TYPE_WARN | VELK_GUI_MSG_FLAGS_CONFIRM_B2 | VELK_GUI_MSG_FLAGS_SEVERITY_DANGEROUS,
      fox16Tr("Certificate"), text, fox16Tr("Accept"), fox16Tr("Reject"), nullptr);
  (void)guiid;
  // Only the first button accepts. Reject gives 2 and closing the window gives 0, and both count
  // as a refusal.
  return dlg.execute(PLACEMENT_OWNER) == 1 ? 0 : VELK_ERROR_USER_ABORTED;
}

int FOX16_Gui::getFileName(const char *title, int type, uint32_t, const char *patterns, VELK_BUFFER *path, uint32_t) {
  if (!path) return VELK_ERROR_INVALID;
  FXString chosen;
  if (type == CPPGUI_FILENAME_FOLDER) {
    FXDirDialog dlg(getParentWindow(), title ? title : fox16Tr("Choose a Folder"));
    if (!dlg.execute(PLACEMENT_OWNER)) return VELK_ERROR_USER_ABORTED;
    chosen = dlg.getDirectory();
  } else {
    FXFileDialog dlg(getParentWindow(), title ? title : fox16Tr("Choose a File"));
    // Saving must allow a name that does not exist yet, while opening needs an existing file.
    dlg.setSelectMode(type == CPPGUI_FILENAME_SAVE ? SELECTFILE_ANY : SELECTFILE_EXISTING);
    if (patterns && *patterns) dlg.setPatternList(patterns);
    // A file to write that is already there is replaced only when the user agrees.
    if (type == CPPGUI_FILENAME_SAVE)
      chosen = FXXChooseFileToWrite(
          dlg, [](FXFileDialog &d) { return d.execute(PLACEMENT_OWNER); }, fox16Tr("Replace File"),
          fox16Tr("The file \"%s\" already exists.\nDo you want to replace it?"));
    else if (dlg.execute(PLACEMENT_OWNER))
      chosen = dlg.getFilename();
  }
  if (chosen.empty()) return VELK_ERROR_USER_ABORTED;
  return VELK_Buffer_AppendString(path, chosen.text());
}

FOX16_ProgressDialog *FOX16_Gui::getProgressDialog(uint32_t id) const {
  // Id 0 stands for the display with the highest id, normally the one started last.
  if (id == 0) return progress.empty() ? nullptr : progress.rbegin()->second.get();
  auto it = progress.find(id);
  return it == progress.end() ? nullptr : it->second.get();
}

uint32_t FOX16_Gui::progressStart(uint32_t flags, const char *title, const char *text, uint64_t total, uint32_t) {
  uint32_t id = nextProgressId++;
  // 0 is reserved for that meaning, so after 4294967295 the counter goes on at 1.
  if (nextProgressId == 0) nextProgressId = 1;
  auto dlg = std::make_unique<FOX16_ProgressDialog>(getParentWindow(), flags, title ? title : "",
                                                    text ? getPlainText(text) : FXString(), total);
  dlg->showIfDue();
  progress[id] = std::move(dlg);
  // The caller goes straight back to its work, so the new window is painted now and not at the
  // next event.
  app->repaint();
  return id;
}

// Also lets the toolkit handle waiting events, so the Abort button can be pressed.
int FOX16_Gui::progressAdvance(uint32_t id, uint64_t value) {
  FOX16_ProgressDialog *dlg = getProgressDialog(id);
  // An unknown id is no reason to stop the work, so it is not reported as an error.
  if (!dlg) return 0;
  if (value == VELK_GUI_PROGRESS_ONE)
    dlg->step();
  else
    dlg->setProgress(value);
  dlg->showIfDue();
  // The abort flag is read after the events, so a click handled in this call is reported by this
  // call.
  app->runWhileEvents();
  return dlg->isAborted() ? VELK_ERROR_USER_ABORTED : 0;
}

int FOX16_Gui::progressLog(uint32_t id, int level, const char *text) {
  FOX16_ProgressDialog *dlg = getProgressDialog(id);
  if (!dlg || !text) return 0;
  dlg->addLog(level, FXString(text));
  // A warning or worse brings up a display that is still hidden, but showIfDue keeps to the delay
  // even then.
  if (level <= VELK_LoggerLevel_Warning && (dlg->getFlags() & VELK_GUI_PROGRESS_SHOW_LOG)) dlg->showIfDue();
  app->runWhileEvents();
  return 0;
}

int FOX16_Gui::progressEnd(uint32_t id) {
  if (id == 0 && !progress.empty()) id = progress.rbegin()->first;
  auto it = progress.find(id);
  if (it == progress.end()) return VELK_ERROR_NOT_FOUND;
  // This may wait until the user closes the window; only then is the dialog deleted. Displays
  // started meanwhile do not disturb the iterator, since map iterators survive insertions.
  it->second->finish();
  progress.erase(it);
  return 0;
}
