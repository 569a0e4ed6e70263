#pragma once
// The about box: the program's name, version and a short description, shown as HTML.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>

class FF_App;
class FOX16_HtmlLabel;

class FF_About : public FF_Dialog {
  FXX_DECLARE(FF_About)
public:
  FF_About(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0, FXint y = 0,
           FXint w = 0, FXint h = 0, FXint pl = 10, FXint pr = 10, FXint pt = 10, FXint pb = 10, FXint hs = 4,
           FXint vs = 4);

  // Runs the about box modally → 0.
  static int showAbout(FF_App *app, FXWindow *owner, const FXString &title);

  FXint getDefaultHeight() override;
  // Restores the stored size (480 x 400 without one) and sets the text; fini (the base's)
  // stores the size.
  void init() override;

  FOX16_HtmlLabel *getLabel() const { return label; }

private:
  FF_App *app = nullptr;
  FOX16_HtmlLabel *label = nullptr;
};
