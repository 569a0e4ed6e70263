// The transfer form's checks: every message of the final check (quiet, as logged, and as
// the user sees it with the field focused), the live character and length checks, the
// filters of the payee's account fields and the colours of the bank information line.
#include <fxkeys.h>

#include <functional>
#include <string>

#include <velkano/error.h>

#include <editors/ff_dateedit.h>
#include <editors/ff_transfercheck.h>

#include "transferform_fixture.h"

namespace {

using namespace transfertest;
using brindortest::LogCapture;

// The tests compare these with the form's colours by exact value. White and red are field
// backgrounds in the live checks; on the bank information line green, red and blue are text
// colours. A change of shade in the form must be repeated here.
constexpr FXColor kRed = FXRGB(255, 0, 0);
constexpr FXColor kGreen = FXRGB(0, 255, 0);
constexpr FXColor kBlue = FXRGB(0, 0, 255);
constexpr FXColor kWhite = FXRGB(255, 255, 255);

// Adds one step to the fixture: a form already filled with an order that passes the check, so that
// a test spoils a single entry and knows which rule answered.
class TransferChecksTest : public TransferFormTest {
protected:
  // A SEPA transfer of the giro account (or a transfer with bank code and account number),
  // complete for mode 0.
  void showComplete(int mode, int jobType) {
    // makeForm deletes the form before it, so each call starts from fresh fields and colours, and
    // field pointers taken from an earlier form are dead afterwards.
    makeForm(mode, jobType, FF_TRANSFEREDIT_WITH_DATE);
    be::StatementPtr st = sepaTransfer();
    if (jobType != FF_TransferEdit::JobTypeSepaTransfer) {
      // Replaces the two purpose lines of the SEPA order by one. The giro account's limit for a
      // plain transfer is 2 lines of 27 characters, which these 13 characters keep.
      BE_Statement_SetPurpose(st.get(), "Rent December");
      BE_Statement_SetRemoteBankCode(st.get(), kBankCode);
      BE_Statement_SetRemoteAccountNumber(st.get(), kGiroNumber);
    }
    // A failed ASSERT here leaves only this helper, not the test that called it; the test runs on
    // with the failure recorded.
    ASSERT_EQ(0, form_->toGui(st.get()));
  }
};

// Runs the final check once per row, each on a newly filled form with one change made, and
// compares the return value and the logged message. As the rest of the order is complete, the
// message can only come from that change.
TEST_F(TransferChecksTest, EveryMessageOfTheFinalCheckInQuietMode) {
  using Change = std::function<void(FF_TransferEdit *)>;
  // Builds a change from a getter of the form, given as a pointer to member, and a text. The
  // lambda keeps the bare character pointer, not a copy, so the text must live until the loop has
  // run. The form is passed in only at the call, since every row gets a new one.
  auto set = [](FXTextField *(FF_TransferEdit::*field)() const, const char *value) {
    return [field, value](FF_TransferEdit *f) { (f->*field)()->setText(value); };
  };
  auto purpose = [](int line, const char *value) {
    return [line, value](FF_TransferEdit *f) { f->getPurposeField(line)->setText(value); };
  };
  // Each is one character over a limit: the giro account allows 70 for the payee's name and 35 for
  // a purpose line in SEPA transfers, and the end-to-end reference is refused at 36 too. They
  // stand before the table because its rows hold their c_str() pointers.
  const std::string name71(71, 'n'), line36(36, 'p');
  struct Case {
    const char *name;
    // Mode 0 is the strictest. Mode 1, the planned transfer, lets a missing bank code or amount, a
    // negative amount, a bad date and an "@" in the purpose pass, yet still refuses an overlong
    // purpose line and "1.234,56". Mode 2, the template, accepts an umlaut in the payee's name but
    // not 71 characters, nor an Austrian BIC beside a German IBAN.
    int mode, jobType;
    // nullptr gives an empty function: the order is checked just as showComplete left it.
    Change change;
    // VELK_ERROR_NO_DATA stands for more than missing entries: texts over their length limit
    // return it as well. Unusable content, such as a forbidden character, a short BIC or a zero
    // amount, gives VELK_ERROR_BAD_DATA.
    int rv;
    const char *message;  // nullptr: passes
  } cases[] = {
      {"complete", 0, FF_TransferEdit::JobTypeSepaTransfer, nullptr, 0, nullptr},
      {"no own account", 0, FF_TransferEdit::JobTypeSepaTransfer,
       [](FF_TransferEdit *f) { f->getLocalAccountCombo()->setCurrentItem(0); }, VELK_ERROR_NO_DATA,
       "Please select a local account"},
      {"own account without BIC", 0, FF_TransferEdit::JobTypeSepaTransfer,
       [](FF_TransferEdit *f) {
         // Item 0 of the list is the entry for no account, so the list counts one ahead of the
         // form: item 2 and account 1 both mean the savings account, which the fixture stores in
         // the book without a BIC. The selection is set by code rather than by a user's pick, so
         // the form is told of it by a call of its own.
         f->getLocalAccountCombo()->setCurrentItem(2);
         f->selectLocalAccount(1);
       },
       VELK_ERROR_NO_DATA, "Local account has no BIC, please edit your bank account settings first."},
      {"no local name", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getLocalNameField, ""),
       VELK_ERROR_NO_DATA, "Missing local name"},
      {"no payee", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getRemoteNameField, " "),
       VELK_ERROR_NO_DATA, "Missing recipient name"},
      {"payee name too long", 2, FF_TransferEdit::JobTypeSepaTransfer,
       set(&FF_TransferEdit::getRemoteNameField, name71.c_str()), VELK_ERROR_NO_DATA,
       "Remote name has too many characters"},
      {"payee name with an umlaut", 0, FF_TransferEdit::JobTypeSepaTransfer,
       set(&FF_TransferEdit::getRemoteNameField, "Gärtnerei"), VELK_ERROR_BAD_DATA,
       "The payee name holds the character \"ä\", which a transfer cannot carry."},
      {"payee name with a commercial at", 0, FF_TransferEdit::JobTypeSepaTransfer,
       set(&FF_TransferEdit::getRemoteNameField, "Garden@Home"), VELK_ERROR_BAD_DATA,
       "The payee name holds the character \"@\", which a transfer cannot carry."},
      {"umlaut in a template", 2, FF_TransferEdit::JobTypeSepaTransfer,
       set(&FF_TransferEdit::getRemoteNameField, "Gärtnerei"), 0, nullptr},
      {"no IBAN", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getRemoteAccountField, ""),
       VELK_ERROR_NO_DATA, "Missing recipient IBAN"},
      {"no account number", 0, FF_TransferEdit::JobTypeTransfer, set(&FF_TransferEdit::getRemoteAccountField, ""),
       VELK_ERROR_NO_DATA, "Missing recipient account number"},
      {"no bank code", 0, FF_TransferEdit::JobTypeTransfer, set(&FF_TransferEdit::getRemoteBankField, ""),
       VELK_ERROR_NO_DATA, "Missing recipient bank code"},
      {"no bank code in a planned transfer", 1, FF_TransferEdit::JobTypeTransfer,
       set(&FF_TransferEdit::getRemoteBankField, ""), 0, nullptr},
      {"no BIC", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getRemoteBankField, ""), 0, nullptr},
      {"BIC too short", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getRemoteBankField, "COBADE"),
       VELK_ERROR_BAD_DATA, "The payee BIC is not a valid BIC"},
      {"BIC of another country", 2, FF_TransferEdit::JobTypeSepaTransfer,
       set(&FF_TransferEdit::getRemoteBankField, "BKAUATWWXXX"), VELK_ERROR_BAD_DATA,
       "The payee BIC belongs to another country than the IBAN"},
      {"no purpose", 0, FF_TransferEdit::JobTypeSepaTransfer,
       [](FF_TransferEdit *f) {
         // All lines have to go: the complete order fills two of them, and one left over would
         // still count as a purpose.
         for (int i = 0; i < FF_TransferEdit::kPurposeLines; i++) f->getPurposeField(i)->setText("");
       },
       VELK_ERROR_NO_DATA, "Missing purpose"},
      {"purpose line too long", 1, FF_TransferEdit::JobTypeSepaTransfer, purpose(2, line36.c_str()), VELK_ERROR_NO_DATA,
       "Purpose line has too many characters"},
      {"commercial at in the purpose", 0, FF_TransferEdit::JobTypeSepaTransfer, purpose(1, "mail@example"),
       VELK_ERROR_BAD_DATA, "The purpose holds a character a transfer cannot carry"},
      {"commercial at in a planned purpose", 1, FF_TransferEdit::JobTypeSepaTransfer, purpose(1, "mail@example"), 0,
       nullptr},
      {"more lines than the bank takes", 0, FF_TransferEdit::JobTypeTransfer,
       [](FF_TransferEdit *f) {
         f->getPurposeField(2)->setText("more");
         f->getPurposeField(3)->setText("and more");
       },
       VELK_ERROR_BAD_DATA, "The purpose has more lines than the bank takes"},
      {"reference too long", 2, FF_TransferEdit::JobTypeSepaTransfer,
       set(&FF_TransferEdit::getEndToEndField, line36.c_str()), VELK_ERROR_NO_DATA,
       "End-to-end reference has too many characters"},
      {"reference with an umlaut", 0, FF_TransferEdit::JobTypeSepaTransfer,
       set(&FF_TransferEdit::getEndToEndField, "Rückgabe"), VELK_ERROR_BAD_DATA,
       "The end-to-end reference holds a character a transfer cannot carry"},
      {"no amount", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getAmountField, ""),
       VELK_ERROR_NO_DATA, "Missing amount"},
      {"no amount in a planned transfer", 1, FF_TransferEdit::JobTypeSepaTransfer,
       set(&FF_TransferEdit::getAmountField, ""), 0, nullptr},
      {"two decimal points", 1, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getAmountField, "1.234,56"),
       VELK_ERROR_BAD_DATA, "Both a comma and a point were typed, please type the decimal point only"},
      {"decimal comma", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getAmountField, "12,30"), 0,
       nullptr},
      {"no number", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getAmountField, "much"),
       VELK_ERROR_BAD_DATA, "Type the amount as a number alone, such as 1234.56: without a currency, unit, letters or blanks"},
      {"zero", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getAmountField, "0,00"),
       VELK_ERROR_BAD_DATA, "The amount must be greater than zero"},
      {"negative", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getAmountField, "-5"),
       VELK_ERROR_BAD_DATA, "The amount must be greater than zero"},
      {"a tenth of a cent", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getAmountField, "12.345"),
       VELK_ERROR_BAD_DATA,
       "The amount 12.345 EUR is not a whole multiple of the smallest unit of EUR (0.01): no such amount can be "
       "paid. Round it to 0.01."},
      {"whole cents", 0, FF_TransferEdit::JobTypeSepaTransfer, set(&FF_TransferEdit::getAmountField, "12.30"), 0,
       nullptr},
      {"negative in a planned transfer", 1, FF_TransferEdit::JobTypeSepaTransfer,
       set(&FF_TransferEdit::getAmountField, "-5"), 0, nullptr},
      {"bad date", 0, FF_TransferEdit::JobTypeSepaTransfer,
       [](FF_TransferEdit *f) { f->getDateEdit()->setText("2026/13/45"); }, VELK_ERROR_BAD_DATA, "Bad date input"},
      {"bad date in a planned transfer", 1, FF_TransferEdit::JobTypeSepaTransfer,
       [](FF_TransferEdit *f) { f->getDateEdit()->setText("2026/13/45"); }, 0, nullptr},
      {"standing order without a schedule", 0, FF_TransferEdit::JobTypeCreateStandingOrder, nullptr,
       VELK_ERROR_BAD_DATA, "Please select the period type"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    showComplete(c.mode, c.jobType);
    // Calling an empty std::function throws std::bad_function_call, hence the test before the
    // call.
    if (c.change) c.change(form_);
    // Created only after the form is filled and changed, so that the counts below concern the
    // check itself.
    LogCapture log;
    EXPECT_EQ(c.rv, form_->checkInput(true));
    if (c.message) {
      // Exactly one notice is expected: the check reports a single problem, not a list of them.
      EXPECT_EQ(1, log.count(VELK_LoggerLevel_Notice, std::string("Input check: ") + c.message));
    } else {
      // The prefix alone is searched for, so a passing order must not log a message of the check
      // with whatever wording.
      EXPECT_EQ(0, log.count(VELK_LoggerLevel_Notice, "Input check: "));
    }
  }
}

// The same check with quiet off: the message comes in a box. The two blocks share one form, and
// each has its own box recorder, so each count starts at zero.
TEST_F(TransferChecksTest, TheUserSeesTheMessageWithTheFieldFocusedAndAnswersDoubtfulBankData) {
  showComplete(0, FF_TransferEdit::JobTypeSepaTransfer);
  form_->getLocalNameField()->setText("");
  {
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(VELK_ERROR_NO_DATA, form_->checkInput(false));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    EXPECT_EQ("Missing local name", boxes.boxes()[0].text);
    // getFocus() names only the direct child on the focus path, so the loop goes down from the
    // window to the innermost focused widget, which must be the field at fault.
    FXWindow *focused = window_;
    while (focused->getFocus()) focused = focused->getFocus();
    EXPECT_EQ(form_->getLocalNameField(), focused);
  }
  // The name has to be mended first; otherwise its message would come again and the check would
  // not get as far as the IBAN.
  form_->getLocalNameField()->setText(kOwner);
  // One digit of the IBAN changed: the question is answered with anything but Yes.
  form_->getRemoteAccountField()->setText("DE89370400440532013001");
  {
    foxtest::MessageBoxes boxes;
    // The IBAN ends in 1 instead of 0, so its check digits 89 no longer fit. Since the question is
    // not answered with Yes, the doubtful number counts as bad data.
    EXPECT_EQ(VELK_ERROR_BAD_DATA, form_->checkInput(false));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("Input Error", boxes.boxes()[0].title);
    // Only the start of the question is compared, which leaves the rest of its wording free.
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("The given remote IBAN seems to be invalid"));
  }
}

// Types into fields of one form and reads the background after each entry. The form is not rebuilt
// between entries, so their order matters: "REF-1" after two broken references also shows that a
// red field turns white again.
TEST_F(TransferChecksTest, LiveChecksColourTheFieldsWhileTyping) {
  showComplete(0, FF_TransferEdit::JobTypeSepaTransfer);
  const std::string name71(71, 'n');
  // The two texts with broken UTF-8 hold a continuation byte without a lead byte and a lead byte
  // at the very end. The first is split into two literals because a hex escape takes in every hex
  // digit after it, and "cd" would be read as part of the number.
  struct Case {
    FXTextField *(FF_TransferEdit::*field)() const;
    const char *typed;
    FXColor colour;
    const char *logged;
  } cases[] = {
      {&FF_TransferEdit::getRemoteNameField, "Garden Supplies Ltd", kWhite, nullptr},
      {&FF_TransferEdit::getRemoteNameField, "Gärtnerei", kRed, "Invalid character in string: '\xC3\xA4'"},
      {&FF_TransferEdit::getRemoteNameField, name71.c_str(), kRed, nullptr},
      {&FF_TransferEdit::getEndToEndField,
       "ab\xA4"
       "cd",
       kRed, "String not properly UTF-8 encoded"},
      {&FF_TransferEdit::getEndToEndField, "ab\xC3", kRed, "String not properly UTF-8 encoded"},
      {&FF_TransferEdit::getEndToEndField, "REF-1", kWhite, nullptr},
  };
  for (const Case &c : cases) {
    LogCapture log;
    // The umlaut is valid UTF-8 and goes in by keys; for the broken texts typeInto sets the text
    // and sends the change message itself, so both ways reach the live check.
    typeInto((form_->*c.field)(), c.typed);
    EXPECT_EQ(c.colour, (form_->*c.field)()->getBackColor()) << c.typed;
    if (c.logged) {
      EXPECT_TRUE(log.contains(VELK_LoggerLevel_Debug, c.logged)) << c.typed;
    }
    EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, "")) << c.typed;
  }
  typeInto(form_->getPurposeField(1), "mail@example");
  EXPECT_EQ(kRed, form_->getPurposeField(1)->getBackColor());
  // 36 characters against the limit of 35, then exactly 35: the limit itself is still allowed.
  typeInto(form_->getPurposeField(1), std::string(36, 'p').c_str());
  EXPECT_EQ(kRed, form_->getPurposeField(1)->getBackColor());
  typeInto(form_->getPurposeField(1), std::string(35, 'p').c_str());
  EXPECT_EQ(kWhite, form_->getPurposeField(1)->getBackColor());
  // The savings account takes one line: the second turns red, the first stays as it was.
  chooseAccount(savingsId_);
  // The text has not changed since this line was white, so the red can only come from checking the
  // purpose again when the account changes.
  EXPECT_EQ(kRed, form_->getPurposeField(1)->getBackColor());
  EXPECT_EQ(kWhite, form_->getPurposeField(0)->getBackColor());
}

// The job type decides the filter. For SEPA, letters and digits stay and letters become capitals:
// "de12 3456" gives "DE123456". With bank code and account number only digits stay: "1203 00ab00"
// loses the blank and both letters and gives "12030000".
TEST_F(TransferChecksTest, AccountFieldsKeepOnlyWhatTheyMayHold) {
  struct Case {
    int jobType;
    FXTextField *(FF_TransferEdit::*field)() const;
    const char *typed, *kept;
  } cases[] = {
      {FF_TransferEdit::JobTypeSepaTransfer, &FF_TransferEdit::getRemoteAccountField, "DE12 3456", "DE123456"},
      {FF_TransferEdit::JobTypeSepaTransfer, &FF_TransferEdit::getRemoteBankField, "TEST-DE FF", "TESTDEFF"},
      {FF_TransferEdit::JobTypeSepaTransfer, &FF_TransferEdit::getRemoteAccountField, "de12 3456", "DE123456"},
      {FF_TransferEdit::JobTypeSepaTransfer, &FF_TransferEdit::getRemoteBankField, "test de ff", "TESTDEFF"},
      {FF_TransferEdit::JobTypeTransfer, &FF_TransferEdit::getRemoteBankField, "1203 00ab00", "12030000"},
      {FF_TransferEdit::JobTypeTransfer, &FF_TransferEdit::getRemoteAccountField, "12-34 x", "1234"},
  };
  for (const Case &c : cases) {
    makeForm(0, c.jobType);
    typeInto((form_->*c.field)(), c.typed);
    EXPECT_EQ(c.kept, fieldText((form_->*c.field)())) << c.typed;
  }
}

// Text and colour of the line are separate answers: the text tells what the bank directory knows,
// the colour whether the account number holds. An unknown BIC therefore still shows green beside a
// valid IBAN, while an unknown bank code shows blue, as there is no method to check the number
// with.
TEST_F(TransferChecksTest, TheBankLineNamesTheBankAndColoursTheBanksVerdict) {
  struct Case {
    const char *name;
    int jobType;
    // By method 00 the digits 123456789 are doubled alternately from the right and their digit
    // sums added: 9+8+5+6+1+4+6+2+2 = 43, so the check digit is 10-3 = 7. Thus 1234567897 passes
    // and 1234567890 fails.
    const char *bank, *account;
    const char *line;
    FXColor colour;
  } cases[] = {
      {"valid IBAN of a known bank", FF_TransferEdit::JobTypeSepaTransfer, kBic, kGiroIban, "Testbank Musterstadt (DE)",
       kGreen},
      {"one digit of the IBAN changed", FF_TransferEdit::JobTypeSepaTransfer, kBic, "DE50120300001234567898",
       "Testbank Musterstadt (DE)", kRed},
      {"IBAN without BIC: no lookup", FF_TransferEdit::JobTypeSepaTransfer, "", kMainIban, "", kGreen},
      {"BIC no bank has", FF_TransferEdit::JobTypeSepaTransfer, "NOPEDEFFXXX", kMainIban,
       "DE, unknown bank NOPEDEFFXXX", kGreen},
      {"account passes the bank's method", FF_TransferEdit::JobTypeTransfer, kBankCode, kGiroNumber, "(Testbank)",
       kGreen},
      {"account fails the bank's method", FF_TransferEdit::JobTypeTransfer, kBankCode, "1234567890", "(Testbank)",
       kRed},
      {"bank code the directory lacks", FF_TransferEdit::JobTypeTransfer, "99999999", "1234567890", "(unknown)", kBlue},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    makeForm(0, c.jobType);
    typeInto(form_->getRemoteBankField(), c.bank);
    // Return completes the entry here; the next test covers the line changing without it.
    typeInto(form_->getRemoteAccountField(), c.account, true);
    EXPECT_EQ(c.line, std::string(form_->getBankInfoLabel()->getText().text()));
    EXPECT_EQ(c.colour, form_->getBankInfoLabel()->getTextColor());
  }
}

// The bank line names the payee's bank from the start: on opening an order, on every change
// the user types into the payee's fields (no Enter needed) and on picking one of the
// partner's accounts.
TEST_F(TransferChecksTest, TheBankLineFollowsThePayeeWithoutEnter) {
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer);
  be::StatementPtr order(BE_Statement_new());
  BE_Statement_SetBankAccountId(order.get(), giroId_);
  BE_Statement_SetRemoteName(order.get(), "Home Rentals");
  BE_Statement_SetRemoteBic(order.get(), kBic);
  BE_Statement_SetRemoteIban(order.get(), kGiroIban);
  // The order has neither purpose nor amount: opening it needs no complete order, and the line
  // depends only on the payee's bank data.
  ASSERT_EQ(0, form_->toGui(order.get()));
  FXLabel *line = form_->getBankInfoLabel();
  EXPECT_EQ("Testbank Musterstadt (DE)", std::string(line->getText().text())) << "on opening";
  EXPECT_EQ(kGreen, line->getTextColor());

  // The last digit of the IBAN changed by keys: the check fails at once.
  FXTextField *iban = form_->getRemoteAccountField();
  guitest::user::click(iban);
  guitest::user::key(KEY_End);
  guitest::user::key(KEY_BackSpace);
  guitest::user::type("8");
  // Makes sure the keys changed the intended digit, from 7 to 8, before the colour is judged.
  ASSERT_EQ("DE50120300001234567898", fieldText(iban));
  // The name stays because the BIC is untouched; only the verdict on the IBAN changes.
  EXPECT_EQ("Testbank Musterstadt (DE)", std::string(line->getText().text()));
  EXPECT_EQ(kRed, line->getTextColor());

  // A BIC typed anew names its bank as it is typed.
  FXTextField *bic = form_->getRemoteBankField();
  guitest::user::click(bic);
  guitest::user::key(KEY_End);
  // One BackSpace for each of the BIC's 11 characters empties the field, so that the new BIC is
  // not appended to the old one.
  for (size_t i = 0; i < std::string(kBic).size(); i++) guitest::user::key(KEY_BackSpace);
  guitest::user::type("NOPEDEFFXXX");
  EXPECT_EQ("DE, unknown bank NOPEDEFFXXX", std::string(line->getText().text()));

  // A partner's account picked from the list names its bank.
  choosePartner();
  choose(form_->getPartnerAccountCombo(), 1);
  // No account of the partner is stored with this IBAN. It is formed from the one that has only
  // bank code and number: "DE", check digits 50, 12030000 and 1234567897.
  ASSERT_EQ(kGiroIban, fieldText(iban));
  EXPECT_EQ("Testbank Musterstadt (DE)", std::string(line->getText().text()));
  EXPECT_EQ(kGreen, line->getTextColor());
}

}  // namespace
