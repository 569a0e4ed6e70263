#pragma once
// The form of one outgoing banking order: a transfer, an internal transfer, a SEPA
// transfer, or a standing order created or modified (domestic or SEPA). It offers the user's own online
// accounts, a partner with the partner's bank accounts, the payee's name and account data,
// up to four purpose lines, the end-to-end reference, the amount and currency, optionally
// an execution date and, for standing orders, the schedule. The chosen own account's
// transaction limits for the job decide how many purpose lines and characters the bank
// takes. While the user types, the texts are checked against the SEPA character set and
// those limits, and the account fields are cut to what they may hold; the line under the
// payee's account names the bank and colours the result of the bank's checks.
#include <string>
#include <vector>

#include <fx.h>
#include <widgora/foxclass.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_statement.h>
#include <velkano/dbnode.h>
#include <zentavo/holders.h>

#include <app/ff_dialogwidgets.h>

class FF_App;
class FF_DateEdit;
class FF_PartnerEdit;
class FF_RecurrenceEdit;
class ThemeButton;
class ThemeComboBox;

// With this option bit the form has the execution date; FXVerticalFrame gives it no meaning.
#define FF_TRANSFEREDIT_WITH_DATE 0x80000000u

class FF_TransferEdit : public FXVerticalFrame {
  FXX_DECLARE(FF_TransferEdit)
public:
  enum JobType {
    JobTypeTransfer = 0,
    JobTypeInternalTransfer = 1,
    JobTypeCreateStandingOrder = 2,
    JobTypeModifyStandingOrder = 3,
    // 4 and 5: no banking command (no limits), written as dated transfers.
    JobTypeSepaTransfer = 6,
    JobTypeSepaCreateStandingOrder = 7,
    JobTypeSepaModifyStandingOrder = 8,
  };
  // Whether the job type's form has the schedule of a standing order, and whether it
  // modifies an order the bank keeps.
  static bool isStandingOrderJob(int jobType);
  static bool isModificationJob(int jobType);

  enum {
    ID_LOCALACCOUNT = FXVerticalFrame::ID_LAST + 8,
    ID_PARTNER,
    ID_LOCALNAME,
    ID_LOCALACCOUNTNUMBER,
    ID_LOCALBANK,
    ID_REMOTENAME,
    ID_REMOTEACCOUNT,
    ID_REMOTEBANK,
    ID_PURPOSE1,
    ID_PURPOSE2,
    ID_PURPOSE3,
    ID_PURPOSE4,
    ID_AMOUNT,
    ID_CURRENCY,
    // The schedule editor's message: a window whose target is an ancestor needs an id of its
    // own, as message 0 would hand focus and key events back down to it without end.
    ID_RECURRENCE,
    ID_DATE = ID_CURRENCY + 2,
    ID_PICKDATE,
    ID_PARTNERACCOUNT = ID_PICKDATE + 3,
    ID_ENDTOENDID,
    ID_LAST
  };

  static constexpr int kPurposeLines = 4;

  // mode 0: a complete order is required; any other: fields may stay empty (planned
  // transfers, templates). jobType: JobType.
  FF_TransferEdit(FF_App *app, int mode, int jobType, FXComposite *p, FXuint opts = 0, FXint x = 0, FXint y = 0,
                  FXint w = 0, FXint h = 0, FXint pl = DEFAULT_SPACING, FXint pr = DEFAULT_SPACING,
                  FXint pt = DEFAULT_SPACING, FXint pb = DEFAULT_SPACING, FXint hs = DEFAULT_SPACING,
                  FXint vs = DEFAULT_SPACING);
  ~FF_TransferEdit() override;

  long onCmdLocalAccount(FXObject *, FXSelector, void *);
  long onCmdPartnerAccount(FXObject *, FXSelector, void *);
  long onCmdPartner(FXObject *, FXSelector, void *);
  long onCmdPickDate(FXObject *, FXSelector, void *);
  long onChgPurpose(FXObject *, FXSelector, void *);
  long onChgRemoteName(FXObject *, FXSelector, void *);
  long onChgEndToEndId(FXObject *, FXSelector, void *);
  long onCmdRemoteBankCode(FXObject *, FXSelector, void *);
  long onChgRemoteBankCode(FXObject *, FXSelector, void *);
  long onCmdRemoteAccount(FXObject *, FXSelector, void *);
  long onChgRemoteAccount(FXObject *, FXSelector, void *);

  // The owner's settings group ("transferEdit"): its sub-group "recurrenceEdit" goes to
  // the recurrence editor, when there is one.
  void init(VELK_DB_NODE *db);
  void fini(VELK_DB_NODE *db);

  // Fills the form from st (a field st holds nothing for keeps its text; the payee's name
  // and account data are st's alone, or, when st has none, those of st's partner: the
  // partner's name and last account) → 0; VELK_ERROR_INVALID without a book or banking
  // handle; the book's error when the bank accounts cannot be read.
  int toGui(const BE_STATEMENT *st);
  // Writes the form into st, all or nothing → 0; VELK_ERROR_NO_DATA when mode 0 needs a
  // field left empty; VELK_ERROR_BAD_DATA for a bad amount or (mode 0) date, or purpose
  // lines beyond what the bank takes. On failure st is as it was.
  int fromGui(BE_STATEMENT *st);
  int fromGuiForMode(BE_STATEMENT *st, int mode);

  // The final check (ff_transferedit_checks.cpp) → 0 when the form can be written, else a
  // negative code after telling the user (unless quiet) and focusing the field.
  int checkInput(bool quiet);
  int checkInputForMode(bool quiet, int mode);

  // Shows the index-th own account (0-based) and applies its limits for the job.
  virtual void selectLocalAccount(int index);
  // Fills the payee's account data from the partner account entry at index ("--select--" 0).
  virtual void selectPartnerAccount(int index);
  // Refills the partner accounts for the partner chosen and preselects the last one.
  void reloadPartnerAccounts();

  // The first n purpose lines are enabled (none below 1, all above 3); a line beyond them
  // that still holds text stays enabled so the user can move or remove it.
  void setMaxLinesPurpose(int n);
  void setMaxLenPurpose(int n);
  void setMaxLenRemoteName(int n);
  int getMaxLinesPurpose() const { return maxLinesPurpose; }
  int getMaxLenPurpose() const { return maxLenPurpose; }
  int getMaxLenRemoteName() const { return maxLenRemoteName; }

  // The live checks: the field turns red when it holds a character outside the restricted
  // SEPA set or more than maxLen characters (maxLen 0 or below: no limit), else normal.
  void checkField(FXTextField *field, bool restricted, int maxLen);
  void checkPurposeLines();
  void checkRemoteName();
  // Recomputes the bank information line from the payee's bank and account fields.
  void updateBankInfo();

  int getMode() const { return mode; }
  int getJobType() const { return jobType; }
  FXTextField *getPurposeField(int i) const { return purposeFields[i]; }

  // The end-to-end reference takes the 35 characters of a SEPA order.
  static constexpr int kMaxLenEndToEndId = 35;

private:
  // The widgets the editor hands out (getLocalAccountCombo, getPartnerEdit, ...,
  // getBankInfoLabel; FF_DIALOG_WIDGET: app/ff_dialogwidgets.h).
  FF_DIALOG_WIDGET(ThemeComboBox, localAccountCombo, getLocalAccountCombo);
  FF_DIALOG_WIDGET(FF_PartnerEdit, partnerEdit, getPartnerEdit);
  FF_DIALOG_WIDGET(ThemeComboBox, partnerAccountCombo, getPartnerAccountCombo);
  FF_DIALOG_WIDGET(FXTextField, localNameField, getLocalNameField);
  FF_DIALOG_WIDGET(FXTextField, localAccountField, getLocalAccountField);
  FF_DIALOG_WIDGET(FXTextField, localBankField, getLocalBankField);
  FF_DIALOG_WIDGET(FXTextField, remoteNameField, getRemoteNameField);
  FF_DIALOG_WIDGET(FXTextField, remoteAccountField, getRemoteAccountField);
  FF_DIALOG_WIDGET(FXTextField, remoteBankField, getRemoteBankField);
  FF_DIALOG_WIDGET(FXTextField, endToEndField, getEndToEndField);
  FF_DIALOG_WIDGET(FXTextField, amountField, getAmountField);
  FF_DIALOG_WIDGET(ThemeComboBox, currencyCombo, getCurrencyCombo);
  FF_DIALOG_WIDGET(FF_DateEdit, dateEdit, getDateEdit);
  FF_DIALOG_WIDGET(FF_RecurrenceEdit, recurrenceEdit, getRecurrenceEdit);
  FF_DIALOG_WIDGET(FXLabel, bankInfoLabel, getBankInfoLabel);
  FXTextField *purposeFields[kPurposeLines] = {};
  // Purpose lines of the shown transfer beyond the fields: never joined to a shown line;
  // the check refuses them and names them, after which they are left out.
  std::vector<std::string> unshownPurpose;
  ThemeButton *pickButton = nullptr;

  bool isSepa() const {
    return jobType == JobTypeSepaTransfer || jobType == JobTypeSepaCreateStandingOrder ||
           jobType == JobTypeSepaModifyStandingOrder;
  }
  bool isNewStandingOrder() const { return isStandingOrderJob(jobType) && !isModificationJob(jobType); }
  // The own account of the current combo entry, NULL for the placeholder or none.
  const BE_BANKACCOUNT *currentLocalAccount() const;
  // Reads the own online accounts once → 0 or the book's error.
  int readLocalAccounts();
  // The own account's identifier fields are read-only while an account is chosen.
  void lockLocalIdentifiers(bool locked);
  // Empties the payee's name and account fields and makes "--select--" current.
  void clearPayee();
  // The purpose lines as typed, blanks simplified, then the lines of the shown transfer that
  // no field holds.
  std::vector<std::string> purposeLines() const;
  // Shows a payee name the program fills in, in the characters an order carries, checked.
  void setPayeeName(const char *name);
  // Sets the payee field with notification, so its input filter runs.
  void setRemoteText(FXTextField *field, const char *text);
  // The input filter of the payee's account and bank fields.
  void filterAccountField(FXTextField *field);
  // The final check's steps, in the order of the form (complete: mode 0, every field the
  // order needs) → 0 or the negative code checkInputForMode returns.
  int checkOwnAccountInput(bool quiet, bool complete);
  int checkPayeeNameInput(bool quiet, bool complete);
  int checkPayeeAccountInput(bool quiet, bool complete);
  int checkBankDataInput(bool quiet, bool complete);
  int checkPurposeInput(bool quiet, bool complete);
  int checkEndToEndInput(bool quiet, bool complete);
  int checkAmountInput(bool quiet, bool complete);
  int checkCurrencyInput(bool quiet, bool complete);
  int checkDateInput(bool quiet, bool complete);
  // A payee's account or bank field as it is stored: for SEPA compact, in capitals.
  FXString payeeAccountText(const FXTextField *field) const;
  // Writes the form into st (fromGuiForMode on a copy).
  int writeStatement(BE_STATEMENT *st, int mode);

  FF_App *app = nullptr;
  int mode = 0;
  int jobType = 0;
  int maxLinesPurpose = 2;
  int maxLenPurpose = 27;
  int maxLenRemoteName = 27;

  be::BankAccountListPtr localAccounts;
  be::BankAccountListPtr partnerAccounts;
  zv::TransactionLimitsPtr limits;
};
