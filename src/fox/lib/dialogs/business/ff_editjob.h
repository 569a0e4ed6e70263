#pragma once
// Edits one business job of a task (every type but payments): entry and due date, code with
// a generator, partner, priority and memo, and on tabs the item lines with their total, the
// address of the job's document and its bank data; address and bank data can be taken from
// the partner. The item table always ends with exactly one empty line for the next item,
// which is never part of the job and cannot be deleted. Ok needs a code, both dates, at
// least one item and, where the type shows sums, one currency for all items. The caller's
// job is rewritten only after Ok; the book is only read (partners, currencies, taxes).
#include <widgora/foxclass.h>

#include <cstdint>

#include <engine/lib/book/be_job.h>
#include <engine/lib/book/be_partner.h>

#include <app/ff_dialog.h>
#include <app/ff_dialogwidgets.h>
#include <dialogs/ff_editrecord.h>

class FF_App;
class FF_DateEdit;
class FF_ItemTable;
class FF_PartnerEdit;
class FOX16_HtmlLabel;

class FF_EditJob : public FF_Dialog {
  FXX_DECLARE(FF_EditJob)
public:
  enum {
    ID_TABBOOK = FF_Dialog::ID_LAST + 1,
    ID_TEXTFIELD,
    ID_ITEM_TABLE,
    ID_DATE,
    ID_BUTTON_GENERATE,
    ID_PARTNER,
    ID_BUTTON_ADDRESS_FROM_PARTNER,
    ID_BUTTON_ACCOUNT_FROM_PARTNER,
    ID_PRIORITY,
    ID_DELETE_ITEM,
    ID_LAST
  };

  FF_EditJob(int jobType, bool incoming, FF_App *app, FXWindow *owner, const FXString &title, FXuint opts = DECOR_ALL);

private:
  friend FF_DialogEntries ffBuiltInDialogs();  // the one caller; others go through ffDialogs()
  // Runs the dialog on job (direction: 1 for the buying side, whose buy prices count) → true
  // after Ok with the form written into job; false after Cancel with job untouched.
  static bool editJob(FF_App *app, FXWindow *owner, const FXString &title, BE_JOB *job, int direction);

public:
  // toGui: Fills the form; the table gets copies of the job's items, then the empty line → 0.
  // checkInput: → 0, or VELK_ERROR_INVALID for a missing code, a bad date, no item, or (with sums) an
  // item without currency or items in different currencies; unless quiet the user is told.
  // fromGui: Writes dates, code, partner, texts (simplified, empty clears), priority and copies of the
  // items into job → 0, or VELK_ERROR_INVALID for a bad date or an empty code. Type, ids,
  // flags and sums stay.
  FF_RECORD_DIALOG_IO(BE_JOB);

  // The kept size (under "FF_EditJob-" and the type's name) and the item table's columns
  // ("itemsColumns", "itemsSortByColumn", "sortUp"); fini stores them.
  void init() override;
  void fini() override;

  // "<b>Total:</b> " and the sum of the lines with two decimals (only with sums).
  void updateTotal();
  // Takes address and bank data of the stored partner, each only into an empty part of the form.
  void fillFromPartner(uint32_t partnerId);
  // Takes the partner's address, or its bank data, whatever the form holds.
  void setAddressFromPartner(uint32_t partnerId);
  void setAccountFromPartner(uint32_t partnerId);

  long onCmdTextField(FXObject *, FXSelector, void *);
  long onItemTableReplaced(FXObject *, FXSelector, void *);
  long onItemTableRightRelease(FXObject *, FXSelector, void *);
  long onCmdDeleteItem(FXObject *, FXSelector, void *);
  long onCmdGenerateCode(FXObject *, FXSelector, void *);
  long onCmdPartner(FXObject *, FXSelector, void *);
  long onCmdAddressFromPartner(FXObject *, FXSelector, void *);
  long onCmdAccountFromPartner(FXObject *, FXSelector, void *);

  int getJobType() const { return jobType; }
  bool getShowTotals() const { return showTotals; }
  // The Address tab: name, department, street and number, zip code, city, country, e-mail, fax.
  enum AddressField {
    ADDR_NAME,
    ADDR_DEPT,
    ADDR_STREET,
    ADDR_ZIP,
    ADDR_CITY,
    ADDR_COUNTRY,
    ADDR_EMAIL,
    ADDR_FAX,
    ADDR_COUNT
  };
  // The Account tab: bank name, account name, account number, bank code, BIC, IBAN; below
  // them the purpose, a field of several lines.
  enum AccountField { ACC_BANK_NAME, ACC_NAME, ACC_NUMBER, ACC_BANK_CODE, ACC_BIC, ACC_IBAN, ACC_COUNT };
  FXTextField *getAddressField(AddressField f) const { return addressFields[f]; }
  FXTextField *getAccountField(AccountField f) const { return accountFields[f]; }

private:
  FF_DIALOG_WIDGET(FXTabBook, tabBook, getTabBook);
  FF_DIALOG_WIDGET(FF_DateEdit, enterDateField, getEnterDateField);
  FF_DIALOG_WIDGET(FF_DateEdit, dueDateField, getDueDateField);
  FF_DIALOG_WIDGET(FXTextField, codeField, getCodeField);
  FF_DIALOG_WIDGET(FF_PartnerEdit, partnerField, getPartnerField);
  FF_DIALOG_WIDGET(FXListBox, priorityBox, getPriorityBox);
  FF_DIALOG_WIDGET(FXText, memoField, getMemoField);  // several lines
  FF_DIALOG_WIDGET(FF_ItemTable, itemTable, getItemTable);
  FF_DIALOG_WIDGET(FOX16_HtmlLabel, totalLabel, getTotalLabel);
  FF_DIALOG_WIDGET(FXText, purposeField, getPurposeField);  // several lines

  // The partner with its addresses and bank accounts, read from the open book; NULL (logged)
  // without a book or when a read fails.
  be::PartnerPtr readPartner(uint32_t partnerId) const;
  void copyAddress(const BE_PARTNER *partner);
  void copyAccount(const BE_PARTNER *partner);
  // Whether every one of the fields from first to last (in the tab's order) is empty.
  bool fieldsEmpty(FXTextField *const *fields, int count) const;
  // Appends a new empty line at the end of the item table.
  void appendEmptyLine();
  // Whether another stored job of this dialog's type holds the code (case ignored).
  bool codeHeldElsewhere(const char *code) const;

  FF_App *app = nullptr;
  int jobType = 0;
  // The id of the job as read, 0 for a new one: its own code is no other job's.
  uint32_t jobId = 0;
  // The job's currency as read; 0 lets the partner's stand for it.
  uint32_t jobCommodityId = 0;
  bool showTotals = true;
  bool incoming = false;
  FXTextField *addressFields[ADDR_COUNT] = {};
  FXTextField *accountFields[ACC_COUNT] = {};
};
