#pragma once
// The TAN dialog for a challenge picture: the bank's text, the picture and the TAN field.
#include <widgora/foxclass.h>

#include <dialogs/tan/ff_tandialog.h>

class FF_TanImageDialog : public FF_TanDialog {
  FXX_DECLARE(FF_TanImageDialog)
public:
  enum { ID_TAN = FF_TanDialog::ID_LAST, ID_LAST };

  FF_TanImageDialog(FXXApp *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL, FXint x = 0,
                    FXint y = 0, FXint w = 0, FXint h = 0);
  ~FF_TanImageDialog() override;

  // Size from the dialog settings, then the picture shown at its own size.
  void prepare(FXImage *image);
  // Stores the size (after the modal loop).
  void finish();

  FXImageFrame *getImageFrame() const { return imageFrame; }

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog modally: true with the typed TAN in tan when accepted. The image
  // stays the caller's.
  static bool getTan(FXXApp *app, FXWindow *owner, const FXString &title, const FXString &text, FXImage *image,
                     int minLen, int bound, FXString &tan);

  FXImageFrame *imageFrame = nullptr;
};
