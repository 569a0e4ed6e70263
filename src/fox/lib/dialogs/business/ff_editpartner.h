#pragma once
// Edits one business partner: title, names, currency, the customer and vendor marks, and on
// tabs its addresses, bank accounts, group, matching rules and note. Works on the caller's
// record; the caller stores it. The partner's own invoice template is edited from here and
// stored at once.
#include <widgora/foxclass.h>

#include <cstdint>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

class FF_App;
class FF_AddressView;
class FF_BankAccountView;
class FF_CommodityEdit;
class FF_GroupView;
class FF_RuleView;
typedef struct BE_PARTNER BE_PARTNER;

class FF_EditPartner : public FF_Dialog {
  FXX_DECLARE(FF_EditPartner)
public:
  enum {
    ID_TITLE = FF_Dialog::ID_LAST,
    ID_LAST_NAME,
    ID_FIRST_NAME,
    ID_TABBOOK = 70,
    ID_NOTE,
    ID_GROUP_VIEW = 73,
    ID_RULE_VIEW = 75,
    ID_BUTTON_EDIT_INVOICE_TEMPLATE,
    ID_LAST
  };

  FF_EditPartner(FF_App *app, FXWindow *owner, const FXString &title);

  // The kept size and the four views' columns ("addressView", "bankAccountView", "ruleView",
  // "groupView").
  void init() override;
  void fini() override;

  // toGui: Shows the partner with copies of its addresses, bank accounts and rules; the invoice
  // template can be edited only for a stored partner → 0.
  // checkInput: A currency must be chosen; unless quiet the user is told → 0 or VELK_ERROR_BAD_DATA.
  // fromGui: The fields into partner: simplified texts (empty: none), the currency, the customer and
  // vendor bits (the other flag bits stay), copies of the views' records, the first
  // selected group (else none) → 0.
  FF_RECORD_DIALOG_IO(BE_PARTNER);

  // "Edit Invoice Template": the partner's invoice description in its editor, stored for
  // the partner when accepted.
  long onCmdEditInvoiceTemplate(FXObject *, FXSelector, void *);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on partner: true after Ok with partner written, false after Cancel with
  // partner untouched (an invoice template stored meanwhile stays stored).
  static bool editPartner(FF_App *app, FXWindow *owner, const FXString &title, BE_PARTNER *partner);

  FF_DIALOG_WIDGET(FXTextField, titleField, getTitleField);
  FF_DIALOG_WIDGET(FXTextField, firstNameField, getFirstNameField);
  FF_DIALOG_WIDGET(FXTextField, lastNameField, getLastNameField);
  FF_DIALOG_WIDGET(FF_CommodityEdit, currency, getCurrency);
  FF_DIALOG_WIDGET(FXCheckButton, customerCheck, getCustomerCheck);
  FF_DIALOG_WIDGET(FXCheckButton, vendorCheck, getVendorCheck);
  FF_DIALOG_WIDGET(FXButton, templateButton, getTemplateButton);
  FF_DIALOG_WIDGET(FF_AddressView, addressView, getAddressView);
  FF_DIALOG_WIDGET(FF_BankAccountView, bankAccountView, getBankAccountView);
  FF_DIALOG_WIDGET(FF_GroupView, groupView, getGroupView);
  FF_DIALOG_WIDGET(FF_RuleView, ruleView, getRuleView);
  FF_DIALOG_WIDGET(FXText, note, getNote);

  FF_App *app = nullptr;
  uint32_t partnerId = 0;
  FXTabBook *tabBook = nullptr;
};
