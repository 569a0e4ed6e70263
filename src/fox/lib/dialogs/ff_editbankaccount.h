#pragma once
// Edits one of the book's own bank accounts: owner, country, bank and account identifiers,
// IBAN, BIC, currency, the inactive flag and, on request, the bank-account group. Before it
// accepts, the banking library checks IBAN and account; doubtful data is kept only after
// the user says so. BIC and bank name come from the bank information when the bank code
// is confirmed or the record has no bank name. It never writes the book.
#include <widgora/foxclass.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogentries.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

typedef struct BE_BANKACCOUNT BE_BANKACCOUNT;
class FF_App;
class FF_CommodityEdit;
class FF_GroupTree;

class FF_EditBankAccount : public FF_Dialog {
  FXX_DECLARE(FF_EditBankAccount)
public:
  enum {
    ID_TEXT = FF_Dialog::ID_LAST,
    ID_COUNTRY,
    ID_BANKCODE,
    ID_GROUPTREE,
    ID_BANKNAME,
    ID_ACCOUNTNAME,
    ID_OWNERNAME,
    ID_INACTIVE,
    ID_LAST
  };

  FF_EditBankAccount(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);
  ~FF_EditBankAccount() override;

  long onCmdBankCode(FXObject *, FXSelector, void *);
  long onCmdText(FXObject *, FXSelector, void *);

  // 100 pixels more with the group box.
  FXint getDefaultHeight() override;

  // checkInput: 0, VELK_ERROR_NO_DATA for missing input, VELK_ERROR_BAD_DATA for data the user (or quiet
  // mode) refused.
  // fromGui: 0, or VELK_ERROR_NO_DATA (record unchanged) without IBAN, bank code and account number.
  FF_RECORD_DIALOG_IO(BE_BANKACCOUNT);
  // Fills BIC and bank name from the bank information of the typed bank code.
  void lookupBankInfo();
  // Shows, while the bank directory knows no bank of the chosen country, where a directory
  // file goes that fills in BIC and bank name; hides the note otherwise.
  void updateDirectoryNote();
  long onCmdCountry(FXObject *, FXSelector, void *);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on ba; true when the user accepted and ba was written.
  static bool editBankAccount(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts, BE_BANKACCOUNT *ba);

  FF_DIALOG_WIDGET(FXTextField, ownerNameField, getOwnerNameField);
  FF_DIALOG_WIDGET(FXComboBox, countryCombo, getCountryCombo);
  FF_DIALOG_WIDGET(FXTextField, bankNameField, getBankNameField);
  FF_DIALOG_WIDGET(FXTextField, accountNameField, getAccountNameField);
  FF_DIALOG_WIDGET(FXTextField, accountNumberField, getAccountNumberField);
  FF_DIALOG_WIDGET(FXTextField, bankCodeField, getBankCodeField);
  FF_DIALOG_WIDGET(FXTextField, ibanField, getIbanField);
  FF_DIALOG_WIDGET(FXTextField, bicField, getBicField);
  FF_DIALOG_WIDGET(FF_CommodityEdit, currencyEdit, getCurrencyEdit);
  FF_DIALOG_WIDGET(FF_GroupTree, groupTree, getGroupTree);
  FF_DIALOG_WIDGET(FXCheckButton, inactiveCheck, getInactiveCheck);
  FF_DIALOG_WIDGET(FOX16_HtmlLabel, directoryNote, getDirectoryNote);

  // The country of the combo's current entry, "de" when empty.
  FXString country() const;

  FF_App *app = nullptr;
  // Whether the group tree holds the book's groups; when not, the record keeps its group.
  bool groupsRead = false;
};
