#pragma once
// The optical TAN dialog: the bank's text, the flicker code for the TAN generator with
// buttons to size it, and the field for the TAN the generator shows.
#include <widgora/foxclass.h>

#include <dialogs/tan/ff_tandialog.h>

class FF_FlickerWidget;

class FF_FlickerDialog : public FF_TanDialog {
  FXX_DECLARE(FF_FlickerDialog)
public:
  enum {
    ID_WIDER = FF_TanDialog::ID_LAST,  // arrow-right
    ID_NARROWER,                       // arrow-left
    ID_HIGHER,                         // arrow-up
    ID_LOWER,                          // arrow-down
    ID_PLUS,
    ID_MINUS,
    ID_TAN,
    ID_LAST
  };
  // Default size of the flicker code in pixels, and the smallest the buttons make it.
  static constexpr FXint kDefaultFlickerWidth = 205;
  static constexpr FXint kDefaultFlickerHeight = 100;
  static constexpr FXint kMinFlickerWidth = 50;
  static constexpr FXint kMinFlickerHeight = 20;

  FF_FlickerDialog(FXXApp *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0,
                   FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_FlickerDialog() override;

  long onCmdSize(FXObject *, FXSelector, void *);
  long onCmdSpeed(FXObject *, FXSelector, void *);

  // Sizes from the dialog settings, then the code set and started (before the modal loop).
  void prepare(const FXString &flickerCode);
  // Stores the sizes and stops the flicker (after the modal loop).
  void finish();

  FF_FlickerWidget *getFlickerWidget() const { return flicker; }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog modally: true with the typed TAN in tan when accepted.
  static bool getTan(FXXApp *app, FXWindow *owner, const FXString &title, const FXString &text,
                     const FXString &flickerCode, int minLen, int bound, FXString &tan);
  // The same dialog on a fixed code, for trying a TAN generator.
  static bool runTest(FXXApp *app, FXWindow *owner);

  static bool run(FF_FlickerDialog &dialog, const FXString &flickerCode, FXString &tan);
  FF_FlickerWidget *flicker = nullptr;
};
