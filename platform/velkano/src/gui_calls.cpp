// Calls to the installed GUI: messages, questions, passwords with the password group,
// printing, certificates and dialogs.
#include <cstring>
#include <string>

#include <velkano/error.h>
#include <velkano/i18n.h>
#include <velkano/logger.h>

#include "gui_internal.h"

namespace {

bool isTextMethod(VELK_GUI_PASSWORD_METHOD methodId) {
  // The mask leaves just the family bits, so variants of the text method count as text too.
  return (methodId & VELK_Gui_PasswordMethod_Mask) == VELK_Gui_PasswordMethod_Text;
}

// Requests for a new secret and one-time secrets are never answered from the group.
bool usesPasswordGroup(const VELK_GUI *gui, uint32_t flags, const char *token,
                       VELK_GUI_PASSWORD_METHOD methodId) {
  // A token is required because it is the name under which the group stores the secret.
  return gui->passwordDb && token && *token && isTextMethod(methodId) &&
         !(flags & (VELK_GUI_INPUT_FLAGS_CONFIRM | VELK_GUI_INPUT_FLAGS_NOCACHE));
}

// Copies a secret of the password group into buffer when its length fits.
bool answerFromGroup(VELK_GUI *gui, const char *token, char *buffer, int minLen, int maxLen) {
  const char *stored = VELK_DB_GetCharValue(gui->passwordDb.get(), token, 0, nullptr);
  if (!stored) return false;
  size_t len = strlen(stored);
  // maxLen includes the NUL: with minLen 4 and maxLen 9, lengths 4 to 8 pass. The casts rely on
  // the range check in VELK_Gui_GetPassword. A refused value does not fail the request, since the
  // caller goes on to ask the GUI.
  if (len < static_cast<size_t>(minLen) || len >= static_cast<size_t>(maxLen)) {
    VELK_LOG_WARN(VELK_LOGDOMAIN, "Password for [%s] in the password group has an invalid length, ignoring",
                  token);
    return false;
  }
  // One byte more than the length, to bring the NUL along.
  memcpy(buffer, stored, len + 1);
  VELK_LOG_INFO(VELK_LOGDOMAIN, "Password for [%s] taken from the password group", token);
  return true;
}

}  // namespace

int VELK_Gui_MessageBox(uint32_t flags, const char *title, const char *text, const char *b1,
                        const char *b2, const char *b3, uint32_t guiid) {
  VELK_GUI *gui = VELK_Gui_GetGui();
  if (!gui || !gui->messageBoxFn) {
    // With nobody to show it to, the message goes to the log, and the error tells the caller that
    // no button was chosen.
    VELK_LOG_NOTICE(nullptr, "%s: %s", title ? title : "", text ? text : "");
    return VELK_ERROR_NOT_AVAILABLE;
  }
  return gui->messageBoxFn(gui, flags, title, text, b1, b2, b3, guiid);
}

int VELK_Gui_InputBox(uint32_t flags, const char *title, const char *text, char *buffer,
                      int minLen, int maxLen, uint32_t guiid) {
  // maxLen counts the NUL, so the longest answer has maxLen - 1 characters and minLen must be
  // below maxLen.
  if (!buffer || maxLen < 1 || minLen < 0 || minLen >= maxLen) return VELK_ERROR_INVALID;
  // Emptied before looking for a GUI, so the caller finds an empty text even when there is none to
  // ask.
  buffer[0] = 0;
  VELK_GUI *gui = VELK_Gui_GetGui();
  if (!gui || !gui->inputBoxFn) return VELK_ERROR_NOT_AVAILABLE;
  return gui->inputBoxFn(gui, flags, title, text, buffer, minLen, maxLen, guiid);
}

int VELK_Gui_ShowError(const char *title, const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = velk_gui::formatV(format, args);
  va_end(args);
  VELK_GUI *gui = VELK_Gui_GetGui();
  // Unlike VELK_Gui_MessageBox, logging counts as success here, as no answer is expected.
  if (!gui || !gui->messageBoxFn) {
    VELK_LOG_ERROR(nullptr, "%s: %s", title ? title : "", text.c_str());
    return 0;
  }
  int rv = gui->messageBoxFn(gui, VELK_GUI_MSG_FLAGS_TYPE_ERROR | VELK_GUI_MSG_FLAGS_CONFIRM_B1,
                             title, text.c_str(), VELK_I18N_Translate(VELK_LOGDOMAIN, "Dismiss"),
                             nullptr, nullptr, 0);
  // The box has one button, so which one was pressed tells nothing; positive answers become 0 and
  // errors pass through.
  return rv < 0 ? rv : 0;
}

// Tries the password group first and the GUI callback second. A text answer from the callback may
// be kept in the group, and VELK_Gui_SetPasswordStatus later removes it if it proves wrong.
int VELK_Gui_GetPassword(uint32_t flags, const char *token, const char *title, const char *text,
                         char *buffer, int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId,
                         VELK_DB_NODE *methodParams, uint32_t guiid) {
  if (!buffer || maxLen < 1 || minLen < 0 || minLen >= maxLen) return VELK_ERROR_INVALID;
  buffer[0] = 0;
  uint32_t family = methodId & VELK_Gui_PasswordMethod_Mask;
  // A family with no bits or with every bit of the mask set names no method.
  if (family == VELK_Gui_PasswordMethod_Unknown || family == VELK_Gui_PasswordMethod_Mask) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Invalid password method id %08x", methodId);
    return VELK_ERROR_INVALID;
  }
  VELK_GUI *gui = VELK_Gui_GetGui();
  if (!gui) return VELK_ERROR_NOT_AVAILABLE;
  // Decided once for both uses: a request that may not be answered from the group is not stored in
  // it either.
  bool useGroup = usesPasswordGroup(gui, flags, token, methodId);
  if (useGroup && answerFromGroup(gui, token, buffer, minLen, maxLen)) return 0;
  // Tested after the group, so a GUI without this callback can still answer with stored passwords.
  if (!gui->getPasswordFn) return VELK_ERROR_NOT_AVAILABLE;
  int rv = gui->getPasswordFn(gui, flags, token, title, text, buffer, minLen, maxLen, methodId,
                              methodParams, guiid);
  // An answer must end inside the buffer; one that fills it without a terminator is refused
  // rather than cut, since a cut secret is a wrong one.
  if (rv >= 0 && !memchr(buffer, 0, static_cast<size_t>(maxLen))) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "Password answer does not fit into %d bytes", maxLen);
    rv = VELK_ERROR_INVALID;
  }
  if (rv < 0) {
    // The callback may have written part of a secret, so the whole buffer is wiped; explicit_bzero
    // is not optimised away as a plain memset could be.
    explicit_bzero(buffer, static_cast<size_t>(maxLen));
    return rv;
  }
  // A cache keeps what the user entered for the rest of the run.
  if (useGroup && !gui->passwordDbPersistent)
    VELK_DB_SetCharValue(gui->passwordDb.get(), VELK_DB_FLAGS_OVERWRITE_VARS, token, buffer);
  return rv;
}

int VELK_Gui_SetPasswordStatus(const char *token, const char *pin, int status, uint32_t guiid) {
  VELK_GUI *gui = VELK_Gui_GetGui();
  if (!gui) return 0;
  VELK_DB_NODE *db = gui->passwordDb.get();
  bool hasToken = token && *token;
  // The group is updated whether or not the GUI has a status callback.
  if (db) {
    // A bad password goes even from a persistent group; otherwise the next request would be
    // answered with the same wrong one. The remove status below leaves a persistent group alone.
    if (status == VELK_Gui_PasswordStatus_Bad && hasToken) {
      VELK_DB_DeleteVar(db, token);
    } else if (status == VELK_Gui_PasswordStatus_Remove && !gui->passwordDbPersistent) {
      // With a token just that entry goes, without one the whole group is emptied.
      if (hasToken)
        VELK_DB_DeleteVar(db, token);
      else
        VELK_DB_ClearGroup(db, nullptr);
    }
  }
  // Having no callback is no error, as the group has been dealt with by now.
  if (!gui->setPasswordStatusFn) return 0;
  return gui->setPasswordStatusFn(gui, token, pin, static_cast<VELK_GUI_PASSWORD_STATUS>(status),
                                  guiid);
}

int VELK_Gui_Print(const char *docTitle, const char *docType, const char *descr, const char *text,
                   uint32_t guiid) {
  VELK_GUI *gui = VELK_Gui_GetGui();
  if (!gui || !gui->printFn) return VELK_ERROR_NOT_AVAILABLE;
  return gui->printFn(gui, docTitle, docType, descr, text, guiid);
}

int VELK_Gui_CheckCert(const VELK_GUI_CERTINFO *cert, uint32_t guiid) {
  if (!cert) return VELK_ERROR_INVALID;
  VELK_GUI *gui = VELK_Gui_GetGui();
  // With nobody to ask, the certificate is refused with the code for a user's abort, so a missing
  // GUI cannot pass for consent.
  if (!gui || !gui->checkCertFn) {
    VELK_LOG_ERROR(VELK_LOGDOMAIN, "No GUI to ask about a certificate, refused");
    return VELK_ERROR_USER_ABORTED;
  }
  return gui->checkCertFn(gui, cert, guiid);
}

int VELK_Gui_ExecDialog(VELK_DIALOG *dlg, uint32_t guiid) {
  if (!dlg) return VELK_ERROR_INVALID;
  VELK_GUI *gui = VELK_Gui_GetGui();
  if (!gui || !gui->execDialogFn) return VELK_ERROR_NOT_AVAILABLE;
  return gui->execDialogFn(gui, dlg, guiid);
}
