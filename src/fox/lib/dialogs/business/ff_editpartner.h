#pragma once
// Edits one business partner: title, names, currency, the customer and vendor marks, and on
// tabs its addresses, bank accounts, group, matching rules and note. Works on the caller's
// record; the caller stores it. The partner's own invoice template is edited from here and
// stored at once.
#include <widgora/foxclass.h>

#include <cstdint>

#include <app/ff_dialog.h>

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

  // Shows the partner with copies of its addresses, bank accounts and rules; the invoice
  // template can be edited only for a stored partner → 0.
  int toGui(const BE_PARTNER *partner);
  // A currency must be chosen; unless quiet the user is told → 0 or VELK_ERROR_BAD_DATA.
  int checkInput(bool quiet) override;
  // The fields into partner: simplified texts (empty: none), the currency, the customer and
  // vendor bits (the other flag bits stay), copies of the views' records, the first
  // selected group (else none) → 0.
  int fromGui(BE_PARTNER *partner);

  // "Edit Invoice Template": the partner's invoice description in its editor, stored for
  // the partner when accepted.
  long onCmdEditInvoiceTemplate(FXObject *, FXSelector, void *);

  FXTextField *getTitleField() const { return titleField; }
  FXTextField *getFirstNameField() const { return firstNameField; }
  FXTextField *getLastNameField() const { return lastNameField; }
  FF_CommodityEdit *getCurrency() const { return currency; }
  FXCheckButton *getCustomerCheck() const { return customerCheck; }
  FXCheckButton *getVendorCheck() const { return vendorCheck; }
  FXButton *getTemplateButton() const { return templateButton; }
  FF_AddressView *getAddressView() const { return addressView; }
  FF_BankAccountView *getBankAccountView() const { return bankAccountView; }
  FF_GroupView *getGroupView() const { return groupView; }
  FF_RuleView *getRuleView() const { return ruleView; }
  FXText *getNote() const { return note; }

  // Runs the dialog on partner: true after Ok with partner written, false after Cancel with
  // partner untouched (an invoice template stored meanwhile stays stored).
  static bool editPartner(FF_App *app, FXWindow *owner, const FXString &title, BE_PARTNER *partner);

private:
  FF_App *app = nullptr;
  uint32_t partnerId = 0;
  FXTextField *titleField = nullptr;
  FXTextField *firstNameField = nullptr;
  FXTextField *lastNameField = nullptr;
  FF_CommodityEdit *currency = nullptr;
  FXCheckButton *customerCheck = nullptr;
  FXCheckButton *vendorCheck = nullptr;
  FXButton *templateButton = nullptr;
  FXTabBook *tabBook = nullptr;
  FF_AddressView *addressView = nullptr;
  FF_BankAccountView *bankAccountView = nullptr;
  FF_GroupView *groupView = nullptr;
  FF_RuleView *ruleView = nullptr;
  FXText *note = nullptr;
};
