#pragma once
// The utility library's abstract GUI as a C++ object: every slot of VELK_GUI calls a
// virtual of this class, so a toolkit GUI overrides only what it shows. Install it with
// VELK_Gui_SetGui(gui->getCInterface()).
//
// Secrets: PIN requests are answered first from the password group (the run's cache or a
// PIN file) and from the password store, then asked. A PIN the user asks to keep is saved
// to the store; a PIN reported bad is removed from both. The cache is emptied on status 4
// (VELK_Gui_PasswordStatus_Remove without a token) and when the GUI goes away.
#include <cstdint>
#include <set>
#include <string>

#include <velkano/gui.h>
#include <velkano/holders.h>

typedef struct VELK_BUFFER VELK_BUFFER;
typedef struct VELK_PASSWORD_STORE VELK_PASSWORD_STORE;

// getFileName types.
enum { CPPGUI_FILENAME_OPEN = 0, CPPGUI_FILENAME_SAVE = 1, CPPGUI_FILENAME_FOLDER = 2 };

class CppGui {
public:
  CppGui();
  CppGui(const CppGui &) = delete;
  CppGui &operator=(const CppGui &) = delete;
  virtual ~CppGui();

  virtual int print(const char *docTitle, const char *docType, const char *descr, const char *text, uint32_t guiid);
  virtual int getPassword(uint32_t flags, const char *token, const char *title, const char *text, char *buffer,
                          int minLen, int maxLen, VELK_GUI_PASSWORD_METHOD methodId, VELK_DB_NODE *methodParams,
                          uint32_t guiid);
  virtual int setPasswordStatus(const char *token, const char *pin, int status, uint32_t guiid);
  virtual int checkCert(const VELK_GUI_CERTINFO *cert, uint32_t guiid);
  // The log hook: every logger message; the base does nothing with it.
  virtual int writeLogMessage(const char *logDomain, int level, const char *text);
  virtual int execDialog(VELK_DIALOG *dlg, uint32_t guiid);
  virtual int openDialog(VELK_DIALOG *dlg, uint32_t guiid);
  virtual int closeDialog(VELK_DIALOG *dlg);
  virtual int runDialog(VELK_DIALOG *dlg, int untilEnd);
  // Asks for a file or folder; the path is appended to path → 0, VELK_ERROR_USER_ABORTED cancelled.
  virtual int getFileName(const char *title, int type, uint32_t flags, const char *patterns, VELK_BUFFER *path,
                          uint32_t guiid);

  // What a toolkit shows. The base has no toolkit: questions fail with VELK_ERROR_NOT_AVAILABLE.
  virtual int messageBox(uint32_t flags, const char *title, const char *text, const char *b1, const char *b2,
                         const char *b3, uint32_t guiid);
  virtual int inputBox(uint32_t flags, const char *title, const char *text, char *buffer, int minLen, int maxLen,
                       uint32_t guiid);
  virtual uint32_t progressStart(uint32_t flags, const char *title, const char *text, uint64_t total,
                                 uint32_t parentId);
  virtual int progressAdvance(uint32_t id, uint64_t progress);
  virtual int progressLog(uint32_t id, int level, const char *text);
  virtual int progressEnd(uint32_t id);
  // The plain password dialog: asks the user; *remember is set when the user wants the
  // secret kept in the password store (offered when offerRemember).
  virtual int askPassword(uint32_t flags, const char *token, const char *title, const char *text, char *buffer,
                          int minLen, int maxLen, bool offerRemember, bool *remember, uint32_t guiid);

  VELK_GUI *getCInterface() const { return cgui.get(); }
  static CppGui *fromCInterface(VELK_GUI *gui);

  // The run's PIN cache (persistent 0) or a PIN file's group (1); the GUI takes it over.
  void setPasswordDb(VELK_DB_NODE *group, int persistent);
  // The store stays the caller's and must live as long as the GUI uses it. A store set anew
  // is used again after one given up.
  void setPasswordStore(VELK_PASSWORD_STORE *store) {
    passwordStore = store;
    storeGivenUp = false;
  }
  VELK_PASSWORD_STORE *getPasswordStore() const { return passwordStore; }

private:
  velk::GuiPtr cgui;
  VELK_PASSWORD_STORE *passwordStore = nullptr;
  // The store refused the master password three times (or cannot be read): it is neither
  // read nor offered for the rest of the session, and its master password not asked again.
  bool storeGivenUp = false;
};
