#pragma once
// The utility library's GUI on FOX 1.6: message and input boxes, progress dialogs with log
// lines and an abort button, the plain password dialog, certificate questions, file-name
// prompts and the runner of dialog descriptions.
#include <cstdint>
#include <map>
#include <memory>

#include <fx.h>

#include <velkgui/cppgui.h>

class FOX16_ProgressDialog;

class FOX16_Gui : public CppGui {
public:
  explicit FOX16_Gui(FXApp *app);
  ~FOX16_Gui() override;

  FXApp *getApp() const { return app; }

  int messageBox(uint32_t flags, const char *title, const char *text, const char *b1, const char *b2, const char *b3,
                 uint32_t guiid) override;
  int inputBox(uint32_t flags, const char *title, const char *text, char *buffer, int minLen, int maxLen,
               uint32_t guiid) override;
  uint32_t progressStart(uint32_t flags, const char *title, const char *text, uint64_t total,
                         uint32_t parentId) override;
  int progressAdvance(uint32_t id, uint64_t progress) override;
  int progressLog(uint32_t id, int level, const char *text) override;
  int progressEnd(uint32_t id) override;
  int askPassword(uint32_t flags, const char *token, const char *title, const char *text, char *buffer, int minLen,
                  int maxLen, bool offerRemember, bool *remember, uint32_t guiid) override;
  int checkCert(const VELK_GUI_CERTINFO *cert, uint32_t guiid) override;
  int getFileName(const char *title, int type, uint32_t flags, const char *patterns, VELK_BUFFER *path,
                  uint32_t guiid) override;
  int execDialog(VELK_DIALOG *dlg, uint32_t guiid) override;
  int openDialog(VELK_DIALOG *dlg, uint32_t guiid) override;
  int closeDialog(VELK_DIALOG *dlg) override;
  int runDialog(VELK_DIALOG *dlg, int untilEnd) override;

  // The HTML form of a library text: the content of its "<html>...</html>" part when it
  // has one, otherwise the text with "&", "<", ">" escaped and line feeds as "<br>".
  static FXString getHtmlText(const char *text);
  // The text a message shows: the part before "<html>", or the whole text.
  static FXString getPlainText(const char *text);

  // The progress dialog of an id (for tests and subclasses), or NULL.
  FOX16_ProgressDialog *getProgressDialog(uint32_t id) const;

protected:
  // The window dialogs are placed over: the active top-level window.
  FXWindow *getParentWindow() const;

private:
  FXApp *app;
  uint32_t nextProgressId = 1;
  std::map<uint32_t, std::unique_ptr<FOX16_ProgressDialog>> progress;
  std::map<VELK_DIALOG *, std::unique_ptr<FXDialogBox>> openDialogs;
};
