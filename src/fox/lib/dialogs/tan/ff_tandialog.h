#pragma once
// What the TAN dialogs share: the bank's text in an HTML label at the top, the row with
// the TAN field, and the dialogs' button row ("Cancel" at the right edge, "Ok" to its
// left, enabled only for a TAN of valid length: minimum <= length < bound).
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>

class FXXApp;
class FOX16_HtmlLabel;

class FF_TanDialog : public FF_Dialog {
  FXX_DECLARE(FF_TanDialog)
public:
  // The TAN field: Enter accepts like "Ok", an edit enables "Ok" for a TAN of valid length.
  long onCmdTan(FXObject *, FXSelector, void *);
  long onChgTan(FXObject *, FXSelector, void *);

  // VELK_ERROR_INVALID while the TAN's length is outside the bounds ("Ok" is disabled then,
  // so nothing is shown).
  int checkInput(bool quiet) override;
  void setTanBounds(int minimum, int bound);
  bool tanLengthAccepted() const;
  void setText(const FXString &text);
  FXTextField *getTanField() const { return tanField; }
  FXButton *getOkButton() const { return okButton; }

protected:
  // Builds the frame and the HTML label; the subclass adds its rows into getFrame() and
  // then calls addTanRows with the id its TAN field sends.
  FF_TanDialog(FXXApp *app, FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y, FXint w, FXint h);
  void addTanRows(FXSelector tanId);
  FXVerticalFrame *getFrame() const { return frame; }

  // Runs the shown dialog through ffRunModal: true with the TAN in tan when the user accepted.
  bool runModal(FXString &tan);

  FXXApp *app = nullptr;

private:
  int minimum = 4;
  int bound = 6;
  FXVerticalFrame *frame = nullptr;
  FOX16_HtmlLabel *label = nullptr;
  FXTextField *tanField = nullptr;
  FXButton *okButton = nullptr;
};
