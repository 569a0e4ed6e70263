#pragma once
// The application settings held by the application object: external PDF viewer and e-mail
// client, the object database's cache limits, bank-account graphs, the password store, the
// release maturity the update accepts and the experimental modules; and on the tab
// "Business" the sender of the business documents, kept by the engine
// (BE_ReadSenderSettings). "Ok" writes the first back into the application object and the
// sender into the engine's settings; the book is not touched.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>

class FF_App;

// The number of fields of the business's sender data.
constexpr int FF_SETTINGS_SENDER_FIELDS = 11;

class FF_Settings : public FF_Dialog {
  FXX_DECLARE(FF_Settings)
public:
  enum {
    ID_TABBOOK = FF_Dialog::ID_LAST,
    ID_PDF_VIEWER,
    ID_EMAIL_CLIENT,
    ID_CACHE_ENTRIES,
    ID_CACHE_SIZE,
    ID_SHOW_GRAPHS,
    ID_PASSWORD_STORE,
    ID_MATURITY,
    ID_EXPERIMENTAL,
    ID_LAST
  };
  static_assert(ID_TABBOOK == 62 && ID_PDF_VIEWER == 63 && ID_CACHE_SIZE == 66 && ID_MATURITY == 69 &&
                    ID_EXPERIMENTAL == 70,
                "message ids of the settings dialog");

  FF_Settings(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_Settings() override;

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // true when the user pressed "Ok" and the values were written into app.
  static bool editSettings(FF_App *app, FXWindow *owner, const FXString &title);

public:
  // Fills the choices (app specs of both kinds, maturities) and shows app's values → 0.
  int toGui();
  // Writes the shown values into the application object; "(select)" keeps a value → 0.
  int fromGui();

  // Says that a change of the experimental modules takes effect after a restart; shown
  // while the box differs from what the running program has.

  long onCmdExperimental(FXObject *, FXSelector, void *);

private:
  FF_DIALOG_WIDGET(FXComboBox, pdfViewer, getPdfViewerCombo);
  FF_DIALOG_WIDGET(FXComboBox, emailClient, getEmailClientCombo);
  FF_DIALOG_WIDGET(FXSpinner, cacheEntries, getCacheEntriesSpinner);
  FF_DIALOG_WIDGET(FXSpinner, cacheSize, getCacheSizeSpinner);
  FF_DIALOG_WIDGET(FXCheckButton, showGraphs, getShowGraphsCheck);
  FF_DIALOG_WIDGET(FXCheckButton, passwordStore, getPasswordStoreCheck);
  FF_DIALOG_WIDGET(FXCheckButton, experimental, getExperimentalCheck);
  FF_DIALOG_WIDGET(FXLabel, restartNote, getRestartNote);
  FF_DIALOG_WIDGET(FXComboBox, maturity, getMaturityCombo);
  // The sender's fields in the order of BE_ReadSenderSettings' variables (name, street, zip
  // code, city, phone, email, tax number, VAT id, bank, IBAN, BIC).
  FXTextField *senderFields[FF_SETTINGS_SENDER_FIELDS] = {};

public:
  FXTextField *getSenderField(int i) const { return senderFields[i]; }

private:
  FF_App *app = nullptr;
};

// The largest cache size the setting (a signed 32-bit count of bytes) holds, in megabytes.
constexpr int FF_SETTINGS_MAX_CACHE_MB = 2047;
// Bytes to the whole megabytes shown (rounded down); megabytes (limited to 0 to 2047) to bytes.
int ffCacheBytesToMegabytes(int bytes);
int ffCacheMegabytesToBytes(int megabytes);
// The maturity combo's entry of a maturity (0 stable, 1 testing, 2 unstable): maturity + 1,
// 0 "(select)" for any other; and back: an entry above 0 gives entry - 1, else previous.
int ffMaturityEntry(int maturity);
int ffMaturityOfEntry(int entry, int previous);
