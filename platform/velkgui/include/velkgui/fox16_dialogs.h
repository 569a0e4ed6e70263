#pragma once
// The dialogs FOX16_Gui shows; public so tests and screenshots can find and drive them.
#include <cstdint>
#include <string>

#include <fx.h>
#include <widgora/foxclass.h>

// A progress display: title text, an optional progress bar, log lines and an abort button.
class FOX16_ProgressDialog : public FXDialogBox {
  FXX_DECLARE(FOX16_ProgressDialog)
public:
  enum { ID_ABORT = FXDialogBox::ID_LAST, ID_CLOSE, ID_LAST };
  FOX16_ProgressDialog(FXWindow *owner, uint32_t flags, const FXString &title, const FXString &text, uint64_t total);
  long onCmdAbort(FXObject *, FXSelector, void *);
  long onCmdClose(FXObject *, FXSelector, void *);

  void setProgress(uint64_t done);
  void step() { setProgress(done + 1); }
  void addLog(int level, const FXString &line);
  bool isAborted() const { return aborted; }
  uint32_t getFlags() const { return flags; }
  FXText *getLog() const { return log; }
  FXButton *getAbortButton() const { return abortButton; }
  FXProgressBar *getBar() const { return bar; }
  // Ends the display: with "keep open" it waits for the user's Close.
  void finish();
  // Shows the dialog when it is due (at once, or after a moment for delayed ones).
  void showIfDue();

private:
  uint32_t flags = 0;
  uint64_t done = 0;
  uint64_t total = 0;
  bool aborted = false;
  bool closed = false;
  FXlong startTime = 0;
  FXLabel *textLabel = nullptr;
  FXProgressBar *bar = nullptr;
  FXText *log = nullptr;
  FXButton *abortButton = nullptr;
  FXButton *closeButton = nullptr;
};

// The plain password dialog: one field (two to compare for a new secret) and, when a
// password store is there, a box to keep the secret in it.
class FOX16_PasswordDialog : public FXDialogBox {
  FXX_DECLARE(FOX16_PasswordDialog)
public:
  FOX16_PasswordDialog(FXWindow *owner, const FXString &title, const FXString &text, bool secret, bool confirm,
                       bool offerRemember, int minLen, int maxLen);
  ~FOX16_PasswordDialog() override;
  long onCmdAccept(FXObject *, FXSelector, void *);

  FXTextField *getField() const { return field; }
  // Shown with the focus in the secret's field, so that what the user types at once is kept.
  void show(FXuint placement) override;
  FXTextField *getConfirmField() const { return confirmField; }
  FXCheckButton *getRememberBox() const { return rememberBox; }
  FXLabel *getProblemLabel() const { return problem; }
  // Clears the fields' texts (they held a secret).
  void wipe();

private:
  FXTextField *field = nullptr;
  FXTextField *confirmField = nullptr;
  FXCheckButton *rememberBox = nullptr;
  FXLabel *problem = nullptr;
  int minLen = 0;
  int maxLen = 0;
};

// A message with up to three buttons; execute() answers the button's number (0: closed).
class FOX16_MessageDialog : public FXDialogBox {
  FXX_DECLARE(FOX16_MessageDialog)
public:
  enum { ID_BUTTON1 = FXDialogBox::ID_LAST, ID_BUTTON2, ID_BUTTON3, ID_LAST };
  FOX16_MessageDialog(FXWindow *owner, uint32_t flags, const FXString &title, const FXString &text, const char *b1,
                      const char *b2, const char *b3);
  long onCmdButton(FXObject *, FXSelector, void *);
  FXButton *getButton(int n) const { return n >= 1 && n <= 3 ? buttons[n - 1] : nullptr; }

private:
  FXButton *buttons[3] = {nullptr, nullptr, nullptr};
};
