#pragma once
// What the TAN dialogs share: the bank's text in an HTML label at the top, the row with
// the TAN field, a separator and the "Cancel" and "Ok" buttons at the bottom, the length
// rule for the TAN (minimum <= length < bound) and the dialog size kept in the settings.
#include <fx.h>

class FXXApp;
class FOX16_HtmlLabel;
typedef struct VELK_DB_NODE VELK_DB_NODE;

class FF_TanDialog : public FXDialogBox {
  FXDECLARE(FF_TanDialog)
protected:
  FF_TanDialog() = default;
  // Builds the frame and the HTML label; the subclass adds its rows into getFrame() and
  // then calls addTanRows with the id its TAN field sends.
  FF_TanDialog(FXXApp *app, FXWindow *owner, const FXString &title, FXuint opts, FXint x, FXint y, FXint w,
               FXint h);
  void addTanRows(FXSelector tanId);
  FXVerticalFrame *getFrame() const { return frame; }

  // The settings stored under name (NULL when none; the caller frees it), and the dialog
  // size taken from them when "width" and "height" are both above 0.
  VELK_DB_NODE *readConfig(const char *name);
  void restoreSize(VELK_DB_NODE *config);
  // Grows the dialog to its contents' size where it is smaller, so that nothing is cut.
  void growToContents();
  // A new group "config" with the dialog's "width" and "height"; the caller frees it.
  VELK_DB_NODE *sizeConfig();
  // Stores config under name; a failure is logged.
  void storeConfig(const char *name, VELK_DB_NODE *config);
  // Runs the modal loop: true with the TAN in tan when the user accepted.
  bool runModal(FXString &tan);

  FXXApp *app = nullptr;

public:
  long onCmdCancel(FXObject *, FXSelector, void *);
  long onCmdAccept(FXObject *, FXSelector, void *);
  // The TAN field: Enter accepts like "Ok", an edit enables "Ok" for a TAN of valid length.
  long onCmdTan(FXObject *, FXSelector, void *);
  long onChgTan(FXObject *, FXSelector, void *);

  void setTanBounds(int minimum, int bound);
  bool tanLengthAccepted() const;
  void setText(const FXString &text);
  FXTextField *getTanField() const { return tanField; }
  FXButton *getOkButton() const { return okButton; }

private:
  int minimum = 4;
  int bound = 6;
  FXVerticalFrame *frame = nullptr;
  FOX16_HtmlLabel *label = nullptr;
  FXTextField *tanField = nullptr;
  FXButton *okButton = nullptr;
};

// Translation of a text of the program.
const char *ff_tr(const char *text);
