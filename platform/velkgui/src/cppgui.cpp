/*
 * Puts a C++ object behind the utility library's C GUI handle. The constructor stores its own
 * pointer in the handle and installs callbacks; a C call arrives in one of them, which looks the
 * object up again and forwards to a virtual method. Most of the base methods are fallbacks that
 * report an error or do nothing, but password handling is complete: getPassword tries the password
 * store first, then asks through askPassword and may keep what was typed. Once the store is given
 * up, getPassword no longer consults it.
 */
#include <velkgui/cppgui.h>

#include <string>

#include <velkano/dbnode.h>
#include <velkano/error.h>
#include <velkano/logger.h>
#include <velkano/passwordstore.h>

namespace {

constexpr const char *kLogDomain = "velkgui";

// Keyed-data id of the C++ object behind a VELK_GUI.
uint32_t cppGuiKey() {
  static const uint32_t key = VELK_Inherit_MakeId("CppGui");
  return key;
}

// The callbacks below use the result without a null check, so they may only run on a handle that
// the CppGui constructor has prepared.
CppGui *self(VELK_GUI *gui) { return CppGui::fromCInterface(gui); }

int cMessageBox(VELK_GUI *g, uint32_t flags, const char *title, const char *text, const char *b1, const char *b2,
                const char *b3, uint32_t guiid) {
  return self(g)->messageBox(flags, title, text, b1, b2, b3, guiid);
}
int cInputBox(VELK_GUI *g, uint32_t flags, const char *title, const char *text, char *buffer, int minLen, int maxLen,
              uint32_t guiid) {
  return self(g)->inputBox(flags, title, text, buffer, minLen, maxLen, guiid);
}
uint32_t cProgressStart(VELK_GUI *g, uint32_t flags, const char *title, const char *text, uint64_t total,
                        uint32_t parentId) {
  return self(g)->progressStart(flags, title, text, total, parentId);
}
int cProgressAdvance(VELK_GUI *g, uint32_t id, uint64_t progress) { return self(g)->progressAdvance(id, progress); }
int cProgressLog(VELK_GUI *g, uint32_t id, int level, const char *text) {
  return self(g)->progressLog(id, level, text);
}
int cProgressEnd(VELK_GUI *g, uint32_t id) { return self(g)->progressEnd(id); }
int cPrint(VELK_GUI *g, const char *docTitle, const char *docType, const char *descr, const char *text,
           uint32_t guiid) {
  return self(g)->print(docTitle, docType, descr, text, guiid);
}
int cGetPassword(VELK_GUI *g, uint32_t flags, const char *token, const char *title, const char *text, char *buffer,
                 int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *methodParams,
                 uint32_t guiid) {
  return self(g)->getPassword(flags, token, title, text, buffer, minLen, maxLen, methodId, methodParams, guiid);
}
int cSetPasswordStatus(VELK_GUI *g, const char *token, const char *pin, VELK_GUI_PASSWORD_STATUS status,
                       uint32_t guiid) {
  return self(g)->setPasswordStatus(token, pin, status, guiid);
}
int cCheckCert(VELK_GUI *g, const VELK_GUI_CERTINFO *cert, uint32_t guiid) { return self(g)->checkCert(cert, guiid); }
int cLog(VELK_GUI *g, const char *domain, int level, const char *text) {
  return self(g)->writeLogMessage(domain, level, text);
}
int cExecDialog(VELK_GUI *g, VELK_DIALOG *dlg, uint32_t guiid) { return self(g)->execDialog(dlg, guiid); }

// Why a PIN the user asked to keep was not kept, for the user.
std::string notKeptText(int rv) {
  // The reason is picked by error code. A code not listed gets the last text, so a new store error
  // is reported as a write failure until it has a case of its own.
  const char *why = rv == VELK_ERROR_BAD_DATA       ? "the master password was wrong"
                    : rv == VELK_ERROR_USER_ABORTED ? "no master password was given"
                    : rv == VELK_ERROR_INVALID      ? "the master password was too short"
                                                    : "the password store could not be written";
  return std::string("The PIN could not be kept in the password store:\n") + why +
         ".\nA PIN kept there before will not be used; the PIN will be asked next time.";
}

const char *const kStoreGivenUpText =
    "The password store is not used in this session:\nthe master password was wrong three times, or the store "
    "cannot be read.\nPINs are asked and not kept until the program is started again.";

bool isTextMethod(VELK_GUI_PASSWORD_METHOD m) {
  // Only the method bits are compared, so other bits set in the value do not keep a text PIN out
  // of the store.
  return (m & VELK_Gui_PasswordMethod_Mask) == VELK_Gui_PasswordMethod_Text;
}

}  // namespace

CppGui::CppGui() : cgui(VELK_Gui_new()) {
  VELK_GUI *gui = cgui.get();
  // Each callback finds its object through this entry, so it is stored under the key that
  // fromCInterface searches with.
  VELK_GUI__INHERIT_SETDATA(gui, "CppGui", cppGuiKey(), this, nullptr);
  // openDialog, closeDialog, runDialog and getFileName get no callback here: overriding them
  // serves C++ callers, not these hooks.
  VELK_Gui_SetMessageBoxFn(gui, cMessageBox);
  VELK_Gui_SetInputBoxFn(gui, cInputBox);
  VELK_Gui_SetProgressStartFn(gui, cProgressStart);
  VELK_Gui_SetProgressAdvanceFn(gui, cProgressAdvance);
  VELK_Gui_SetProgressLogFn(gui, cProgressLog);
  VELK_Gui_SetProgressEndFn(gui, cProgressEnd);
  VELK_Gui_SetPrintFn(gui, cPrint);
  VELK_Gui_SetGetPasswordFn(gui, cGetPassword);
  VELK_Gui_SetSetPasswordStatusFn(gui, cSetPasswordStatus);
  VELK_Gui_SetCheckCertFn(gui, cCheckCert);
  VELK_Gui_SetLogHookFn(gui, cLog);
  VELK_Gui_SetExecDialogFn(gui, cExecDialog);
}

// The run's PIN cache goes with the GUI; the GUI is uninstalled when it is installed.
CppGui::~CppGui() { VELK_Gui_SetPasswordDb(cgui.get(), nullptr, 0); }

CppGui *CppGui::fromCInterface(VELK_GUI *gui) {
  return gui ? static_cast<CppGui *>(VELK_Inherit_FindData(VELK_GUI__INHERIT_GETLIST(gui), cppGuiKey(), 0)) : nullptr;
}

void CppGui::setPasswordDb(VELK_DB_NODE *group, int persistent) {
  VELK_Gui_SetPasswordDb(cgui.get(), group, persistent);
}

int CppGui::print(const char *, const char *, const char *, const char *, uint32_t) { return VELK_ERROR_NOT_SUPPORTED; }

// The group was asked by the caller (VELK_Gui_GetPassword); here the store, then the user.
int CppGui::getPassword(uint32_t flags, const char *token, const char *title, const char *text, char *buffer,
                        int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *, uint32_t guiid) {
  // The store takes part only for a named token and a text PIN, and not when the PIN is to be
  // entered twice or must not be cached. With the confirm flag, for example, storable is false:
  // the store is not read, keeping the PIN is not offered, and the return after the question skips
  // the saving.
  bool storable = passwordStore && !storeGivenUp && token && *token && isTextMethod(methodId) &&
                  !(flags & (VELK_GUI_INPUT_FLAGS_CONFIRM | VELK_GUI_INPUT_FLAGS_NOCACHE));
  // Without the store the result counts as not found, the one value that later means there is no
  // kept PIN to set aside.
  int storeRv =
      storable ? VELK_PasswordStore_GetPassword(passwordStore, token, buffer, minLen, maxLen) : VELK_ERROR_NOT_FOUND;
  if (storable && storeRv == 0) return 0;
  if (storable && storeRv == VELK_ERROR_BAD_DATA) {
    // Three wrong master passwords: said once, and the store rests until the next start.
    storeGivenUp = true;
    VELK_LOG_WARN(kLogDomain, "The password store is given up for this session");
    messageBox(VELK_GUI_MSG_FLAGS_TYPE_ERROR, "Password Store", kStoreGivenUpText, "Ok", nullptr, nullptr, guiid);
  }
  bool remember = false;
  // The offer tests storeGivenUp again because it may have been set just above. storable itself
  // stays true, so the code after the question still sets aside the PIN that could not be read.
  int rv = askPassword(flags, token, title, text, buffer, minLen, maxLen, storable && !storeGivenUp, &remember, guiid);
  if (rv != 0 || !storable) return rv;
  // Zero also stands for nothing to save, so declining the offer raises no message. A failed save
  // does not spoil the call: the typed PIN stays in the buffer and rv is still returned.
  int srv = remember ? VELK_PasswordStore_SetPassword(passwordStore, token, buffer) : 0;
  if (srv < 0) {
    VELK_LOG_WARN(kLogDomain, "Could not keep the PIN in the password store (%d)", srv);
    messageBox(VELK_GUI_MSG_FLAGS_TYPE_ERROR, "Password Store", notKeptText(srv).c_str(), "Ok", nullptr, nullptr,
               guiid);
  }
  // A PIN typed in place of a kept one that could not be read (or replaced) may differ from
  // it: the kept one is no longer handed out unasked.
  if (srv < 0 || (!remember && storeRv != VELK_ERROR_NOT_FOUND)) VELK_PasswordStore_SetAside(passwordStore, token);
  return rv;
}

// Group entries are handled by the caller; a bad secret also leaves the store.
int CppGui::setPasswordStatus(const char *token, const char *, int status, uint32_t) {
  // Only a bad status changes the store, so that a PIN known to be wrong is not handed out again.
  // An empty token names no entry and is skipped.
  if (status == VELK_Gui_PasswordStatus_Bad && token && *token && passwordStore)
    VELK_PasswordStore_RemovePassword(passwordStore, token);
  return 0;
}

// The fallback is an error and not 0, the value with which FOX16_Gui reports an accepted
// certificate.
int CppGui::checkCert(const VELK_GUI_CERTINFO *, uint32_t) { return VELK_ERROR_NOT_AVAILABLE; }

int CppGui::writeLogMessage(const char *, int, const char *) { return 0; }

int CppGui::execDialog(VELK_DIALOG *, uint32_t) { return VELK_ERROR_NOT_AVAILABLE; }
int CppGui::openDialog(VELK_DIALOG *, uint32_t) { return VELK_ERROR_NOT_AVAILABLE; }
int CppGui::closeDialog(VELK_DIALOG *) { return VELK_ERROR_NOT_AVAILABLE; }
int CppGui::runDialog(VELK_DIALOG *, int) { return VELK_ERROR_NOT_AVAILABLE; }

int CppGui::getFileName(const char *, int, uint32_t, const char *, VELK_BUFFER *, uint32_t) {
  return VELK_ERROR_NOT_AVAILABLE;
}

int CppGui::messageBox(uint32_t, const char *, const char *, const char *, const char *, const char *, uint32_t) {
  return VELK_ERROR_NOT_AVAILABLE;
}
int CppGui::inputBox(uint32_t, const char *, const char *, char *, int, int, uint32_t) {
  return VELK_ERROR_NOT_AVAILABLE;
}
// Work must be able to run without a display: the id is 0, and the calls that follow report
// neither an error nor an abort.
uint32_t CppGui::progressStart(uint32_t, const char *, const char *, uint64_t, uint32_t) { return 0; }
int CppGui::progressAdvance(uint32_t, uint64_t) { return 0; }
int CppGui::progressLog(uint32_t, int, const char *) { return 0; }
int CppGui::progressEnd(uint32_t) { return 0; }

int CppGui::askPassword(uint32_t flags, const char *, const char *title, const char *text, char *buffer, int minLen,
                        int maxLen, bool, bool *remember, uint32_t guiid) {
  if (remember) *remember = false;
  // The show flag is removed, so a password is not echoed even if the caller set it. A plain input
  // box has no choice to keep the PIN, hence the false above.
  return inputBox(flags & ~VELK_GUI_INPUT_FLAGS_SHOW, title, text, buffer, minLen, maxLen, guiid);
}
