#pragma once
// The about box: the program's name, version and a short description.
#include <fx.h>

class FF_App;

class FF_About : public FXDialogBox {
  FXDECLARE(FF_About)
protected:
  FF_About() = default;

public:
  FF_About(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0,
           FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 10, FXint pr = 10, FXint pt = 10,
           FXint pb = 10, FXint hs = 4, FXint vs = 4);

  // Runs the about box modally → 0.
  static int showAbout(FF_App *app, FXWindow *owner, const FXString &title);

  FXint getDefaultHeight() override;
  // Restores the stored size and sets the text; fini stores the size.
  void init();
  void fini();

  FXLabel *getLabel() const { return label; }

  long onCmdAccept(FXObject *, FXSelector, void *);
  long onCmdCancel(FXObject *, FXSelector, void *);

private:
  FF_App *app = nullptr;
  FXLabel *label = nullptr;
};
