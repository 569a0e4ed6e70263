#pragma once
// Shows the newer releases and asks whether to install one.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>

class FF_App;

class FF_AskUpdate : public FF_Dialog {
  FXX_DECLARE(FF_AskUpdate)
public:
  FF_AskUpdate(FF_App *app, FXWindow *owner, const FXString &title, const FXString &text, FXuint opts = DECOR_ALL,
               FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 10, FXint pr = 10, FXint pt = 10,
               FXint pb = 10, FXint hs = 4, FXint vs = 4);

  // Runs the dialog modally → true when the user chose "Update".
  static bool askUpdate(FF_App *app, FXWindow *owner, const FXString &title, const FXString &text);

  FXint getDefaultHeight() override;

  FXText *getText() const { return text; }
  FXButton *getAbortButton() const { return abortButton; }
  FXButton *getUpdateButton() const { return updateButton; }

private:
  FF_App *app = nullptr;
  FXText *text = nullptr;
  FXButton *abortButton = nullptr;
  FXButton *updateButton = nullptr;
};
