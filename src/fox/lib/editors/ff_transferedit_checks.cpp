// The checks of the transfer form: the final input check before the order is written, the
// live checks of the texts while the user types, the filters of the payee's account fields
// and the bank information line under them.
#include <app/ff_dialog.h>
#include <app/ff_text.h>
#include <editors/ff_transferedit.h>

#include <strovia/value.h>
#include <velkano/error.h>
#include <velkano/error_reason.h>
#include <velkano/holders.h>
#include <velkano/logger.h>
#include <widgora/question.h>
#include <widgora/theme.h>
#include <zentavo/bankinfo.h>
#include <zentavo/banking.h>

#include <app/ff_app.h>
#include <app/ff_dialogdecimal.h>
#include <app/ff_errorbox.h>
#include <app/ff_tr.h>
#include <editors/ff_dateedit.h>
#include <editors/ff_recurrenceedit.h>
#include <editors/ff_transfercheck.h>
#include <engine/lib/book/be_book_amounts.h>

namespace {

// The three colours mark text and results in this file: red backs a refused text field and colours
// a bank line whose check failed, green stands for a passed check, and blue for one that could not
// be decided.
constexpr FXColor kRed = FXRGB(255, 0, 0);
constexpr FXColor kGreen = FXRGB(0, 255, 0);
constexpr FXColor kBlue = FXRGB(0, 0, 255);
// Every caller of the character check uses the restricted set.
constexpr int kRestricted = 1;

int characters(const FXString &text) { return fftransfer::characterCount(text.text()); }

bool fitsCharset(const FXString &text) { return fftransfer::_checkStringForSepaCharset(text.text(), kRestricted) == 0; }

// The question after a doubtful bank check → true when the user keeps the data (always,
// without asking, when quiet).
bool keepAnyway(FXWindow *owner, bool quiet, const char *title, const char *text) {
  // A quiet caller cannot be asked, so doubt counts as consent: in quiet mode checkBankDataInput
  // lets even an invalid IBAN through.
  if (quiet) return true;
  // Only an explicit Yes keeps the data; any other result of the box counts as declining. Both
  // strings arrive untranslated and are translated here, which is why callers pass FF_N_ literals.
  return FXXWarning(owner, MBOX_YES_NO | MBOX_SAFE_DEFAULT, FF_Tr(title), FF_Tr(text)) == MBOX_CLICKED_YES;
}

constexpr const char *kInputError = FF_N_("Input Error");

}  // namespace

// Uses the mode the form was built with; checkInputForMode lets a caller check the same form under
// other rules.
int FF_TransferEdit::checkInput(bool quiet) { return checkInputForMode(quiet, mode); }

int FF_TransferEdit::checkInputForMode(bool quiet, int checkMode) {
  // Mode 0 alone demands every field. In the other modes, most steps still test what has been
  // filled in, such as lengths, but do not insist on missing fields.
  const bool complete = checkMode == 0;
  // In the order of the form: the first field refused gets the focus.
  using Check = int (FF_TransferEdit::*)(bool quiet, bool complete);
  // Each step returns 0 or a negative code, and the first negative one ends the run, so the user
  // gets one refusal at a time. The order also matters for content: the payee's account is tested
  // for presence and form before the bank data is judged. A new step belongs at the place its
  // field has in the form.
  for (Check check :
       {&FF_TransferEdit::checkOwnAccountInput, &FF_TransferEdit::checkPayeeNameInput,
        &FF_TransferEdit::checkPayeeAccountInput, &FF_TransferEdit::checkBankDataInput,
        &FF_TransferEdit::checkPurposeInput, &FF_TransferEdit::checkEndToEndInput, &FF_TransferEdit::checkAmountInput,
        &FF_TransferEdit::checkCurrencyInput, &FF_TransferEdit::checkDateInput})
    if (const int rv = (this->*check)(quiet, complete); rv < 0) return rv;
  // The schedule of a standing order.
  if (recurrenceEdit)
    if (const int rv = recurrenceEdit->checkInput(quiet); rv < 0) return rv;
  return 0;
}

// The SEPA text is compacted here again because filterAccountField does nothing without a banking
// handle, so a field can still hold blanks or small letters. For example, "de12 3456" is checked
// as "DE123456". Other jobs only get their blanks simplified.
FXString FF_TransferEdit::payeeAccountText(const FXTextField *field) const {
  return isSepa() ? FXString(fftransfer::compactIbanOrBic(ffSimplifiedText(field).text()).c_str())
                  : ffSimplifiedText(field);
}

// The own account, its identifiers and the name an order is sent under.
int FF_TransferEdit::checkOwnAccountInput(bool quiet, bool complete) {
  const FXint current = localAccountCombo->getCurrentItem();
  const BE_BANKACCOUNT *account = currentLocalAccount();
  // Entry 0 is the placeholder and a negative index means that no entry is current; neither is an
  // account.
  if (complete && current <= 0) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Missing account");
    // With at most the placeholder in the list there is nothing to select, so the user is sent to
    // the setup instead of being told to choose.
    if (localAccountCombo->getNumItems() <= 1)
      return FF_RefuseInput(quiet, this, localAccountCombo,
                            FF_N_("None of your bank accounts is set up for online banking. Set one up first (Extra > "
                                  "Online Banking Setup, then the bank account's settings)."),
                            VELK_ERROR_NO_DATA);
    return FF_RefuseInput(quiet, this, localAccountCombo, FF_N_("Please select a local account"), VELK_ERROR_NO_DATA);
  }
  // An entry is current but has no account behind it. From here on a complete check has a non-null
  // account, which the IBAN and BIC tests below rely on.
  if (complete && !account) {
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Missing account");
    return FF_RefuseInput(quiet, this, localAccountCombo, FF_N_("Missing local account"), VELK_ERROR_NO_DATA);
  }
  // IBAN and BIC are read from the stored account, not from the form's fields. Typing into the
  // form cannot supply them, so the messages point to the account settings and the focus goes to
  // the account list.
  if (complete && isSepa()) {
    if (!ffHasText(BE_BankAccount_GetIban(account))) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Account missing IBAN");
      return FF_RefuseInput(quiet, this, localAccountCombo,
                            FF_N_("Local account has no IBAN, please edit your bank account settings first."),
                            VELK_ERROR_NO_DATA);
    }
    if (!ffHasText(BE_BankAccount_GetBic(account))) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Account missing BIC");
      return FF_RefuseInput(quiet, this, localAccountCombo,
                            FF_N_("Local account has no BIC, please edit your bank account settings first."),
                            VELK_ERROR_NO_DATA);
    }
  }
  // These look at the fields as shown, in addition to the stored account above. When the order
  // need not be complete, no test of this function applies and it returns 0.
  if (complete) {
    if (ffSimplifiedText(localNameField).empty())
      return FF_RefuseInput(quiet, this, localNameField, FF_N_("Missing local name"), VELK_ERROR_NO_DATA);
    if (ffSimplifiedText(localAccountField).empty())
      return FF_RefuseInput(quiet, this, localAccountField,
                            isSepa() ? FF_N_("Missing local IBAN") : FF_N_("Missing local account number"),
                            VELK_ERROR_NO_DATA);
    if (ffSimplifiedText(localBankField).empty())
      return FF_RefuseInput(quiet, this, localBankField,
                            isSepa() ? FF_N_("Missing local BIC") : FF_N_("Missing local bank code"),
                            VELK_ERROR_NO_DATA);
  }
  return 0;
}

// The payee's name.
int FF_TransferEdit::checkPayeeNameInput(bool quiet, bool complete) {
  const FXString remoteName = ffSimplifiedText(remoteNameField);
  if (remoteName.empty() && complete)
    return FF_RefuseInput(quiet, this, remoteNameField, FF_N_("Missing recipient name"), VELK_ERROR_NO_DATA);
  // The length counts in every mode, so a template cannot keep a name that is too long. With a
  // limit of 27, 27 characters pass and 28 are refused.
  if (!remoteName.empty() && characters(remoteName) > maxLenRemoteName)
    return FF_RefuseInput(quiet, this, remoteNameField, FF_N_("Remote name has too many characters"),
                          VELK_ERROR_NO_DATA);
  // The character set matters only for a complete order. The field is coloured as well, and the
  // message names the refused character so the user can find it. The pattern is translated before
  // the character is put in, since the finished text could not be looked up.
  if (complete && !fitsCharset(remoteName)) {
    checkRemoteName();
    const std::string character = fftransfer::refusedCharacter(remoteName.text(), kRestricted);
    const FXString text = FXStringFormat(
        FF_Tr("The payee name holds the character \"%s\", which a transfer cannot carry."), character.c_str());
    return FF_RefuseInput(quiet, this, remoteNameField, text.text(), VELK_ERROR_BAD_DATA);
  }
  return 0;
}

// The payee's account and bank; a BIC, when given, must be one and belong to the IBAN's
// country.
int FF_TransferEdit::checkPayeeAccountInput(bool quiet, bool complete) {
  const FXString remoteAccount = payeeAccountText(remoteAccountField);
  const FXString remoteBank = payeeAccountText(remoteBankField);
  if (complete && remoteAccount.empty())
    return FF_RefuseInput(quiet, this, remoteAccountField,
                          isSepa() ? FF_N_("Missing recipient IBAN") : FF_N_("Missing recipient account number"),
                          VELK_ERROR_NO_DATA);
  // Only a domestic order needs the bank field; a SEPA order may go without a BIC.
  if (!isSepa() && complete && remoteBank.empty())
    return FF_RefuseInput(quiet, this, remoteBankField, FF_N_("Missing recipient bank code"), VELK_ERROR_NO_DATA);
  // A BIC that was entered is tested in every mode. Its form comes first, because the country
  // comparison after it needs the country letters in their place: an IBAN starting with DE does
  // not go with a BIC whose fifth and sixth letters are FR.
  if (isSepa() && !remoteBank.empty()) {
    if (!fftransfer::isBicForm(remoteBank.text()))
      return FF_RefuseInput(quiet, this, remoteBankField, FF_N_("The payee BIC is not a valid BIC"),
                            VELK_ERROR_BAD_DATA);
    if (!remoteAccount.empty() && !fftransfer::bicMatchesIbanCountry(remoteBank.text(), remoteAccount.text()))
      return FF_RefuseInput(quiet, this, remoteBankField,
                            FF_N_("The payee BIC belongs to another country than the IBAN"), VELK_ERROR_BAD_DATA);
  }
  return 0;
}

// The bank data, as far as the online-banking library can judge it.
int FF_TransferEdit::checkBankDataInput(bool quiet, bool /*complete*/) {
  ZV_BANKING *banking = app ? app->getBanking() : nullptr;
  // Without a banking handle nothing can judge the data, so the step passes and the order is not
  // held up.
  if (banking == nullptr) return 0;
  const FXString remoteAccount = payeeAccountText(remoteAccountField);
  const FXString remoteBank = payeeAccountText(remoteBankField);
  const char *title = kInputError;
  // Stays null as long as there is no doubt. Each doubtful result only sets the text, and the
  // single place at the end asks, so the user sees at most one question from this step.
  const char *question = nullptr;
  if (isSepa()) {
    // A negative result means that the check itself failed, 1 that the IBAN is invalid; other
    // results pass. Only the failed check changes the title.
    const int rv = ZV_Banking_CheckIban(remoteAccount.text());
    if (rv < 0) {
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Error checking IBAN (%d)", rv);
      title = FF_N_("Internal Error");
      question =
          FF_N_("The given remote IBAN could not be checked.\nDo you still want to use the information entered?");
    } else if (rv == 1) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Invalid IBAN [%s] for remote account", remoteAccount.text());
      question = FF_N_(
          "The given remote IBAN seems to be invalid.\nPlease verify your input.\nDo you still want to "
          "use the information entered?");
    }
  } else {
    // Domestic account data is checked as German, the same country updateBankInfo uses for these
    // jobs, so the question and the coloured line judge the same data.
    const int rv = ZV_Banking_CheckAccount(banking, "de", nullptr, remoteBank.text(), remoteAccount.text());
    switch (rv) {
    case ZV_AccountCheck_Valid: break;
    case ZV_AccountCheck_Invalid:
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Invalid combination of bank code and account number for remote account");
      question = FF_N_(
          "The given combination of bank code and account number seems to be invalid.\nPlease verify "
          "your input.\nDo you still want to use the information entered?");
      break;
    case ZV_AccountCheck_UnknownBank:
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Remote bank code is unknown");
      question = FF_N_(
          "The given bank code is unknown.\nPlease verify your input.\nDo you still want to use the "
          "information entered?");
      break;
    case ZV_AccountCheck_Undetermined:
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Indifferent result for remote account check");
      question = FF_N_(
          "The validity of the given combination of bank code and account couldn't be established.\n"
          "Please verify your input.\nDo you still want to use the information entered?");
      break;
    default:
      // Asked like an undetermined result, and the later checks still run.
      VELK_LOG_ERROR(FF_LOG_DOMAIN, "Unknown check result %d", rv);
      question = FF_N_(
          "The bank account check gave an unexpected result.\nPlease verify your input.\nDo you still "
          "want to use the information entered?");
      break;
    }
  }
  // Declining returns the code without FF_RefuseInput, as the user has just answered a box about
  // this very data.
  if (question && !keepAnyway(this, quiet, title, question)) {
    VELK_LOG_NOTICE(FF_LOG_DOMAIN, "Input check: bank data declined");
    return VELK_ERROR_BAD_DATA;
  }
  return 0;
}

// The purpose: present, within the bank's lines and characters, and sendable.
int FF_TransferEdit::checkPurposeInput(bool quiet, bool complete) {
  // The first kPurposeLines entries stand for the fields, so lines[i] belongs to purposeFields[i],
  // and the lines no field shows follow. The loops below depend on this, so purposeLines must
  // deliver an entry for an empty field too.
  const std::vector<std::string> lines = purposeLines();
  // Any line with text will do, including one that no field shows; the first line may be empty.
  bool anyLine = false;
  for (const std::string &line : lines) anyLine = anyLine || !line.empty();
  if (complete && !anyLine)
    return FF_RefuseInput(quiet, this, purposeFields[0], FF_N_("Missing purpose"), VELK_ERROR_NO_DATA);
  for (int i = 0; i < kPurposeLines; i++)
    if (fftransfer::characterCount(lines[i]) > maxLenPurpose)
      return FF_RefuseInput(quiet, this, purposeFields[i], FF_N_("Purpose line has too many characters"),
                            VELK_ERROR_NO_DATA);
  // The result is an index into lines: negative when nothing is surplus, 0 to 3 for a field, 4 or
  // more for a line without a field. A result of 2, for instance, puts the focus on the third
  // field.
  if (const int surplus = fftransfer::firstSurplusLine(lines, maxLinesPurpose); surplus >= kPurposeLines) {
    // Lines no field shows: named, and left out once the user was told.
    std::string unshown;
    // Builds the list without its last quote, which the message pattern adds. The lines A and B
    // become "A", "B here, and the pattern closes the quote after B.
    for (const std::string &line : unshownPurpose)
      if (!line.empty()) unshown += (unshown.empty() ? "\"" : "\", \"") + line;
    const FXString text =
        FXStringFormat(FF_Tr("The purpose has more lines than the bank takes. These lines are not shown in the "
                             "form: %s\".\nThey are left out when you press Ok again."),
                       unshown.c_str());
    // Lines without a field cannot take the focus, so the last purpose field gets it.
    const int rv = FF_RefuseInput(quiet, this, purposeFields[kPurposeLines - 1], text.text(), VELK_ERROR_BAD_DATA);
    // Dropped only after the user has seen them named, so the next Ok gets past them. A quiet
    // check tells nobody and therefore keeps them, and will refuse them again.
    if (!quiet) unshownPurpose.clear();
    return rv;
  } else if (surplus >= 0) {
    return FF_RefuseInput(quiet, this, purposeFields[surplus], FF_N_("The purpose has more lines than the bank takes"),
                          VELK_ERROR_BAD_DATA);
  }
  if (complete)
    for (int i = 0; i < kPurposeLines; i++)
      if (!fitsCharset(lines[i].c_str()))
        return FF_RefuseInput(quiet, this, purposeFields[i],
                              FF_N_("The purpose holds a character a transfer cannot carry"), VELK_ERROR_BAD_DATA);
  return 0;
}

// The end-to-end reference of a SEPA order.
int FF_TransferEdit::checkEndToEndInput(bool quiet, bool complete) {
  // Other jobs skip the reference altogether. An empty reference passes in both modes, since there
  // is no test for a missing one; the length is held to in every mode, the character set only for
  // a complete order.
  if (isSepa()) {
    const FXString reference = ffSimplifiedText(endToEndField);
    if (characters(reference) > kMaxLenEndToEndId)
      return FF_RefuseInput(quiet, this, endToEndField, FF_N_("End-to-end reference has too many characters"),
                            VELK_ERROR_NO_DATA);
    if (complete && !fitsCharset(reference))
      return FF_RefuseInput(quiet, this, endToEndField,
                            FF_N_("The end-to-end reference holds a character a transfer cannot carry"),
                            VELK_ERROR_BAD_DATA);
  }
  return 0;
}

// The amount; an order sent to the bank moves money, more than nothing.
int FF_TransferEdit::checkAmountInput(bool quiet, bool complete) {
  stv::ValuePtr value;
  const FF_DecimalText read = ffReadDecimalText(amountField->getText(), value);
  // An empty amount is let go before ffRefuseDecimalText can refuse it. After that call the text
  // was readable, so value may be used below.
  if (read == FF_DecimalText::Empty && !complete) return 0;
  if (int rv = ffRefuseDecimalText(quiet, this, amountField, read)) return rv;
  // Planned transfers and templates may hold zero or a negative amount; only a complete order must
  // be above zero.
  if (complete && (STV_Value_IsZero(value.get()) || STV_Value_IsNegative(value.get())))
    return FF_RefuseInput(quiet, this, amountField, FF_N_("The amount must be greater than zero"), VELK_ERROR_BAD_DATA);
  // No fraction of the currency's smallest unit: a bank takes no tenth of a cent.
  BE_BOOK *book = app ? app->getBook() : nullptr;
  // The smallest unit depends on the currency, so its text is needed here although
  // checkCurrencyInput looks at it only in the next step. In EUR, 12.34 is whole cents while
  // 12.345 is not. Without a book this test is left out.
  const FXString currency = currencyCombo->getText().simplify();
  if (book && BE_Book_RequireWholeAmountInCode(book, currency.text(), value.get()) < 0) {
    // The message shown is the reason the failed call left behind. The buffer starts empty so that
    // it is a valid string in any case.
    char reason[512] = "";
    VELK_Error_TakeReason(reason, sizeof(reason));
    return FF_RefuseInput(quiet, this, amountField, reason, VELK_ERROR_BAD_DATA);
  }
  return 0;
}

// The currency.
int FF_TransferEdit::checkCurrencyInput(bool quiet, bool complete) {
  if (complete && currencyCombo->getText().simplify().empty())
    return FF_RefuseInput(quiet, this, currencyCombo, FF_N_("Missing currency"), VELK_ERROR_NO_DATA);
  return 0;
}

// The execution date.
int FF_TransferEdit::checkDateInput(bool quiet, bool complete) {
  // The date field is there only when the form was built with a date. The time is read just to see
  // whether the input is a date; the holder takes it over and releases it at once.
  if (dateEdit && complete) {
    VELK_TIME *time = nullptr;
    if (!dateEdit->getTime(&time))
      return FF_RefuseInput(quiet, this, dateEdit, FF_N_("Bad date input"), VELK_ERROR_BAD_DATA);
    velk::TimePtr holder(time);
  }
  return 0;
}

// ----- live checks -----

void FF_TransferEdit::checkField(FXTextField *field, bool restricted, int maxLen) {
  // Blanks are simplified first, as in the final check, so both count the same characters.
  const FXString text = ffSimplifiedText(field);
  const bool fails = fftransfer::_checkStringForSepaCharset(text.text(), restricted ? 1 : 0) < 0 ||
                     (maxLen > 0 && characters(text) > maxLen);
  // The normal colour is set explicitly on success, otherwise a field once red would stay red
  // after its text was corrected. Nothing is refused or changed here; that is left to the final
  // check.
  field->setBackColor(fails ? kRed : getApp()->getBackColor());
}

void FF_TransferEdit::checkPurposeLines() {
  // All lines are looked at, not just the one being typed in, because whether a line is surplus
  // depends on the whole purpose. An index past the fields means a line not shown, and then no
  // field is coloured for it.
  const int surplus = fftransfer::firstSurplusLine(purposeLines(), maxLinesPurpose);
  for (int i = 0; i < kPurposeLines; i++) {
    // Has to come before the surplus test: checkField sets the normal colour on an acceptable text
    // and would wipe out the red set below.
    checkField(purposeFields[i], true, maxLenPurpose);
    // Text on a line the bank does not take is shown like any other text it refuses.
    if (surplus >= 0 && i >= surplus && !ffSimplifiedText(purposeFields[i]).empty())
      purposeFields[i]->setBackColor(kRed);
  }
}

void FF_TransferEdit::checkRemoteName() { checkField(remoteNameField, true, maxLenRemoteName); }

long FF_TransferEdit::onChgPurpose(FXObject *, FXSelector, void *) {
  checkPurposeLines();
  return 1;
}

long FF_TransferEdit::onChgRemoteName(FXObject *, FXSelector, void *) {
  checkRemoteName();
  return 1;
}

long FF_TransferEdit::onChgEndToEndId(FXObject *, FXSelector, void *) {
  // The limit is the fixed SEPA length, not one of the limits taken from the own account.
  checkField(endToEndField, true, kMaxLenEndToEndId);
  return 1;
}

// Cuts the text to what the job's account data may hold: domestic fields keep digits, so "12 34a"
// becomes "1234", while SEPA fields become compact. Without a banking handle the text stays as
// typed.
void FF_TransferEdit::filterAccountField(FXTextField *field) {
  if (!app || !app->getBanking()) return;
  const std::string text = ffSimplifiedText(field).text();
  const std::string kept = isSepa() ? fftransfer::compactIbanOrBic(text) : fftransfer::digitsOnly(text);
  // Compared with the raw field text, so stray blanks are removed too. The text is set only when
  // it differs, as setting it on every key would disturb the cursor. Setting it this way sends no
  // change message, so the handler is not entered again.
  if (kept != field->getText().text()) field->setText(kept.c_str());
}

long FF_TransferEdit::onChgRemoteAccount(FXObject *, FXSelector, void *) {
  // The filter runs first so that the bank line is worked out from the text that stays in the
  // field.
  filterAccountField(remoteAccountField);
  updateBankInfo();
  return 1;
}

long FF_TransferEdit::onChgRemoteBankCode(FXObject *, FXSelector, void *) {
  filterAccountField(remoteBankField);
  updateBankInfo();
  return 1;
}

// Only refreshes the line; cutting the text is the work of onChgRemoteAccount.
long FF_TransferEdit::onCmdRemoteAccount(FXObject *, FXSelector, void *) {
  updateBankInfo();
  return 1;
}

long FF_TransferEdit::onCmdRemoteBankCode(FXObject *, FXSelector, void *) {
  updateBankInfo();
  return 1;
}

// ----- the bank information line -----

void FF_TransferEdit::updateBankInfo() {
  ZV_BANKING *banking = app ? app->getBanking() : nullptr;
  if (!banking) return;
  // This text survives only for domestic jobs whose bank is not found or has no name; the SEPA
  // branch starts from an empty line instead.
  FXString line = FF_Tr("(unknown)");
  FXColor colour = getApp()->getForeColor();
  // Runs on every key typed: what it finds is traced at debug level, never as an error.
  auto cut = isSepa() ? fftransfer::lettersAndDigits : fftransfer::digitsOnly;
  const std::string bank = cut(ffSimplifiedText(remoteBankField).text());
  const std::string account = cut(ffSimplifiedText(remoteAccountField).text());
  VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bank code [%s], acc nr [%s]", bank.c_str(), account.c_str());

  // The IBAN's country, else the BIC's, else "de".
  std::string country = "de";
  // The size tests keep the two letters inside the string. A BIC carries its country in the fifth
  // and sixth place, so "ABCDFRPP" gives "FR"; with fewer than six characters typed, "de" remains.
  if (isSepa() && account.size() >= 2)
    country.assign(account, 0, 2);
  else if (isSepa() && bank.size() > 5)
    country.assign(bank, 4, 2);

  if (isSepa()) {
    // Without a BIC there is no bank to name, so the line stays empty and only the colour is set.
    line = FXString::null;
    if (!bank.empty()) {
      zv::BankInfoPtr pattern(ZV_BankInfo_new());
      ZV_BankInfo_SetBic(pattern.get(), bank.c_str());
      zv::BankInfoListPtr found(ZV_BankInfo_List_new());
      const int rv = ZV_Banking_GetBankInfoByTemplate(banking, country.c_str(), pattern.get(), found.get());
      if (rv < 0) {
        VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Unable to look up banks by the entered code (%d)", rv);
        line = FXStringFormat(FF_Tr("%s, unknown bank %s"), country.c_str(), bank.c_str());
      } else if (const ZV_BANKINFO *info = ZV_BankInfo_List_First(found.get())) {
        const char *name = ZV_BankInfo_GetBankName(info);
        const char *location = ZV_BankInfo_GetLocation(info);
        if (ffHasText(name) && ffHasText(location))
          line = FXStringFormat(FF_Tr("%s %s (%s)"), name, location, country.c_str());
        else if (ffHasText(name))
          line = FXStringFormat(FF_Tr("%s (%s)"), name, country.c_str());
        else
          line = FXStringFormat(FF_Tr("%s, unknown bank %s"), country.c_str(), bank.c_str());
      }
    } else {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "bcText is empty");
    }
    VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Checking IBAN [%s]", account.c_str());
    const int rv = ZV_Banking_CheckIban(account.c_str());
    if (rv < 0) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Error checking IBAN (%d)", rv);
      colour = kRed;
    } else if (rv == 1) {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Invalid IBAN [%s] for remote account", account.c_str());
      colour = kRed;
    } else {
      colour = kGreen;
    }
  } else {
    if (zv::BankInfoPtr info{ZV_Banking_GetBankInfo(banking, country.c_str(), nullptr, bank.c_str())}) {
      if (ffHasText(ZV_BankInfo_GetBankName(info.get())))
        line = FXString("(") + ZV_BankInfo_GetBankName(info.get()) + ")";
    } else {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "No matching bank info");
    }
    if (!bank.empty() && !account.empty()) {
      switch (ZV_Banking_CheckAccount(banking, country.c_str(), nullptr, bank.c_str(), account.c_str())) {
      case ZV_AccountCheck_Valid:
        VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bank account ok");
        colour = kGreen;
        break;
      case ZV_AccountCheck_Invalid:
        VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Bank not account ok");
        colour = kRed;
        break;
      case ZV_AccountCheck_UnknownBank:
        VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Unknown bank");
        colour = kBlue;
        break;
      case ZV_AccountCheck_Undetermined:
        VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Unknown result");
        colour = kBlue;
        break;
      default:
        VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Should not happen");
        colour = kBlue;
        break;
      }
    } else {
      VELK_LOG_DEBUG(FF_LOG_DOMAIN, "Either bank code or account number empty");
    }
  }
  bankInfoLabel->setTextColor(colour);
  bankInfoLabel->setText(line);
}
