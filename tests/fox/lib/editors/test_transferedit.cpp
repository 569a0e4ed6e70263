// The transfer form on a book with online accounts of the test bank: which own accounts it
// offers, statements shown and written back per job type and mode, the limits of the chosen
// account, partner accounts, and that nothing the user or the statement holds is lost or
// mixed: the purpose, the payee's data, and the caller's statement when writing fails.
#include <string>

#include <strovia/value.h>
#include <velkano/error.h>

#include <editors/ff_dateedit.h>

#include "transferform_fixture.h"
#include "user_actions.h"

namespace {

using namespace transfertest;
using brindortest::text;

// Adds nothing to the base fixture; it gives these tests their own suite name. The form, the book
// and the account ids they use are inherited.
class TransferEditTest : public TransferFormTest {};

// A statement of the job type, complete for the job (IBAN and BIC for SEPA, bank code and
// account number otherwise), from the giro account.
be::StatementPtr completeOrder(int jobType, uint32_t accountId) {
  // Every value set here is one the round trip test reads back, so changing one means changing the
  // expectations there too.
  be::StatementPtr st(BE_Statement_new());
  BE_Statement_SetBankAccountId(st.get(), accountId);
  BE_Statement_SetLocalName(st.get(), kOwner);
  BE_Statement_SetRemoteName(st.get(), "Home Rentals");
  // The two kinds of payee data exclude each other, and the end-to-end reference goes to SEPA
  // orders alone. That is why the round trip test can expect "<null>" for the reference of the
  // other job types.
  if (jobType == FF_TransferEdit::JobTypeSepaTransfer) {
    BE_Statement_SetRemoteIban(st.get(), kMainIban);
    BE_Statement_SetRemoteBic(st.get(), kMainBic);
    BE_Statement_SetEndToEndId(st.get(), "RENT-2026-12");
  } else {
    BE_Statement_SetRemoteBankCode(st.get(), "37040044");
    BE_Statement_SetRemoteAccountNumber(st.get(), "532013000");
  }
  BE_Statement_SetPurpose(st.get(), "Rent December");
  BE_Statement_SetValue(st.get(), brindortest::value("750.5").get());
  BE_Statement_SetCurrency(st.get(), "EUR");
  BE_Statement_SetDate(st.get(), brindortest::date("20261215").get());
  // Standing orders also need a rule for repeating. The date set above, 15 December 2026, falls on
  // the same day of the month as that rule.
  if (jobType == FF_TransferEdit::JobTypeCreateStandingOrder ||
      jobType == FF_TransferEdit::JobTypeModifyStandingOrder) {
    setMonthlyOn15th(st.get());
  }
  return st;
}

TEST_F(TransferEditTest, OnlyActiveOnlineAccountsAreOfferedWithoutABookNothingIsShown) {
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer);
  // A new statement names no account, partner or payee, so what the form shows after toGui() is
  // its own starting state: the placeholder entries at index 0 and an empty bank line.
  be::StatementPtr empty(BE_Statement_new());
  ASSERT_EQ(0, form_->toGui(empty.get()));
  EXPECT_EQ((Entries{"Select an Account", "Testbank/Giro", "Testbank/Savings"}),
            entries(form_->getLocalAccountCombo()));
  EXPECT_EQ(0, form_->getLocalAccountCombo()->getCurrentItem());
  EXPECT_EQ((Entries{"--select--"}), entries(form_->getPartnerAccountCombo()));
  EXPECT_EQ((Entries{"EUR"}), entries(form_->getCurrencyCombo()));
  // No payee yet: the bank line names no bank (and no placeholder).
  EXPECT_EQ("", std::string(form_->getBankInfoLabel()->getText().text()));

  // The application object outlives this check, so the book is put back right after it. The call
  // in between uses EXPECT and not ASSERT: a failed ASSERT would leave the test at once and skip
  // the restoring line.
  foxtest::app()->setBook(nullptr);
  EXPECT_EQ(VELK_ERROR_INVALID, form_->toGui(empty.get()));
  foxtest::app()->setBook(book_.get());
}

TEST_F(TransferEditTest, OrdersRoundTripPerJobTypeAndMode) {
  const int jobTypes[] = {FF_TransferEdit::JobTypeTransfer, FF_TransferEdit::JobTypeInternalTransfer,
                          FF_TransferEdit::JobTypeCreateStandingOrder, FF_TransferEdit::JobTypeModifyStandingOrder,
                          FF_TransferEdit::JobTypeSepaTransfer};
  // Indexed by the number of the job type itself, not by its place in jobTypes. There are seven
  // entries, so a job type numbered 7 or higher needs a longer table, or the lookup below reads
  // past its end.
  const uint32_t kinds[] = {0, 1, 8, 8, 0, 0, 2};
  for (int jobType : jobTypes) {
    // Five job types in three modes make 15 forms. The trace text names the combination, since the
    // line number of a failure alone would not tell which pass it came from.
    for (int mode : {0, 1, 2}) {
      SCOPED_TRACE("job type " + std::to_string(jobType) + ", mode " + std::to_string(mode));
      makeForm(mode, jobType, FF_TRANSFEREDIT_WITH_DATE);
      be::StatementPtr order = completeOrder(jobType, giroId_);
      ASSERT_EQ(0, form_->toGui(order.get()));
      EXPECT_EQ(0, form_->checkInput(true));
      // Written into a new statement and not back into the order: whatever is found in it must
      // have come from the form's fields, and a field that fromGui() forgets shows up as missing.
      be::StatementPtr out(BE_Statement_new());
      ASSERT_EQ(0, form_->fromGui(out.get()));
      EXPECT_EQ(giroId_, BE_Statement_GetBankAccountId(out.get()));
      EXPECT_EQ(kOwner, text(BE_Statement_GetLocalName(out.get())));
      EXPECT_EQ("Home Rentals", text(BE_Statement_GetRemoteName(out.get())));
      if (jobType == FF_TransferEdit::JobTypeSepaTransfer) {
        EXPECT_EQ(kGiroIban, text(BE_Statement_GetLocalIban(out.get())));
        EXPECT_EQ(kBic, text(BE_Statement_GetLocalBic(out.get())));
        EXPECT_EQ(kMainIban, text(BE_Statement_GetRemoteIban(out.get())));
        EXPECT_EQ(kMainBic, text(BE_Statement_GetRemoteBic(out.get())));
        EXPECT_EQ("RENT-2026-12", text(BE_Statement_GetEndToEndId(out.get())));
      } else {
        EXPECT_EQ(kGiroNumber, text(BE_Statement_GetLocalAccountNumber(out.get())));
        EXPECT_EQ(kBankCode, text(BE_Statement_GetLocalBankCode(out.get())));
        EXPECT_EQ("532013000", text(BE_Statement_GetRemoteAccountNumber(out.get())));
        EXPECT_EQ("37040044", text(BE_Statement_GetRemoteBankCode(out.get())));
        EXPECT_EQ("<null>", text(BE_Statement_GetEndToEndId(out.get())));
      }
      EXPECT_EQ("Rent December", text(BE_Statement_GetPurpose(out.get())));
      EXPECT_EQ(brindortest::valueText("750.5"), text(BE_Statement_GetValue(out.get())));
      EXPECT_EQ("EUR", text(BE_Statement_GetCurrency(out.get())));
      EXPECT_EQ("20261215", text(BE_Statement_GetDate(out.get())));
      // The flags may hold more than the kind of job, so they are masked before they are compared.
      EXPECT_EQ(kinds[jobType], BE_Statement_GetFlags(out.get()) & BE_STATEMENT_FLAGS_JOB_MASK);
      const BE_RECURRENCE *r = BE_Statement_GetRecurrence(out.get());
      // The form itself is asked whether it has a recurrence editor. With one, the monthly rule
      // must come back (every 1 month, on day 15); without one, the statement must get no
      // recurrence at all.
      if (form_->getRecurrenceEdit()) {
        // ASSERT, because the calls below read from this pointer.
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(BE_Recurrence_Period_Months, BE_Recurrence_GetPeriod(r));
        EXPECT_EQ(1, BE_Recurrence_GetEvery(r));
        EXPECT_EQ(15, BE_Recurrence_GetOn(r));
        if (jobType == FF_TransferEdit::JobTypeCreateStandingOrder) {
          EXPECT_EQ("20261215", text(BE_Recurrence_GetBeginDate(r)));
        }
      } else {
        EXPECT_EQ(nullptr, r);
      }
    }
  }
}

TEST_F(TransferEditTest, TheChosenAccountsLimitsDecideLinesAndLengths) {
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer);
  be::StatementPtr empty(BE_Statement_new());
  ASSERT_EQ(0, form_->toGui(empty.get()));
  // Counts the purpose fields the user can type in, which is how the line limit becomes visible in
  // the form. It is compared with getMaxLinesPurpose() after each choice of account.
  auto enabledLines = [this] {
    int n = 0;
    for (int i = 0; i < FF_TransferEdit::kPurposeLines; i++) n += form_->getPurposeField(i)->isEnabled() ? 1 : 0;
    return n;
  };
  // Before an account is chosen all four lines counted here are open.
  EXPECT_EQ(4, enabledLines());
  struct Step {
    uint32_t account;
    int lines, len, name;
  } steps[] = {{giroId_, 4, 35, 70}, {savingsId_, 1, 27, 70}, {giroId_, 4, 35, 70}};
  // The giro account comes twice on purpose. Going from 4 lines of 35 to 1 line of 27 shows that
  // limits shrink, and going back shows that the closed lines open again and that the smaller
  // length does not stick.
  for (const Step &s : steps) {
    chooseAccount(s.account);
    EXPECT_EQ(s.lines, form_->getMaxLinesPurpose());
    EXPECT_EQ(s.lines, enabledLines());
    EXPECT_EQ(s.len, form_->getMaxLenPurpose());
    EXPECT_EQ(s.name, form_->getMaxLenRemoteName());  // kept when an account has no limits
  }
  // The bank takes 35 characters on every line and in the reference: nothing is cut.
  const std::string line35 = "Invoice 2026-0815 customer 4711 ABC";
  // The text must have exactly the length of the limit, or the check for cutting proves nothing.
  // size() counts bytes, which equals characters here because the text is plain ASCII. The last
  // step above left the giro account chosen; under the savings account the limit would be 27.
  ASSERT_EQ(35u, line35.size());
  usersteps::retype(form_->getPurposeField(0), line35);
  usersteps::retype(form_->getEndToEndField(), line35);
  EXPECT_EQ(line35, fieldText(form_->getPurposeField(0)));
  EXPECT_EQ(line35, fieldText(form_->getEndToEndField()));
  // White means the line is not marked as refused; a surplus line turns red, as the purpose test
  // below shows.
  EXPECT_EQ(FXRGB(255, 255, 255), form_->getPurposeField(0)->getBackColor());
}

TEST_F(TransferEditTest, AnOwnAccountFillsItsDataAndLocksItsIdentifiers) {
  struct Case {
    int jobType;
    uint32_t account;
    const char *name, *bank, *number;
  } cases[] = {
      {FF_TransferEdit::JobTypeSepaTransfer, giroId_, kOwner, kBic, kGiroIban},
      // The savings account has neither owner nor BIC: the banking library's spec gives them.
      {FF_TransferEdit::JobTypeSepaTransfer, savingsId_, kOwner, kBic, "DE78120300001234567800"},
      {FF_TransferEdit::JobTypeTransfer, giroId_, kOwner, kBankCode, kGiroNumber},
  };
  for (const Case &c : cases) {
    makeForm(0, c.jobType);
    be::StatementPtr empty(BE_Statement_new());
    ASSERT_EQ(0, form_->toGui(empty.get()));
    // Checked before the choice, so that the lock found afterwards is known to come from choosing
    // the account.
    EXPECT_TRUE(form_->getLocalAccountField()->isEditable());
    chooseAccount(c.account);
    EXPECT_EQ(c.name, fieldText(form_->getLocalNameField()));
    EXPECT_EQ(c.bank, fieldText(form_->getLocalBankField()));
    EXPECT_EQ(c.number, fieldText(form_->getLocalAccountField()));
    EXPECT_FALSE(form_->getLocalAccountField()->isEditable());
    EXPECT_FALSE(form_->getLocalBankField()->isEditable());
    // The name stays open although it was filled in too; the lock covers just the account and bank
    // fields.
    EXPECT_TRUE(form_->getLocalNameField()->isEditable());
    // Entry 0 is the placeholder, so this takes the choice of account back, and both identifier
    // fields must open again.
    choose(form_->getLocalAccountCombo(), 0);
    EXPECT_TRUE(form_->getLocalAccountField()->isEditable());
    EXPECT_TRUE(form_->getLocalBankField()->isEditable());
  }
  // A shown order of an own account shows the account's identifiers, not stale ones.
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer);
  be::StatementPtr stale = completeOrder(FF_TransferEdit::JobTypeSepaTransfer, giroId_);
  // An IBAN that differs from the giro account's own, while the statement still carries the giro
  // account's id. The id wins: the field shows kGiroIban.
  BE_Statement_SetLocalIban(stale.get(), "DE02120300000000202051");
  ASSERT_EQ(0, form_->toGui(stale.get()));
  EXPECT_EQ(kGiroIban, fieldText(form_->getLocalAccountField()));
  EXPECT_FALSE(form_->getLocalAccountField()->isEditable());
}

TEST_F(TransferEditTest, APartnersAccountsFillThePayeeAndGermanDataIsDerivedOnlyForGermanAccounts) {
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer);
  be::StatementPtr empty(BE_Statement_new());
  ASSERT_EQ(0, form_->toGui(empty.get()));
  choosePartner();
  EXPECT_EQ((Entries{"--select--", "unnamed account", "Zurich at Example Bank Zurich", "Vienna at Example Bank Austria",
                     "Main at Example Bank"}),
            entries(form_->getPartnerAccountCombo()));
  // Five entries with the placeholder at 0, so index 4 is "Main at Example Bank". Choosing the
  // partner alone already fills in the payee from that account.
  EXPECT_EQ(4, form_->getPartnerAccountCombo()->getCurrentItem());  // the last one
  EXPECT_EQ("Garden Supplies Ltd", fieldText(form_->getRemoteNameField()));
  EXPECT_EQ(kMainBic, fieldText(form_->getRemoteBankField()));
  EXPECT_EQ(kMainIban, fieldText(form_->getRemoteAccountField()));
  struct Case {
    FXint entry;
    const char *bic, *iban;
  } cases[] = {
      // Bank code and account number only: BIC from the bank directory, the German IBAN.
      {1, kBic, kGiroIban},
      // A Swiss account gets no German IBAN, whatever its bank code looks like.
      {2, "", ""},
      {3, "", kViennaIban},
  };
  for (const Case &c : cases) {
    // Emptied before each choice, so that a value found afterwards comes from this entry and not
    // from the one before. Entry 3, for example, expects an empty BIC right after entries that may
    // have filled the field.
    form_->getRemoteBankField()->setText("");
    form_->getRemoteAccountField()->setText("");
    choose(form_->getPartnerAccountCombo(), c.entry);
    EXPECT_EQ(c.bic, fieldText(form_->getRemoteBankField())) << c.entry;
    EXPECT_EQ(c.iban, fieldText(form_->getRemoteAccountField())) << c.entry;
  }

  makeForm(0, FF_TransferEdit::JobTypeTransfer);
  ASSERT_EQ(0, form_->toGui(empty.get()));
  choosePartner();
  // The same account that a SEPA form lists as "unnamed account" is listed here by its number and
  // bank code.
  EXPECT_EQ("1234567897 at 12030000", entries(form_->getPartnerAccountCombo())[1]);
  EXPECT_EQ("37040044", fieldText(form_->getRemoteBankField()));
  // The leading zero of the account number is kept; the field holds text, not a number.
  EXPECT_EQ("0532013000", fieldText(form_->getRemoteAccountField()));
}

TEST_F(TransferEditTest, AShownOrdersPayeeIsNeverMixedWithThePartnersOtherAccounts) {
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer);
  // To the partner's Austrian account, given without BIC ("an empty BIC is never an error").
  be::StatementPtr order = completeOrder(FF_TransferEdit::JobTypeSepaTransfer, giroId_);
  BE_Statement_SetPartnerId(order.get(), partnerId_);
  // A name other than the partner's own, "Garden Supplies Ltd", so that the check below can tell
  // the order's name from one filled in from the partner.
  BE_Statement_SetRemoteName(order.get(), "Garden Vienna");
  BE_Statement_SetRemoteIban(order.get(), kViennaIban);
  BE_Statement_SetRemoteBic(order.get(), nullptr);
  ASSERT_EQ(0, form_->toGui(order.get()));
  // The order's IBAN is that of entry 3, "Vienna at Example Bank Austria", so that entry becomes
  // current, not the last one as when a partner is chosen by hand.
  EXPECT_EQ(3, form_->getPartnerAccountCombo()->getCurrentItem());
  EXPECT_EQ("Garden Vienna", fieldText(form_->getRemoteNameField()));
  EXPECT_EQ(kViennaIban, fieldText(form_->getRemoteAccountField()));
  EXPECT_EQ("", fieldText(form_->getRemoteBankField()));
  be::StatementPtr out(BE_Statement_new());
  ASSERT_EQ(0, form_->fromGui(out.get()));
  EXPECT_EQ(partnerId_, BE_Statement_GetPartnerId(out.get()));
  // The empty field is written as no BIC at all, not as an empty text.
  EXPECT_EQ("<null>", text(BE_Statement_GetRemoteBic(out.get())));
  EXPECT_EQ(kViennaIban, text(BE_Statement_GetRemoteIban(out.get())));

  // A payee that is none of the partner's accounts: no account entry is current.
  BE_Statement_SetRemoteIban(order.get(), "DE02120300000000202051");
  ASSERT_EQ(0, form_->toGui(order.get()));
  EXPECT_EQ(0, form_->getPartnerAccountCombo()->getCurrentItem());
  // The order still has no BIC. The bank field must stay empty and not take the BIC of one of the
  // partner's accounts, which would pair it with a foreign IBAN.
  EXPECT_EQ("", fieldText(form_->getRemoteBankField()));
}

TEST_F(TransferEditTest, NoPurposeTextIsLost) {
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer);  // the giro account takes 4 lines
  be::StatementPtr order = completeOrder(FF_TransferEdit::JobTypeSepaTransfer, giroId_);
  // Six lines where the form has four: lines 5 and 6 are never joined to line 4 (which the
  // bank's length would then refuse); the check names them, and leaves them out afterwards.
  BE_Statement_SetPurpose(order.get(), "a\nb\nc\nd\ne\nf");
  ASSERT_EQ(0, form_->toGui(order.get()));
  // Fields count from 0, so field 3 is the fourth line. It holds "d" alone; "e" and "f" have no
  // field and are kept aside by the form.
  EXPECT_EQ("d", fieldText(form_->getPurposeField(3)));
  be::StatementPtr out(BE_Statement_new());
  EXPECT_EQ(VELK_ERROR_BAD_DATA, form_->fromGui(out.get()));
  // A silent check refuses the surplus but does not settle it, as the user has been told nothing
  // yet. The order of the calls matters: only after the check with a message below do the silent
  // check and fromGui() succeed.
  EXPECT_EQ(VELK_ERROR_BAD_DATA, form_->checkInput(true));
  {
    foxtest::MessageBoxes boxes;
    EXPECT_EQ(VELK_ERROR_BAD_DATA, form_->checkInput(false));
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_NE(std::string::npos, boxes.boxes()[0].text.find("\"e\", \"f\"")) << boxes.boxes()[0].text;
  }
  EXPECT_EQ(0, form_->checkInput(true));
  ASSERT_EQ(0, form_->fromGui(out.get()));
  EXPECT_EQ("a\nb\nc\nd", text(BE_Statement_GetPurpose(out.get())));

  makeForm(0, FF_TransferEdit::JobTypeTransfer);  // transfers: 2 lines
  order = completeOrder(FF_TransferEdit::JobTypeTransfer, giroId_);
  // Empty lines do not count against the limit. Three fields are shown, but just "A" and "B" hold
  // text, which fits the two lines of a transfer, and the blank one is dropped on writing.
  BE_Statement_SetPurpose(order.get(), "A\n\nB");
  ASSERT_EQ(0, form_->toGui(order.get()));
  EXPECT_EQ((std::vector<std::string>{"A", "", "B"}),
            (std::vector<std::string>{fieldText(form_->getPurposeField(0)), fieldText(form_->getPurposeField(1)),
                                      fieldText(form_->getPurposeField(2))}));
  ASSERT_EQ(0, form_->fromGui(out.get()));
  EXPECT_EQ("A\nB", text(BE_Statement_GetPurpose(out.get())));

  // Three lines where the bank takes two: refused, never cut; the third line stays editable.
  BE_Statement_SetPurpose(order.get(), "x\n\ny\nz");
  ASSERT_EQ(0, form_->toGui(order.get()));
  // The fields hold "x", "", "y" and "z", so "z" in field 3 is the third line with text and one
  // too many. It stays open so that the user can remove it, and it is marked red.
  EXPECT_TRUE(form_->getPurposeField(3)->isEnabled());
  EXPECT_EQ(FXRGB(255, 0, 0), form_->getPurposeField(3)->getBackColor());
  // Already holds a purpose of its own, which shows that a refused fromGui() leaves the caller's
  // text alone.
  be::StatementPtr kept = completeOrder(FF_TransferEdit::JobTypeTransfer, giroId_);
  EXPECT_EQ(VELK_ERROR_BAD_DATA, form_->fromGui(kept.get()));
  EXPECT_EQ("Rent December", text(BE_Statement_GetPurpose(kept.get())));
  EXPECT_EQ(VELK_ERROR_BAD_DATA, form_->checkInput(true));
  // With field 3 emptied two lines with text remain, and the same form is accepted without being
  // filled again.
  typeInto(form_->getPurposeField(3), "");
  EXPECT_EQ(0, form_->checkInput(true));
  ASSERT_EQ(0, form_->fromGui(out.get()));
  EXPECT_EQ("x\ny", text(BE_Statement_GetPurpose(out.get())));
}

// Typing a payee's IBAN and BIC key by key is normal work: the bank line follows every key,
// nothing of it is logged as an error, also while the IBAN is still incomplete, and the
// fields below the bank line stay where they were (the line's room is kept while empty).
TEST_F(TransferEditTest, TypingAnIbanLogsNoErrorsAndMovesNoField) {
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer);
  // The layout must have settled before the position is taken, or a later move could come from the
  // first layout and not from the typing.
  guitest::flush();
  FXint x = 0, before = 0, after = 0;
  // Gives the position of the field's top left corner within the window. Just the vertical part is
  // compared; x is there because the call needs it.
  form_->getPurposeField(0)->translateCoordinatesTo(x, before, window_, 0, 0);
  // Started after the form was built, so that it records what the typing causes.
  brindortest::LogCapture log;
  guitest::user::click(form_->getRemoteAccountField());
  guitest::user::type(kMainIban);
  guitest::user::click(form_->getRemoteBankField());
  guitest::user::type(kMainBic);
  EXPECT_EQ(kMainIban, fieldText(form_->getRemoteAccountField()));
  EXPECT_EQ(0, log.count(VELK_LoggerLevel_Error, ""));
  // Lets pending layout work finish; a shift caused by the bank line would otherwise not be
  // visible yet.
  guitest::flush();
  form_->getPurposeField(0)->translateCoordinatesTo(x, after, window_, 0, 0);
  EXPECT_EQ(before, after);
}

TEST_F(TransferEditTest, WritingIsAllOrNothing) {
  makeForm(0, FF_TransferEdit::JobTypeSepaTransfer);
  be::StatementPtr order = completeOrder(FF_TransferEdit::JobTypeSepaTransfer, giroId_);
  ASSERT_EQ(0, form_->toGui(order.get()));
  // One missing field in an order that is otherwise complete: everything else could be written,
  // which makes a partial write detectable.
  form_->getLocalNameField()->setText("");
  be::StatementPtr caller(BE_Statement_new());
  BE_Statement_SetPartnerId(caller.get(), 77);
  BE_Statement_SetRemoteName(caller.get(), "Before");
  EXPECT_EQ(VELK_ERROR_NO_DATA, form_->fromGui(caller.get()));
  // The form holds the giro account and its IBAN, yet the statement still has account 0 and no
  // IBAN, while partner 77 and "Before" survive. So nothing was written ahead of the refusal.
  EXPECT_EQ(0u, BE_Statement_GetBankAccountId(caller.get()));
  EXPECT_EQ(77u, BE_Statement_GetPartnerId(caller.get()));
  EXPECT_EQ("<null>", text(BE_Statement_GetLocalIban(caller.get())));
  EXPECT_EQ("Before", text(BE_Statement_GetRemoteName(caller.get())));

  struct Case {
    const char *amount;
    int rv;
    const char *value;
  } cases[] = {{"1,50", 0, "1.5"}, {"1.000,50", VELK_ERROR_BAD_DATA, nullptr}, {"lots", VELK_ERROR_BAD_DATA, nullptr}};
  // Put back first; without the name the cases would fail for that reason and not for their
  // amount.
  form_->getLocalNameField()->setText(kOwner);
  for (const Case &c : cases) {
    // The comma is the decimal sign, so "1,50" is read as 1.5. A dot for thousands is refused and
    // not guessed at: "1.000,50" fails just as "lots" does.
    form_->getAmountField()->setText(c.amount);
    be::StatementPtr out(BE_Statement_new());
    EXPECT_EQ(c.rv, form_->fromGui(out.get())) << c.amount;
    if (c.value) {
      EXPECT_EQ(brindortest::valueText(c.value), text(BE_Statement_GetValue(out.get()))) << c.amount;
    } else {  // as new: zero
      EXPECT_EQ(brindortest::valueText("0"), text(BE_Statement_GetValue(out.get()))) << c.amount;
    }
  }
}

TEST_F(TransferEditTest, ATemplateMayLeaveFieldsEmptyAndClearsThem) {
  makeForm(2, FF_TransferEdit::JobTypeSepaTransfer);
  be::StatementPtr empty(BE_Statement_new());
  // A new statement has the value zero, not none, as the amount cases above show. It is removed
  // here so that the amount field starts out empty.
  BE_Statement_SetValue(empty.get(), nullptr);
  ASSERT_EQ(0, form_->toGui(empty.get()));
  EXPECT_EQ("", fieldText(form_->getAmountField()));
  // Filled completely before writing, so that each "<null>" below proves that an empty field
  // clears the old content and is not merely skipped.
  be::StatementPtr templ = completeOrder(FF_TransferEdit::JobTypeSepaTransfer, giroId_);
  // The form is still empty here. In mode 0 a missing local name alone was refused; in mode 2 the
  // check accepts it.
  EXPECT_EQ(0, form_->checkInput(true));
  ASSERT_EQ(0, form_->fromGui(templ.get()));
  EXPECT_EQ(0u, BE_Statement_GetBankAccountId(templ.get()));
  EXPECT_EQ("<null>", text(BE_Statement_GetRemoteName(templ.get())));
  EXPECT_EQ("<null>", text(BE_Statement_GetRemoteIban(templ.get())));
  EXPECT_EQ("<null>", text(BE_Statement_GetPurpose(templ.get())));
  EXPECT_EQ(nullptr, BE_Statement_GetValue(templ.get()));
  // The currency survives because its box always has an entry to offer, and the kind of job is set
  // from the form's job type, not from a field the user could leave empty.
  EXPECT_EQ("EUR", text(BE_Statement_GetCurrency(templ.get())));
  EXPECT_EQ(BE_STATEMENT_FLAGS_JOB_SEPATRANSFER, BE_Statement_GetFlags(templ.get()) & BE_STATEMENT_FLAGS_JOB_MASK);
}

}  // namespace
