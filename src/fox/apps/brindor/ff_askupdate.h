#pragma once
// Shows the newer releases and asks whether to install one.
#include <fx.h>

class FF_App;

class FF_AskUpdate : public FXDialogBox {
  FXDECLARE(FF_AskUpdate)
protected:
  FF_AskUpdate() = default;

public:
  FF_AskUpdate(FF_App *app, FXWindow *owner, const FXString &title, const FXString &text,
               FXuint opts = DECOR_ALL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
               FXint pl = 10, FXint pr = 10, FXint pt = 10, FXint pb = 10, FXint hs = 4, FXint vs = 4);

  // Runs the dialog modally → true when the user chose "Update".
  static bool askUpdate(FF_App *app, FXWindow *owner, const FXString &title, const FXString &text);

  FXint getDefaultHeight() override;
  void init();
  void fini();

  FXText *getText() const { return text; }
  FXButton *getAbortButton() const { return abortButton; }
  FXButton *getUpdateButton() const { return updateButton; }

  long onCmdAccept(FXObject *, FXSelector, void *);
  long onCmdCancel(FXObject *, FXSelector, void *);

private:
  FF_App *app = nullptr;
  FXText *text = nullptr;
  FXButton *abortButton = nullptr;
  FXButton *updateButton = nullptr;
};
