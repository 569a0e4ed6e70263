/*
 * Edits one bank account record in a modal dialog. toGui() fills the fields from the record,
 * checkInput() judges them and fromGui() writes them back, while ffRunOnRecord() runs the dialog
 * on the record. A command from the bank code field starts lookupBankInfo(), which fills in BIC
 * and bank name; a change of country refreshes the note about the bank directory. country()
 * supplies the same code to the checks, the lookup and the saved record, and groupsRead carries
 * from toGui() to fromGui() whether the stored group may be cleared.
 */
#include <app/ff_dialog.h>
#include <dialogs/ff_editbankaccount.h>

#include <engine/lib/book/be_bankaccount.h>
#include <engine/lib/book/be_book.h>
#include <engine/lib/book/be_group.h>
#include <velkano/buffer.h>
#include <velkano/error.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <velkgui/fox16_html.h>
#include <widgora/question.h>
#include <widgora/theme.h>
#include <zentavo/bankinfo.h>
#include <zentavo/banking.h>
#include <zentavo/holders.h>

#include <app/ff_app.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <dialogs/bookkeeping/ff_entryfields.h>
#include <dialogs/ff_editrecord.h>
#include <editors/ff_commodityedit.h>
#include <editors/ff_transfercheck.h>
#include <views/ff_grouptree.h>
#include <views/ff_treecells.h>

namespace {

constexpr FXuint kTextOpts = TEXTFIELD_NORMAL;
// With TEXTFIELD_ENTER_ONLY a field sends its command on Enter alone. A field with kTextOpts also
// sends it when it loses the focus after a change, which is how leaving the bank code field starts
// the lookup.
constexpr FXuint kEnterOnly = FXuint(TEXTFIELD_NORMAL) | TEXTFIELD_ENTER_ONLY;
constexpr FXuint kGroupTreeOpts = FXuint(FOLDINGLIST_SINGLESELECT) | FOLDINGLIST_SHOWS_LINES | FOLDINGLIST_SHOWS_BOXES |
                                  FOLDINGLIST_ROOT_BOXES | LAYOUT_FILL_X | LAYOUT_FILL_Y;

// An IBAN or BIC field's text as the book keeps it.
FXString compact(const FXTextField *field) {
  return FXString(fftransfer::compactIbanOrBic(field->getText().text()).c_str());
}

// The text, or NULL for an empty one (clears the record's field).
const char *orNull(const FXString &text) { return text.empty() ? nullptr : text.text(); }

// A Yes/No warning; true when the user keeps the data.
bool keepAnyway(FXWindow *owner, const char *title, const char *text) {
  // Only a click on Yes counts as consent; closing the box in another way is a No.
  return FXXWarning(owner, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr(title), FF_Tr(text)) == MBOX_CLICKED_YES;
}

}  // namespace

// The owner name, the inactive check and the group tree have no entry here: nothing depends on
// them while the dialog is open, and fromGui() reads their state.
FXDEFMAP(FF_EditBankAccount) FF_EditBankAccountMap[] = {
    FXMAPFUNC(SEL_COMMAND, FF_EditBankAccount::ID_BANKCODE, FF_EditBankAccount::onCmdBankCode),
    FXMAPFUNC(SEL_COMMAND, FF_EditBankAccount::ID_COUNTRY, FF_EditBankAccount::onCmdCountry),
    FXMAPFUNC(SEL_COMMAND, FF_EditBankAccount::ID_TEXT, FF_EditBankAccount::onCmdText),
    FXMAPFUNC(SEL_COMMAND, FF_EditBankAccount::ID_BANKNAME, FF_EditBankAccount::onCmdText),
    FXMAPFUNC(SEL_COMMAND, FF_EditBankAccount::ID_ACCOUNTNAME, FF_EditBankAccount::onCmdText),
};
FXIMPLEMENT(FF_EditBankAccount, FF_Dialog, FF_EditBankAccountMap, ARRAYNUMBER(FF_EditBankAccountMap))

FF_EditBankAccount::FF_EditBankAccount(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts)
    : FF_Dialog(owner, title, opts & ~FF_EDITBANKACCOUNT_WITH_GROUP), app(app) {
  FXVerticalFrame *frame = ffDialogFrame(this);
  auto *matrix = new FXMatrix(frame, 2, FXuint(MATRIX_BY_COLUMNS) | LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  // Adds one label and field pair, which fills one row of the two-column matrix. Labels arrive
  // only marked by FF_N_ and are translated here.
  auto field = [&](const char *label, FXSelector id, FXuint fieldOpts) {
    new FXLabel(matrix, FF_Tr(label));
    return new FXTextField(matrix, 32, this, id, fieldOpts | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  };
  ownerNameField = field(FF_N_("Owner Name"), ID_OWNERNAME, kTextOpts);
  new FXLabel(matrix, FF_Tr("Country Code"));
  countryCombo =
      new ThemeComboBox(matrix, 16, this, ID_COUNTRY, FXuint(COMBOBOX_NORMAL) | LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  bankCodeField = field(FF_N_("Bank Code"), ID_BANKCODE, kTextOpts);
  bankNameField = field(FF_N_("Bank Name"), ID_BANKNAME, kEnterOnly);
  accountNumberField = field(FF_N_("Account Number"), ID_TEXT, kEnterOnly);
  accountNameField = field(FF_N_("Account Name"), ID_ACCOUNTNAME, kEnterOnly);
  bicField = field(FF_N_("SWIFT BIC"), ID_TEXT, kEnterOnly);
  ibanField = field(FF_N_("IBAN"), ID_TEXT, kEnterOnly);
  new FXLabel(matrix, FF_Tr("Currency"));
  // Has no target and so reports nothing; checkInput() and fromGui() ask it for its code.
  currencyEdit = new FF_CommodityEdit(matrix, nullptr, 0, LAYOUT_FILL_X | LAYOUT_FILL_COLUMN);
  directoryNote = ffExplanation(frame, FXString());
  // Stays hidden until updateDirectoryNote() finds a reason to show it.
  directoryNote->hide();
  inactiveCheck = new FXCheckButton(frame, FF_Tr("Account is inactive"), this, ID_INACTIVE);
  // Tests the constructor's own opts, which still has the flag; only the value passed to FF_Dialog
  // had it removed. Without the flag groupTree isn't created here, and the other methods test the
  // pointer before they use it.
  if (opts & FF_EDITBANKACCOUNT_WITH_GROUP) {
    auto *box = new FXGroupBox(frame, FF_Tr("Account Group"),
                               FXuint(GROUPBOX_TITLE_LEFT) | FRAME_GROOVE | LAYOUT_FILL_X | LAYOUT_FILL_Y);
    groupTree = new FF_GroupTree(box, this, ID_GROUPTREE, kGroupTreeOpts);
    groupTree->appendHeader(FF_Tr("Group Name"), nullptr, accountNumberField->getDefaultWidth());
    if (auto *xapp = dynamic_cast<FXXApp *>(getApp())) {
      if (FXIcon *open = xapp->getIcon("minifolderopen")) groupTree->setOpenIcon(open);
      if (FXIcon *closed = xapp->getIcon("minifolder")) groupTree->setClosedIcon(closed);
    }
  }
  ffOkCancelRow(frame, this);
}

FF_EditBankAccount::~FF_EditBankAccount() = default;

// Adds 100 pixels when there is a group tree, to give its rows some room.
FXint FF_EditBankAccount::getDefaultHeight() { return FF_Dialog::getDefaultHeight() + (groupTree ? 100 : 0); }

// A current list entry goes before the text of the combo, and an empty result becomes "de", so
// callers never get an empty code.
FXString FF_EditBankAccount::country() const {
  const FXint current = countryCombo->getCurrentItem();
  FXString text = current >= 0 ? countryCombo->getItem(current) : countryCombo->getText();
  text.simplify();
  return text.empty() ? FXString("de") : text;
}

int FF_EditBankAccount::toGui(const BE_BANKACCOUNT *ba) {
  countryCombo->clearItems();
  countryCombo->appendItem("de");
  countryCombo->appendItem("us");
  const char *stored = BE_BankAccount_GetCountry(ba);
  FXint current = 0;
  if (stored && *stored) {
    // Compared with case: "DE" is an entry of its own beside "de".
    current = countryCombo->findItem(stored, -1, SEARCH_FORWARD | SEARCH_WRAP);
    // A stored country that is not in the list is added, so saving an untouched dialog keeps it:
    // "at" becomes the third entry, index 2.
    if (current < 0) current = countryCombo->appendItem(stored);
  }
  countryCombo->setCurrentItem(current);
  countryCombo->setNumVisible(FXCLAMP(3, countryCombo->getNumItems(), 10));

  currencyEdit->reloadList();

  BE_BOOK *book = app ? app->getBook() : nullptr;
  // Tells fromGui() whether an empty selection can be taken as the user's wish. It must not be
  // true after a failed read, when the tree is empty for another reason.
  groupsRead = book == nullptr;  // without a book there are no groups to keep one of
  if (groupTree && book) {
    be::GroupTreePtr groups(BE_Group_Tree_new());
    const int rv = BE_Book_ReadGroupTree(book, BE_BOOK_TABLE_TYPE_BANKACCOUNTGROUP, groups.get());
    // VELK_ERROR_NOT_FOUND counts as read: there are simply no groups to show.
    groupsRead = rv == 0 || rv == VELK_ERROR_NOT_FOUND;
    if (rv == 0)
      groupTree->addGroupTree(groups.get(), 0);
    else if (!groupsRead)
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unable to read the bank account groups (%d)", rv);
    groupTree->sortByColumn(0, TRUE);
    groupTree->expandAll();
    // Group id 0 stands for no group, so nothing is selected then.
    if (const uint32_t gid = BE_BankAccount_GetGroupId(ba))
      if (FXFoldingItem *item = groupTree->findGroupItemById(static_cast<int>(gid))) item->setSelected(TRUE);
  }

  ffShowFieldText(ownerNameField, BE_BankAccount_GetOwnerName(ba));
  ffShowFieldText(accountNameField, BE_BankAccount_GetAccountName(ba));
  ffShowFieldText(accountNumberField, BE_BankAccount_GetAccountNumber(ba));
  ffShowFieldText(bankCodeField, BE_BankAccount_GetBankCode(ba));
  ffShowFieldText(bicField, BE_BankAccount_GetBic(ba));
  ffShowFieldText(ibanField, BE_BankAccount_GetIban(ba));
  const char *bankName = BE_BankAccount_GetBankName(ba);
  // The lookup reads the country and the bank code field, so both have to be filled before this
  // point. A stored bank name skips it, which also keeps the lookup from replacing the stored BIC.
  if (bankName && *bankName)
    bankNameField->setText(bankName);
  else
    lookupBankInfo();
  updateDirectoryNote();
  const char *currency = BE_BankAccount_GetCurrency(ba);
  // An account without a currency starts with "EUR", which is saved unless the user changes it.
  currencyEdit->setCommodityCode(currency && *currency ? currency : "EUR");
  inactiveCheck->setCheck((BE_BankAccount_GetFlags(ba) & BE_BANKACCOUNT_FLAGS_INACTIVE) != 0);
  return 0;
}

// Works in two modes. With quiet no box appears and each doubtful value is an error; otherwise
// missing input is reported and refused, while a doubtful IBAN or account number passes if the
// user confirms it. The first refusal ends the checks.
int FF_EditBankAccount::checkInput(bool quiet) {
  const FXString accountNumber = ffSimplifiedText(accountNumberField);
  const FXString bankCode = ffSimplifiedText(bankCodeField);
  const FXString iban = compact(ibanField);
  if (accountNumber.empty() && bankCode.empty() && iban.empty()) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Missing info");
    if (!quiet)
      FF_ShowInputError(this, ibanField,
                        FF_N_("Please enter IBAN or a valid combination of bank code and account number."),
                        FF_N_("Missing Input"));
    return VELK_ERROR_NO_DATA;
  }
  if (currencyEdit->getCommodityCode().empty()) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Missing info");
    if (!quiet) FF_ShowInputError(this, currencyEdit, FF_N_("Please select a currency."), FF_N_("Missing Input"));
    return VELK_ERROR_NO_DATA;
  }
  if (!iban.empty()) {
    const int rv = ZV_Banking_CheckIban(iban.text());
    // A negative result means the check itself failed, 1 means the IBAN is invalid, and other
    // results pass. The two cases differ only in log entry and question.
    if (rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error checking IBAN (%d)", rv);
      if (quiet || !keepAnyway(this, FF_N_("Internal Error"),
                               FF_N_("The given IBAN could not be checked.\n"
                                     "Do you still want to use the information entered?")))
        return VELK_ERROR_BAD_DATA;
    } else if (rv == 1) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Invalid IBAN [%s]", iban.text());
      if (quiet || !keepAnyway(this, FF_N_("Input Error"),
                               FF_N_("The given IBAN seems to be invalid.\nPlease verify your input.\n"
                                     "Do you still want to use the information entered?")))
        return VELK_ERROR_BAD_DATA;
    }
  }
  // Without banking the account check is skipped. With it, only ZV_AccountCheck_Invalid leads to
  // the question; other results pass without a word.
  ZV_BANKING *banking = app ? app->getBanking() : nullptr;
  // An account given by IBAN alone has no bank code and account number to check.
  if (banking && !bankCode.empty() && !accountNumber.empty() &&
      ZV_Banking_CheckAccount(banking, country().text(), nullptr, bankCode.text(), accountNumber.text()) ==
          ZV_AccountCheck_Invalid) {
    if (quiet || !keepAnyway(this, FF_N_("Invalid Combination"),
                             FF_N_("The combination of bank code and account number is invalid\n"
                                   "Do you still want to use it?")))
      return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

// Repeats the test for missing data before the first setter, so this error leaves the record
// unchanged. The other findings of checkInput() are not tested again.
int FF_EditBankAccount::fromGui(BE_BANKACCOUNT *ba) {
  const FXString accountNumber = ffSimplifiedText(accountNumberField);
  const FXString bankCode = ffSimplifiedText(bankCodeField);
  const FXString iban = compact(ibanField);
  if (accountNumber.empty() && bankCode.empty() && iban.empty()) {
    VELK_LOG_ERROR(FF_LOG_DOMAIN, "Missing info");
    return VELK_ERROR_NO_DATA;
  }
  // The temporary string lives until the end of the statement, so the pointer from orNull() is
  // valid during the setter call and no longer. An emptied field passes null.
  BE_BankAccount_SetOwnerName(ba, orNull(ffSimplifiedText(ownerNameField)));
  BE_BankAccount_SetAccountNumber(ba, orNull(accountNumber));
  BE_BankAccount_SetBankCode(ba, orNull(bankCode));
  BE_BankAccount_SetIban(ba, orNull(iban));
  BE_BankAccount_SetBic(ba, orNull(compact(bicField)));
  BE_BankAccount_SetBankName(ba, orNull(ffSimplifiedText(bankNameField)));
  BE_BankAccount_SetAccountName(ba, orNull(ffSimplifiedText(accountNameField)));
  BE_BankAccount_SetCurrency(ba, orNull(currencyEdit->getCommodityCode()));
  // The checks and the bank lookup used the chosen country: it is the account's.
  BE_BankAccount_SetCountry(ba, country().text());
  if (inactiveCheck->getCheck())
    BE_BankAccount_AddFlags(ba, BE_BANKACCOUNT_FLAGS_INACTIVE);
  else
    BE_BankAccount_SubFlags(ba, BE_BANKACCOUNT_FLAGS_INACTIVE);
  if (groupTree) {
    // A selected group is stored. With none selected, the id becomes 0 only if the groups could be
    // read; after a failed read an account in group 7 stays in group 7.
    if (BE_GROUP *group = groupTree->getFirstSelectedGroup()) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Current group: %d", (int)BE_Group_GetId(group));
      BE_BankAccount_SetGroupId(ba, BE_Group_GetId(group));
    } else if (groupsRead) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No current group");
      BE_BankAccount_SetGroupId(ba, 0);
    }
  }
  return 0;
}

// Shows the note only when banking is present and the query returns 0, which is taken to mean that
// no directory is installed; path then holds the place for the file. Without banking the note is
// hidden.
void FF_EditBankAccount::updateDirectoryNote() {
  ZV_BANKING *banking = app ? app->getBanking() : nullptr;
  velk::BufferPtr path(VELK_Buffer_new(nullptr, 128, 0, 0));
  const bool none = banking && ZV_Banking_GetBankDirectoryFile(banking, country().text(), path.get()) == 0;
  if (none) {
    // The label renders markup, so the path is escaped to appear literally.
    directoryNote->setText(FXStringFormat(
        FF_Tr("<p>Bank name and BIC are filled in from a bank directory, and none is installed for this country. "
              "To have them filled in, put a bank directory file at <i>%s</i>. Until then, type them.</p>"),
        ffMarkupEscape(VELK_Buffer_GetStart(path.get())).text()));
    directoryNote->show();
  } else {
    directoryNote->hide();
  }
  // Showing or hiding the note changes the space it needs, so the frame has to be laid out again.
  directoryNote->getParent()->recalc();
}

long FF_EditBankAccount::onCmdCountry(FXObject *, FXSelector, void *) {
  // Only the note follows the country. Bank name and BIC stay as they are until the bank code
  // field sends its next command.
  updateDirectoryNote();
  return 1;
}

// Looks up the bank by country and bank code, using only the digits typed: "123 456-78" is
// searched as "12345678". A BIC or name that is found replaces the field's text, even text typed
// by hand; an empty one, or no match at all, leaves the field alone.
void FF_EditBankAccount::lookupBankInfo() {
  ZV_BANKING *banking = app ? app->getBanking() : nullptr;
  if (!banking) return;
  FXString digits;
  const FXString typed = ffSimplifiedText(bankCodeField);
  for (FXint i = 0; i < typed.length(); i++)
    if (typed[i] >= '0' && typed[i] <= '9') digits.append(typed[i]);
  zv::BankInfoPtr info(ZV_Banking_GetBankInfo(banking, country().text(), nullptr, digits.text()));
  if (!info) return;
  const char *bic = ZV_BankInfo_GetBic(info.get());
  if (bic && *bic) bicField->setText(bic);
  const char *name = ZV_BankInfo_GetBankName(info.get());
  if (name && *name) bankNameField->setText(name);
}

long FF_EditBankAccount::onCmdBankCode(FXObject *, FXSelector, void *) {
  lookupBankInfo();
  return 1;
}

long FF_EditBankAccount::onCmdText(FXObject *, FXSelector, void *) {
  // These fields have nothing to update, so the command is only logged; their text is read on Ok.
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "CMD TextField");
  return 1;
}

bool FF_EditBankAccount::editBankAccount(FF_App *app, FXWindow *owner, const FXString &title, FXuint opts,
                                         BE_BANKACCOUNT *ba) {
  // app may be null elsewhere in this class, but here it supplies the root window when there is no
  // owner, so one of the two must be given.
  FF_EditBankAccount dialog(app, owner ? owner : app->getRootWindow(), title, opts);
  return ffRunOnRecord(dialog, ba);
}
